#!/usr/bin/env bash
# Writes src/app/startup.order: App's functions that run from the start to
# the first painted frame, in the order callgrind's profile names them. App is
# linked with its functions in that order, so the start touches a few
# contiguous pages of App's code instead of pages spread over all of it.
# A function added since the list was made only sits among the others: run
# this again after large changes to what the start does.
# Usage: scripts/startup-order.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/../build-quendra}"
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/data"
# Twice: the first run makes the boxes, the second starts as a user's run does.
for _ in 1 2; do
  XDG_CONFIG_HOME="$work/config" QUENDRA_DATA_DIR="$work/data" QT_QPA_PLATFORM=xcb \
    valgrind --tool=callgrind --demangle=no --compress-strings=no --compress-pos=no \
    --dump-instr=no --callgrind-out-file="$work/out" \
    "$build/bin/Quendra" --exit-after-first-frame >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; exit 1; }
done
# Keep App's functions, once each and in the profile's order, without
# callgrind's recursion marks ('2) and the addresses of code that has no
# symbol. A call names its callee's object (cob=) only when it differs from
# the caller's.
awk '
  /^ob=/ { ob = substr($0, 4) }
  /^cob=/ { cob = substr($0, 5) }
  /^fn=/ { if (ob ~ /libApp\.so$/) print substr($0, 4) }
  /^cfn=/ { if ((cob != "" ? cob : ob) ~ /libApp\.so$/) print substr($0, 5) }
  /^calls=/ { cob = "" }
' "$work/out" | sed "s/'[0-9]*$//" | grep -v '^0x' | awk '!seen[$0]++' >"$root/src/app/startup.order"
echo "$(wc -l <"$root/src/app/startup.order") functions in src/app/startup.order"
