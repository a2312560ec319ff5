#!/usr/bin/env bash
# Builds the libFuzzer targets of the three response readers with clang
# (address and undefined-behaviour sanitizers) and runs each for SECONDS
# (default 30). Fails on a finding, and when the targets cannot be built.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="${QUENDRA_FUZZ_BUILD_DIR:-$root/../build-quendra-fuzz}"
out="$build/fuzz-runs"

if ! command -v clang++ >/dev/null; then
  echo "!!! FUZZING NOT RUN: clang++ is missing (scripts/install-deps.sh installs it) !!!" >&2
  exit 1
fi
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DQUENDRA_FUZZ=ON -DQUENDRA_BUILD_TESTS=OFF \
    -DQUENDRA_BUILD_BENCH=OFF >/dev/null
fi
targets=(search_response_fuzz card_detail_fuzz my_card_detail_fuzz)
if ! cmake --build "$build" -j "${QUENDRA_JOBS:-2}" --target "${targets[@]}"; then
  echo "!!! FUZZING NOT RUN: the fuzz targets did not build !!!" >&2
  exit 1
fi

status=0
for target in "${targets[@]}"; do
  corpus="$out/${target}_corpus"
  mkdir -p "$corpus"
  if [ "$target" = my_card_detail_fuzz ]; then
    cp "$root"/sample-backend/data/my-cards/*.json "$corpus"/
  else
    cp "$root"/tests/fuzz/seeds/*.json "$corpus"/
  fi
  echo "fuzzing $target for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 "$build/bin/$target" -max_total_time="$seconds" \
      -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$out/${target}-" "$corpus" 2>"$out/${target}.log"; then
    echo "!!! fuzz target $target found a fault; see $out/${target}.log !!!" >&2
    tail -n 40 "$out/${target}.log" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$out/${target}.log" || true
  fi
done
exit $status
