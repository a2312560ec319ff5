#!/bin/sh
# Builds the my-card detail fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for the given seconds (default 300).
#   tests/mycard/fuzz/build_and_run.sh [seconds] [output dir]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-300}
out=${2:-/tmp/quendra-mycard-fuzz}
mkdir -p "$out/corpus"
cp "$root"/sample-backend/data/my-cards/*.json "$out/corpus/" 2>/dev/null || true

sources="$root/src/mycard/common_utils.cpp $root/src/mycard/my_card_benefit_model.cpp
 $root/src/mycard/my_card_performance_model.cpp $root/src/mycard/my_card_model.cpp
 $root/src/mycard/timeline_helper.cpp $root/src/app/logger_utils.cpp"
for f in "$root"/src/catalog/card_model.cpp "$root"/src/catalog/benefit_model.cpp \
         "$root"/src/catalog/search_result_context_model.cpp \
         "$root"/src/backend/null_safe_key_walker.cpp; do
    sources="$sources $f"
done

clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -I"$root/src" \
    $(pkg-config --cflags Qt6Core) $sources "$here/my_card_detail_fuzzer.cpp" \
    $(pkg-config --libs Qt6Core) -o "$out/my_card_detail_fuzzer"

"$out/my_card_detail_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 "$out/corpus"
