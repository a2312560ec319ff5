#!/usr/bin/env bash
# Builds the libFuzzer targets of the response readers with clang (address and
# undefined-behaviour sanitizers) and runs each for SECONDS (default 30).
# Usage: run_fuzz.sh [--if-available] [SECONDS] [BUILD_DIR]
# --if-available: skip quietly when clang cannot build libFuzzer programs here.
set -euo pipefail
optional=0
if [ "${1:-}" = "--if-available" ]; then optional=1; shift; fi
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
seconds="${1:-30}"
out="${2:-${TMPDIR:-/tmp}/quendra-fuzz}"
mkdir -p "$out"

probe="$out/probe.cpp"
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe"
if ! command -v clang++ >/dev/null || ! pkg-config --exists Qt6Core ||
   ! clang++ -fsanitize=fuzzer,address,undefined "$probe" -o "$out/probe" 2>/dev/null; then
  if [ "$optional" = 1 ]; then
    echo "clang with libFuzzer is not available; fuzzing skipped"
    exit 0
  fi
  echo "clang++ with libFuzzer and Qt6Core are needed" >&2
  exit 1
fi

sources=(
  "$root/src/backend/null_safe_key_walker.cpp"
  "$root/src/catalog/benefit_model.cpp"
  "$root/src/catalog/card_model.cpp"
  "$root/src/catalog/card_detail_reader.cpp"
  "$root/src/catalog/search_result_context_model.cpp"
  "$root/src/catalog/search_result_model.cpp"
)
flags=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" $(pkg-config --cflags Qt6Core))

status=0
for target in search_response card_detail; do
  clang++ "${flags[@]}" "$here/${target}_fuzz.cpp" "${sources[@]}" $(pkg-config --libs Qt6Core) \
    -o "$out/${target}_fuzz"
  corpus="$out/${target}_corpus"
  mkdir -p "$corpus"
  cp "$here"/seeds/*.json "$corpus"/
  echo "fuzzing $target for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 "$out/${target}_fuzz" -max_total_time="$seconds" \
      -max_len=8192 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/${target}-" \
      "$corpus" 2>"$out/${target}.log"; then
    echo "fuzz target $target failed; see $out/${target}.log" >&2
    tail -n 40 "$out/${target}.log" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$out/${target}.log" || true
  fi
done
exit $status
