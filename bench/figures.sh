#!/usr/bin/env bash
# The speed figures that matter most, each beside its yardstick, in one run:
# a cached 50-card search against bare simdjson and nlohmann parses of the
# same page, four my-card documents read with every timeline against a bare
# simdjson parse of them, the response-to-painted list, and start-up and
# peak memory against a bare Qt window and a window showing the same Korean text.
# Usage: bench/figures.sh [build-dir] [start-up runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/../build-quendra}"
runs="${2:-21}"
bin="$build/bin"

run() {
  echo
  echo "== $1"
  shift
  "$@" 2>/dev/null | grep -E '^(BM_|-|Benchmark)' | grep -v '_stddev\|_cv\|_mean' || true
}

run "cached search, yardsticks: bare simdjson and nlohmann parses (medians)" \
  "$bin/backend_bench" --benchmark_filter='BM_(CachedSearch|BareSimdjsonParse|BareNlohmannParse)'
run "my-card documents and every timeline, yardstick: bare simdjson parse" \
  "$bin/mycard_timeline_bench"
run "response to painted list" \
  env QT_QPA_PLATFORM=offscreen "$bin/catalog_bench" --benchmark_filter=BM_ResponseToPaintedList
echo
echo "== start-up and peak memory against a bare Qt window and a Korean-text window"
bash "$root/bench/startup.sh" "$build" "$runs"
