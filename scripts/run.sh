#!/usr/bin/env bash
# Builds the game. (Starting the dev server and opening the window come with the app.)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_TESTS=OFF
cmake --build "$build" --parallel
