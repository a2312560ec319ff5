#!/usr/bin/env bash
# Configures and builds Quendra in an out-of-tree folder: QUENDRA_BUILD_DIR,
# default ../build-quendra beside the source tree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUENDRA_BUILD_DIR:-$root/../build-quendra}"
type="${QUENDRA_BUILD_TYPE:-RelWithDebInfo}"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE="$type"
fi
cmake --build "$build" -j "${QUENDRA_JOBS:-2}"
