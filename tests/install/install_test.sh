#!/usr/bin/env bash
# Checks the install rules and the DEB from a build folder:
#   install_test.sh tree|deb <build> <source> <libdir>
# tree: installs into a temporary prefix, checks what lands where and starts
#       the installed programs; deb: packages with CPack and reads the package.
set -euo pipefail
mode=$1 build=$2 source=$3 libdir=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

programs=(bin/Quendra bin/quendra-sample-backend "$libdir/quendra/libApp.so"
  "$libdir/quendra/libQuendraStatementFormats.so" "$libdir/quendra/libQuendraPrinting.so")
expected_files() {
  printf '%s\n' "${programs[@]}" share/applications/quendra.desktop \
    share/icons/hicolor/scalable/apps/quendra.svg
  (cd "$source/sample-backend/data" && find . -type f | sed 's|^\./|share/quendra/sample-backend/|')
  (cd "$source/tests/fixtures/statements" && find . -type f -name 'statement*' |
    sed 's|^\./|share/quendra/sample-statements/|')
}

# Starts <prefix>/bin/Quendra until its first frame, away from the user's folders.
first_frame() {
  local prefix=$1 platform=offscreen
  if [ -n "${DISPLAY:-}" ]; then platform=xcb; fi
  mkdir -p "$tmp/config" "$tmp/data"
  XDG_CONFIG_HOME="$tmp/config" QUENDRA_DATA_DIR="$tmp/data" QT_QPA_PLATFORM=$platform \
    QUENDRA_API_BASE_URL=http://127.0.0.1:9/proxy/card \
    timeout 60 "$prefix/bin/Quendra" --exit-after-first-frame >"$tmp/quendra.out" 2>&1
}

check_tree() {
  local prefix=$tmp/prefix
  cmake --install "$build" --prefix "$prefix" >/dev/null
  for f in "${programs[@]}"; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
  done
  # Nothing else: no layer libraries, tests, tools or benchmarks.
  diff -u <(expected_files | sort) <(cd "$prefix" && find . \( -type f -o -type l \) |
    sed 's|^\./||' | sort) || fail "the installed files differ from the expected list"

  for f in "${programs[@]}"; do
    if readelf -d "$prefix/$f" | grep -E '\((RPATH|RUNPATH)\)' | grep -qF -e "$build" -e "$source"; then
      fail "$f keeps a search path into the build or source folder"
    fi
  done

  first_frame "$prefix" || fail "the installed Quendra failed: $(cat "$tmp/quendra.out")"

  # The installed program loads the installed App, nothing else.
  mv "$prefix/$libdir/quendra/libApp.so" "$tmp/libApp.so"
  if first_frame "$prefix"; then fail "Quendra started without its installed App"; fi
  grep -q "cannot load the application library" "$tmp/quendra.out" ||
    fail "no word on the missing App: $(cat "$tmp/quendra.out")"

  # The sample back-end finds its installed data by itself.
  "$prefix/bin/quendra-sample-backend" --help | grep -qF "$prefix/share/quendra/sample-backend" ||
    fail "the installed sample back-end does not default to its installed data"
  "$prefix/bin/quendra-sample-backend" --port 0 >"$tmp/backend.out" 2>&1 &
  local backend=$!
  for _ in $(seq 100); do
    grep -q "listening" "$tmp/backend.out" && break
    kill -0 "$backend" 2>/dev/null || break
    sleep 0.1
  done
  kill "$backend" 2>/dev/null || true
  wait "$backend" 2>/dev/null || true
  grep -qE "listening on http://127.0.0.1:[0-9]+ \([1-9][0-9]* cards\)" "$tmp/backend.out" ||
    fail "the installed sample back-end did not start: $(cat "$tmp/backend.out")"
}

check_deb() {
  cpack -G DEB -B "$tmp/package" --config "$build/CPackConfig.cmake" >"$tmp/cpack.out" 2>&1 ||
    fail "cpack failed: $(cat "$tmp/cpack.out")"
  local debs=("$tmp"/package/quendra_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no quendra_*.deb was made"
  local deb=${debs[0]}
  echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

  [ "$(dpkg-deb -f "$deb" Package)" = quendra ] || fail "the package is not named quendra"
  for field in Version Architecture Maintainer Section Description; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "the control file has no $field"
  done
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  for name in libqt6widgets6 libqt6network6 libqt6svg6 libsqlite3-0 libssl3 fonts-noto-cjk \
      qt6-translations-l10n; do
    grep -qE "(^|[ ,|])$name( |,|$)" <<<"$depends" || fail "Depends does not name $name"
  done
  # Every alternative of every dependency is a package Debian knows.
  local name
  for name in $(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/:any//' | tr -d ' '); do
    dpkg-query -W "$name" >/dev/null 2>&1 ||
      apt-cache policy "$name" 2>/dev/null | grep -qE 'Candidate: [^(]' ||
      fail "Depends names $name, which is no Debian package"
  done

  # The packaged layout runs as it is laid out under /usr.
  dpkg-deb -x "$deb" "$tmp/root"
  [ -f "$tmp/root/usr/$libdir/quendra/libApp.so" ] || fail "App is not in /usr/$libdir/quendra"
  for f in usr/share/applications/quendra.desktop \
    usr/share/icons/hicolor/scalable/apps/quendra.svg usr/bin/quendra-sample-backend; do
    [ -f "$tmp/root/$f" ] || fail "the package lacks /$f"
  done
  first_frame "$tmp/root/usr" || fail "the packaged Quendra failed: $(cat "$tmp/quendra.out")"
}

case $mode in
tree) check_tree ;;
deb) check_deb ;;
*) fail "unknown check $mode" ;;
esac
echo "install $mode: ok"
