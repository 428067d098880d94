#!/usr/bin/env bash
# Installs the Debian packages that are missing. Safe to run again: it only installs what is
# missing. As root it runs apt-get; otherwise it prints the line to run.
#
#   install-deps.sh [PACKAGE...]          what building and running the game and its server need
#                                         (scripts/run.sh)
#   install-deps.sh --dev [PACKAGE...]    that and what the tests, the package checks and the
#                                         benchmarks need (scripts/test.sh, scripts/bench.sh)
#
# Packages given as arguments are needed as well.
set -euo pipefail

# Building and running: the compiler and build tools, the libraries the programs link, the fonts
# the game draws its texts with, and help2man, which writes the manual pages from --help.
packages=(
  build-essential cmake ninja-build pkg-config help2man
  libsqlite3-dev libpq-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev libzstd-dev
  libcurl4-openssl-dev nlohmann-json3-dev libboost-dev
  libsecret-1-dev libsodium-dev librsvg2-dev libv4l-dev libmp3lame-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcups2-dev
  fonts-dejavu-core
)

# Developing: the tests are built with clang, whose sanitizers need its runtime (libclang-rt-dev)
# and print their stack traces through llvm-symbolizer (llvm); the development server's tests run
# on a throwaway PostgreSQL server too; window tests run under Xvfb, the full-screen ones with
# openbox; the installed packages are checked with dpkg-shlibdeps (dpkg-dev), the validators of
# the desktop entry and the metainfo, lintian, hardening-check (devscripts), systemd-analyze and
# man; the printed pages are read back with poppler-utils.
if [ "${1:-}" = "--dev" ]; then
  shift
  packages+=(
    git clang libclang-rt-dev llvm
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    postgresql
    xvfb xauth openbox wmctrl
    dpkg-dev desktop-file-utils appstream lintian devscripts systemd man-db
    poppler-utils
  )
fi
packages+=("$@")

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
