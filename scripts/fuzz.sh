#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build/fuzz, and fuzzes one of them, a comma-separated list, or
# all of them side by side for SECONDS each, each with WORKERS processes (side by side on one corpus
# folder, which each reloads to take up what the others found):
#
#   scripts/fuzz.sh [TARGET[,TARGET...]|all|decoders] [SECONDS] [WORKERS]   # default: all, 60 s, 1
#
# "decoders" are the targets that read bytes or text without an app around them.
# Each target starts from its committed corpus, fuzz/corpus/TARGET/, which is only read; the new
# inputs it finds go to build/fuzz/corpus/TARGET/ and what fails (crash-*, leak-*, timeout-*,
# oom-*) to build/fuzz/crashes/TARGET/, with the whole output in build/fuzz/logs/TARGET.log.N, one a worker.
# At the end it prints, per target, the inputs it ran and whether it found anything.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(png_decode jpeg_decode base64 json_helpers http_reply picture_cache svg_load catalogue_load automation_line
  lang_pack step_log window_placement user_dirs multipart avatar avatar_upload audio_sniff server_replies)

decoders=(png_decode jpeg_decode base64 json_helpers lang_pack step_log window_placement user_dirs multipart avatar avatar_upload
  audio_sniff)

usage() {
  echo "usage: $0 [TARGET[,TARGET...]|all|decoders] [SECONDS] [WORKERS]" >&2
  echo "targets: ${targets[*]}" >&2
  exit 2
}

chosen=${1:-all}
seconds=${2:-60}
workers=${3:-1}
[[ $seconds =~ ^[1-9][0-9]*$ && $workers =~ ^[1-9][0-9]*$ ]] || usage
if [ "$chosen" = all ]; then
  run=("${targets[@]}")
elif [ "$chosen" = decoders ]; then
  run=("${decoders[@]}")
else
  IFS=, read -r -a run <<<"$chosen"
  [ ${#run[@]} -gt 0 ] || usage
  for t in "${run[@]}"; do
    [[ " ${targets[*]} " == *" $t "* ]] || usage
  done
fi

bash scripts/install-deps.sh --dev

build=build/fuzz
# The sanitizers of the test build (TOLVEK_SANITIZE) plus libFuzzer's coverage, given here whole:
# clang 14 cannot build the project's coroutines with both coverage and the "function" check of
# UndefinedBehaviorSanitizer ("Cannot represent a difference across sections"), so that one is off.
flags="-O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function"
flags+=" -fno-sanitize-recover=undefined"
# Pixel loops (resampling, pixel access) gain nothing from coverage, which costs most of the avatar
# target's time there; they keep the sanitizers' checks.
flags+=" -fsanitize-coverage-ignorelist=$PWD/fuzz/coverage_ignore.txt"
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DTOLVEK_SANITIZE=OFF -DTOLVEK_FUZZ_ENGINE=ON -DTOLVEK_BUILD_BENCH=OFF >/dev/null
# The machine is shared: the build takes at most FUZZ_BUILD_JOBS jobs (default 6).
cmake --build "$build" --parallel "${FUZZ_BUILD_JOBS:-6}" --target "${run[@]/#/fuzz_}"

# The sanitizers' reports are what the fuzzer saves inputs for; system libraries' own lasting
# allocations are no finding (fuzz/lsan.supp).
export ASAN_OPTIONS=detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
# The HTTP target's server is on loopback; a proxy from the environment would get its requests.
unset http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY
# Some targets write a data folder or the preference store at every input, and those sync to disk;
# in a memory-backed temp folder that costs nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

# Per-target options. SVG documents take long to draw once they are large, and small ones reach
# the same code. One automation line may run up to a million frames, minutes in this build, so that
# target runs in fork mode, where an input over the time limit is saved as a timeout and the run
# goes on.
# The automation target runs in fork mode whatever the number of workers.
options() {
  case $1 in
    svg_load) echo -max_len=2048 ;;
    automation_line) echo -max_len=4096 -fork="$workers" -ignore_timeouts=1 ;;
    *) echo -max_len=4096 ;;
  esac
}

# Processes of a target: one in fork mode for the automation target, else one a worker.
processes() { if [ "$1" = automation_line ]; then echo 1; else echo "$workers"; fi; }

mkdir -p "$build/logs"
for t in "${run[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/crashes/$t"
  touch "$build/logs/$t.started"  # files the crash folder gets after this one are this run's findings
  rm -f "$build/logs/$t".log*
  for ((i = 1; i <= $(processes "$t"); i++)); do
    # shellcheck disable=SC2046  # the options are separate words
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=60 $(options "$t") \
      -print_final_stats=1 -artifact_prefix="$build/crashes/$t/" \
      "$build/corpus/$t" "fuzz/corpus/$t" >"$build/logs/$t.log.$i" 2>&1 &
  done
done
echo "Fuzzing ${run[*]} for $seconds s each; output in $build/logs/" >&2
wait

# Executions of a process: its final count, or in fork mode (and after a crash) its last status
# line's; in fork mode the final counts printed are one job's own, the status lines count all jobs.
executions_in() {
  local count=
  [ "$2" = automation_line ] || count=$(sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -n 1)
  [ -n "$count" ] || count=$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$1" | tail -n 1)
  echo "${count:-0}"
}

printf '%-16s %14s  %s\n' target executions found
for t in "${run[@]}"; do
  executions=0
  for log in "$build/logs/$t".log.*; do executions=$((executions + $(executions_in "$log" "$t"))); done
  found=$(find "$build/crashes/$t" -type f -newer "$build/logs/$t.started" | sort | tr '\n' ' ')
  printf '%-16s %14s  %s\n' "$t" "${executions:-?}" "${found:-nothing}"
done
