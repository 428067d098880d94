#!/usr/bin/env bash
# Builds everything with clang's AddressSanitizer and UndefinedBehaviorSanitizer (clang's checks
# are the stricter: it flags null pointer offsets and zero passed to bit-counting builtins) and
# runs every test with ctest, leaks checked at each test's exit (tests/lsan.supp lists the system
# libraries' own). Undefined behaviour ends the test that meets it, so it fails. The optimised
# build that scripts/run.sh plays (build/release) is built too: the tests check its packages as a
# distribution would (lintian, hardening-check).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --dev
# ccache speeds up a rebuild where it is installed; nothing needs it.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
release=build/release
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_TESTS=OFF -DTOLVEK_BUILD_BENCH=OFF \
  "${launcher[@]}" >/dev/null
cmake --build "$release" --parallel
build=build/asan-clang
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DTOLVEK_SANITIZE=ON -DTOLVEK_BUILD_BENCH=OFF "${launcher[@]}" \
  -DTOLVEK_RELEASE_BUILD_DIR="$PWD/$release"
cmake --build "$build" --parallel
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
