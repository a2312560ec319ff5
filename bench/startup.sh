#!/usr/bin/env bash
# Process start to first painted frame: Quendra against two yardsticks, all
# under the same X display, runs interleaved: a bare Qt window, and a plain Qt
# window that shows a title, a search field and twelve rows of Korean text
# (the same fonts). Prints the medians of wall time, CPU time (user + system)
# and peak resident memory, each with its ratios to both. Quendra's frame is the first one that draws the shown tab's
# page; binaries that mark it in their start-up trace also report their peak
# memory at that frame (VmHWM), beside the bare window's at its first frame.
# A folder of earlier binaries, measured in the same runs, gives a before/after.
# Usage: bench/startup.sh [build-dir | bin-dir] [runs] [before-bin-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
where="${1:-$root/../build-quendra}"
runs="${2:-21}"
before="${3:-}"

binaries_in() {
  if [ -x "$1/bin/Quendra" ]; then echo "$1/bin"; elif [ -x "$1/Quendra" ]; then echo "$1"; else
    echo "no Quendra in $1 or $1/bin" >&2
    exit 2
  fi
}
bin="$(binaries_in "$where")"
[ -z "$before" ] || before="$(binaries_in "$before")"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"
# The runs keep their window frame out of the user's own settings.
export XDG_CONFIG_HOME="$work/config"
export QUENDRA_STARTUP_TRACE=1

# One run of a program: appends "wall_us cpu_ms maxrss_kb frame_kb frame_wall_us
# frame_cpu_ms" to $1. The wall and CPU time are the whole process's, from the
# outside; the frame figures are the program's own trace at its frame ("-"
# when it does not mark it), its wall time counted from the process start
# time of /proc (10 ms steps).
run_once() {
  local samples="$1" frame_step="$2"
  shift 2
  local start end cpu_rss frame
  start=$(date +%s%N)
  /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/err" || true
  end=$(date +%s%N)
  cpu_rss=$(tail -1 "$work/time" | awk '{printf "%.1f %d", ($1 + $2) * 1000, $3}')
  frame=$(grep -F "$frame_step" "$work/err" | tail -1 | awk '{print $8, $2 * 1000, $5}' || true)
  echo "$(( (end - start) / 1000 )) $cpu_rss ${frame:-- - -}" >>"$samples"
}

median_of() {  # column of a samples file
  awk -v c="$2" '$c != "-" {print $c}' "$1" | sort -n |
    awk '{a[NR]=$1} END {if (NR == 0) print "-"; else print a[int((NR+1)/2)]}'
}

tab_frame="first frame of the tab page painted"
# Each app has its own data folder, kept across its runs as a user's would be.
after_app=(env QUENDRA_DATA_DIR="$work/data-after" "$bin/Quendra" --exit-after-first-frame)
before_app=(env QUENDRA_DATA_DIR="$work/data-before" "$before/Quendra" --exit-after-first-frame)

# One warm-up each so all start with the same file-system cache.
run_once "$work/warm" "first frame painted" "$bin/quendra-bare-window"
run_once "$work/warm" "first frame painted" "$bin/quendra-korean-text-window"
run_once "$work/warm" "$tab_frame" "${after_app[@]}"
[ -z "$before" ] || run_once "$work/warm" "$tab_frame" "${before_app[@]}"
for _ in $(seq "$runs"); do
  run_once "$work/bare" "first frame painted" "$bin/quendra-bare-window"
  run_once "$work/korean" "first frame painted" "$bin/quendra-korean-text-window"
  run_once "$work/after" "$tab_frame" "${after_app[@]}"
  [ -z "$before" ] || run_once "$work/before" "$tab_frame" "${before_app[@]}"
done

# "value ratio ratio" of a median against the two yardsticks' medians.
figure() {  # value bare korean scale
  awk -v v="$1" -v b="$2" -v k="$3" -v s="$4" 'BEGIN {
      if (v == "-") printf "%8s %5s %5s", "-", "-", "-"
      else printf "%8.1f %5.2f %5.2f", v / s, (b == "-" ? 0 : v / b), (k == "-" ? 0 : v / k) }'
}

report() {  # name samples
  printf "%-20s" "$1"
  for column in 1 2 3 4 5 6; do
    local scale=1
    case $column in 1 | 5) scale=1000 ;; 3 | 4) scale=1024 ;; esac
    printf "  %s" "$(figure "$(median_of "$2" $column)" "${bare[$column]}" "${korean[$column]}" $scale)"
  done
  echo
}

bare=(-)
korean=(-)
for column in 1 2 3 4 5 6; do
  bare+=("$(median_of "$work/bare" $column)")
  korean+=("$(median_of "$work/korean" $column)")
done
echo "runs: $runs (medians; each followed by its ratios to the bare window and to the Korean-text window)"
echo "Quendra: $bin${before:+; before: $before}"
printf "%-20s  %20s  %20s  %20s  %20s  %20s  %20s\n" "" "process ms" "process CPU ms" \
  "peak MB" "peak MB @frame" "ms to frame" "CPU ms @frame"
report "bare Qt window" "$work/bare"
report "Korean-text window" "$work/korean"
report "Quendra" "$work/after"
[ -z "$before" ] || report "Quendra before" "$work/before"
ratio() {  # label column goal
  awk -v q="$(median_of "$work/after" "$2")" -v k="${korean[$2]}" -v b="${bare[$2]}" \
    -v l="$1" -v g="$3" 'BEGIN {
      if (q == "-" || k == "-") { printf "%s: -\n", l; exit }
      printf "%s Quendra / Korean-text window: %.2f (goal <= %s); / bare window: %.2f\n", l, q / k, g, q / b }'
}
ratio "process wall" 1 1.30
ratio "process CPU" 2 1.50
ratio "peak memory at the frame" 4 1.20
