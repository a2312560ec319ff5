#!/usr/bin/env bash
# CPU time and resident memory of the my-card detail screen sitting idle with
# its pulsing marker: 10 s of /proc CPU time as a share of one core, and VmRSS.
# Usage: bench/mycard_detail_idle.sh [build-dir] [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/../build}"
seconds="${2:-10}"
bench="$build/bin/mycard_detail_bench"
[ -x "$bench" ] || bench="$build/bench/mycard_detail_bench"

if [ -z "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$seconds"
fi

out="$(mktemp)"
trap 'rm -f "$out"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true' EXIT
"$bench" --hold=detail >"$out" 2>/dev/null &
pid=$!
for _ in $(seq 100); do grep -q ready "$out" && break; sleep 0.1; done
sleep 2  # the picture arrives, layouts settle

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); s0=$(date +%s%N)
sleep "$seconds"
t1=$(ticks); s1=$(date +%s%N)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
awk -v t="$((t1 - t0))" -v hz="$hz" -v ns="$((s1 - s0))" -v rss="$rss" 'BEGIN {
  printf "idle detail screen, pulsing marker: %.2f %% of one core over %.1f s (target < 5 %%)\n", 100 * (t / hz) / (ns / 1e9), ns / 1e9
  printf "resident memory with the detail screen open: %.1f MB (target < 80 MB)\n", rss / 1024
}'
