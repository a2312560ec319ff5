#!/usr/bin/env bash
# Process start to first painted frame: Quendra against a bare Qt window, both
# under the same X display. Prints medians in milliseconds and their ratio.
# Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/../build-quendra}"
runs="${2:-21}"
bin="$build/bin"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi
export QT_QPA_PLATFORM=xcb
data="$(mktemp -d)"
config="$(mktemp -d)"
trap 'rm -rf "$data" "$config"' EXIT
export QUENDRA_DATA_DIR="$data"
# The runs keep their window frame out of the user's own settings.
export XDG_CONFIG_HOME="$config"

median_ms() {
  local samples=() start end
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    samples+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${samples[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

# One warm-up each so both start with the same file-system cache.
"$bin/Quendra" --exit-after-first-frame >/dev/null 2>&1 || true
"$bin/quendra-bare-window" >/dev/null 2>&1 || true

quendra=$(median_ms "$bin/Quendra" --exit-after-first-frame)
bare=$(median_ms "$bin/quendra-bare-window")
echo "runs: $runs"
echo "Quendra start to first frame (median): $quendra ms"
echo "bare Qt window start to first frame (median): $bare ms"
awk -v q="$quendra" -v b="$bare" 'BEGIN {printf "ratio Quendra / bare: %.2f (target <= 1.50)\n", q / b}'
