#!/usr/bin/env bash
# Installs what is needed, builds the program, its App library and the sample
# back-end, starts the back-end, waits until it answers, then starts the app.
# With QUENDRA_API_BASE_URL set, no sample back-end is started.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" Quendra App quendra-sample-backend
build="${QUENDRA_BUILD_DIR:-$root/../build-quendra}"
port="${QUENDRA_SAMPLE_PORT:-18180}"

backend_pid=""
log=""
cleanup() {
  if [ -n "$backend_pid" ]; then kill "$backend_pid" 2>/dev/null || true; fi
  if [ -n "$log" ]; then rm -f "$log"; fi
}
trap cleanup EXIT

# True when the back-end on port $1 answers its health check.
answers() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1" &&
    printf 'GET /health HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3 &&
    IFS= read -r -t 2 status <&3 && [[ $status == "HTTP/1."?" 200"* ]]) 2>/dev/null
}

# Starts the back-end on port $1 (0: a free one) and waits at most 20 s for it
# to print the port it listens on; sets backend_pid and port.
start_backend() {
  : >"$log"
  "$build/bin/quendra-sample-backend" --port "$1" >"$log" 2>&1 &
  backend_pid=$!
  local listening=""
  for _ in $(seq 200); do
    listening=$(grep -oE 'listening on http://127\.0\.0\.1:[0-9]+' "$log" || true)
    [ -n "$listening" ] && break
    kill -0 "$backend_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$listening" ]; then
    kill "$backend_pid" 2>/dev/null || true
    wait "$backend_pid" 2>/dev/null || true
    backend_pid=""
    return 1
  fi
  port="${listening##*:}"
}

if [ -z "${QUENDRA_API_BASE_URL:-}" ]; then
  log="$(mktemp)"
  if ! start_backend "$port"; then
    if grep -q "cannot listen" "$log"; then
      echo "run-app.sh: port $port is taken; the sample back-end takes a free port instead" >&2
      start_backend 0 || true
    fi
  fi
  if [ -z "$backend_pid" ]; then
    echo "run-app.sh: the sample back-end did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  ready=""
  for _ in $(seq 100); do
    if answers "$port"; then ready=1; break; fi
    kill -0 "$backend_pid" 2>/dev/null || break
    sleep 0.2
  done
  if [ -z "$ready" ]; then
    echo "run-app.sh: the sample back-end on port $port does not answer:" >&2
    cat "$log" >&2
    exit 1
  fi
  export QUENDRA_API_BASE_URL="http://127.0.0.1:$port/proxy/card"
  export QUENDRA_MY_CARD_DATA_URL="http://127.0.0.1:$port/my-cards"
fi
"$build/bin/Quendra" "$@"
