#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the app need. Safe to run again: it only
# installs what is missing. As root it runs apt-get; otherwise it prints the line to run.
# Packages given as arguments are needed as well. The tests are built with clang, whose
# sanitizers need its runtime (libclang-rt-dev) and print their stack traces through
# llvm-symbolizer (llvm).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-dev llvm
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libpq-dev postgresql libpng-dev libjpeg62-turbo-dev zlib1g-dev libzstd-dev
  libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev libboost-dev
  libsecret-1-dev libsodium-dev librsvg2-dev libv4l-dev libmp3lame-dev libdbus-1-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-dejavu-core xvfb xauth openbox wmctrl
  desktop-file-utils appstream dpkg-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
