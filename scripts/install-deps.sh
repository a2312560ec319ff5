#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quendra needs.
# As root it installs directly; otherwise through sudo. Without either it stops
# at once and names the command to run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git dpkg-dev file
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins libqt6sql6-sqlite
  qt6-translations-l10n
  libgl-dev libxkbcommon-dev
  nlohmann-json3-dev libsimdjson-dev libssl-dev uuid-dev libsqlite3-dev libcpp-httplib-dev
  liborcus-dev libfreexl-dev libxml2-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk fonts-noto-core
  xvfb xauth imagemagick x11-utils libx11-dev trayer openssl ca-certificates clang-format
  clang libclang-rt-14-dev lld python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

install=(apt-get install -y -qq --no-install-recommends "${missing[@]}")
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  "${install[@]}"
elif command -v sudo >/dev/null; then
  sudo apt-get update -qq
  sudo "${install[@]}"
else
  {
    echo "install-deps.sh: ${#missing[@]} package(s) missing, and installing them needs root."
    echo "Run this as root (for example after 'su -'), then run the script again:"
    echo
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  } >&2
  exit 1
fi
