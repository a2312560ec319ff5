#!/usr/bin/env bash
# Installs what is needed, builds, starts the sample back-end and the application.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build="${QUENDRA_BUILD_DIR:-$root/../build-quendra}"
backend_pid=""
if [ -x "$build/bin/quendra-sample-backend" ] && [ -z "${QUENDRA_API_BASE_URL:-}" ]; then
  "$build/bin/quendra-sample-backend" --port 18180 &
  backend_pid=$!
  trap '[ -n "$backend_pid" ] && kill "$backend_pid" 2>/dev/null' EXIT
fi
"$build/bin/Quendra" "$@"
