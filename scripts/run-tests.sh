#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build="${QUENDRA_BUILD_DIR:-$root/../build-quendra}"
cd "$build"
# The window tests always get an Xvfb display of their own, also under a
# desktop session, so they never open windows on the user's screen (where
# exact frames would differ anyway). Everything else runs offscreen.
if command -v xvfb-run >/dev/null; then
  exec env -u WAYLAND_DISPLAY xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j 2 "$@"
fi
echo "run-tests.sh: xvfb-run not found; the window tests are skipped" >&2
exec env -u DISPLAY -u WAYLAND_DISPLAY ctest --output-on-failure -j 2 "$@"
