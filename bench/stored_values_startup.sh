#!/usr/bin/env bash
# Start-to-first-frame of Quendra with oversized values in box "app", against a
# clean start in the same runs (interleaved): the stored values that once froze
# every start (a compare tray of 10,485,760-character names, a million
# merchant categories, …) are bounded when read, so each start should stay
# within 2x the clean one. Prints medians of wall time, CPU time and peak
# resident memory, each with its ratio to the clean start.
# Usage: bench/stored_values_startup.sh [build-or-bin-dir] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
where="${1:-$root/../build-quendra}"
runs="${2:-9}"
if [ -x "$where/bin/Quendra" ]; then bin="$where/bin"; elif [ -x "$where/Quendra" ]; then
  bin="$where"
else
  echo "no Quendra in $where or $where/bin" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
# No back-end: every start fails its first search the same quick way.
export QUENDRA_API_BASE_URL="http://127.0.0.1:9/proxy/card"
export QUENDRA_MY_CARD_DATA_URL="http://127.0.0.1:9/my-cards"
mkdir -p "$XDG_CONFIG_HOME"

# name | route | python expression of the (key, value) pairs to store
cases=(
  "clean|/card|[]"
  "tray 3 x 10,485,760|/card|[('keyForCompareCards', tray(3, 10485760))]"
  "tray 3 x 1,000,000|/card|[('keyForCompareCards', tray(3, 1000000))]"
  "tray 1,000 cards|/card|[('keyForCompareCards', tray(1000, 20))]"
  "theme id 10 MB|/card|[('keyForThemeId', '1' * 10485760)]"
  "clean expenses|/benefit|[]"
  "1,000,000 shops|/benefit|[('spending_category_overrides', shops(1000000))]"
  "6,000 shops|/benefit|[('spending_category_overrides', shops(6000))]"
)
# Each case's yardstick is the clean start above it (same tab).

# A data folder per case: the boxes made by a first start, then the values.
for i in "${!cases[@]}"; do
  IFS='|' read -r _ route values <<<"${cases[$i]}"
  QUENDRA_DATA_DIR="$work/data$i" "$bin/Quendra" --exit-after-first-frame \
    --route "$route" >/dev/null 2>&1 || true
  python3 - "$work/data$i/app.sqlite3" "$values" <<'PY'
import json, sqlite3, sys, time
def tray(cards, length):
    return json.dumps([{"id": "KB_%05d_00" % i, "name": "가" * length} for i in range(cards)],
                      ensure_ascii=False, separators=(",", ":"))
def shops(count):
    return json.dumps({"가게%d" % i: "외식" for i in range(count)}, ensure_ascii=False,
                      separators=(",", ":"))
db = sqlite3.connect(sys.argv[1])
for key, value in eval(sys.argv[2]):
    size = len(key.encode()) + len(value.encode())
    db.execute("INSERT OR REPLACE INTO entries(key, type, value) VALUES(?, 0, ?)", (key, value))
    db.execute("INSERT OR REPLACE INTO entry_stamps(key, stamp, bytes) VALUES(?, ?, ?)",
               (key, int(time.time() * 1000), size))
db.commit()
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
db.close()
PY
done

run_once() {  # samples-file route data-dir
  local start end
  start=$(date +%s%N)
  QUENDRA_DATA_DIR="$3" /usr/bin/time -f '%U %S %M' -o "$work/time" \
    "$bin/Quendra" --exit-after-first-frame --route "$2" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo "$(((end - start) / 1000)) $(tail -1 "$work/time" | awk '{printf "%.1f %d", ($1 + $2) * 1000, $3}')" >>"$1"
}
median_of() {
  awk -v c="$2" '{print $c}' "$1" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

for i in "${!cases[@]}"; do  # warm-up
  IFS='|' read -r _ route _ <<<"${cases[$i]}"
  run_once "$work/warm" "$route" "$work/data$i"
done
for _ in $(seq "$runs"); do
  for i in "${!cases[@]}"; do
    IFS='|' read -r _ route _ <<<"${cases[$i]}"
    run_once "$work/s$i" "$route" "$work/data$i"
  done
done

echo "runs: $runs (medians; ratio to the clean start of the same tab; goal <= 2.00)"
printf "%-22s %10s %6s %10s %6s %9s %6s\n" "stored value" "wall ms" "ratio" "CPU ms" "ratio" \
  "peak MB" "ratio"
yard=0
for i in "${!cases[@]}"; do
  IFS='|' read -r name route _ <<<"${cases[$i]}"
  case $name in clean*) yard=$i ;; esac
  awk -v n="$name" -v w="$(median_of "$work/s$i" 1)" -v c="$(median_of "$work/s$i" 2)" \
    -v m="$(median_of "$work/s$i" 3)" -v W="$(median_of "$work/s$yard" 1)" \
    -v C="$(median_of "$work/s$yard" 2)" -v M="$(median_of "$work/s$yard" 3)" 'BEGIN {
      printf "%-22s %10.1f %6.2f %10.1f %6.2f %9.1f %6.2f\n", n, w / 1000, w / W, c, c / C,
        m / 1024, m / M }'
done
