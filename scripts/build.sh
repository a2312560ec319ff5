#!/usr/bin/env bash
# Configures and builds Quendra in an out-of-tree folder: QUENDRA_BUILD_DIR,
# default ../build-quendra beside the source tree. QUENDRA_BUILD_TYPE and
# QUENDRA_WERROR (ON/OFF) are applied to an existing folder too. Arguments, if
# any, are the targets to build (default: everything).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUENDRA_BUILD_DIR:-$root/../build-quendra}"
type="${QUENDRA_BUILD_TYPE:-RelWithDebInfo}"
werror="${QUENDRA_WERROR:-OFF}"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cache="$build/CMakeCache.txt"
if [ ! -f "$cache" ] ||
   ! grep -qx "CMAKE_BUILD_TYPE:STRING=$type" "$cache" ||
   ! grep -qx "QUENDRA_WERROR:BOOL=$werror" "$cache"; then
  if [ -f "$cache" ]; then generator=(); fi  # the folder keeps its generator
  cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE="$type" -DQUENDRA_WERROR="$werror"
fi
targets=()
if [ $# -gt 0 ]; then targets=(--target "$@"); fi
cmake --build "$build" -j "${QUENDRA_JOBS:-2}" "${targets[@]}"
