#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them all (or the ones named: scripts/bench.sh image).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --dev
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_TESTS=OFF
cmake --build "$build" --parallel
if [ $# -eq 0 ]; then set -- $(cd "$build/bench" && ls bench_* | sed 's/^bench_//'); fi
for name in "$@"; do "$build/bench/bench_$name"; done
