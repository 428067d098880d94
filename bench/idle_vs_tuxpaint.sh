#!/usr/bin/env bash
# Idle: the processor time the game takes at home with its window open and nothing happening,
# beside Tux Paint at its start screen, both pinned to one core in a 1280x720 virtual display.
# Each round starts both (in turn, the game first on odd rounds), lets each settle, then sums the
# processor time of all its threads (/proc/PID/task/*/schedstat) over the same 30 s; the median
# of the rounds is printed, as a share of one core.
#
#   bench/idle_vs_tuxpaint.sh        (RUNS=5 rounds, SECONDS_IDLE=30, SETTLE=10, BUILD_DIR=...)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/release}
runs=${RUNS:-5}
idle=${SECONDS_IDLE:-30}
settle=${SETTLE:-10}
core=${CORE:-2}

# shellcheck source=bench/in_xvfb.sh
. "$root/bench/in_xvfb.sh"
in_xvfb tuxpaint:tuxpaint xvfb-run:xvfb xvfb-run:xauth

work=$(mktemp -d)
start_devserver
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

# Nanoseconds of processor time of every thread of PID so far.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }

# COMMAND...: the share of one core (percent) it takes over $idle s once settled.
idle_percent() {
  setsid taskset -c "$core" "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$settle"
  local before after
  before=$(cpu_ns "$pid")
  sleep "$idle"
  after=$(cpu_ns "$pid")
  kill -- -"$pid" 2>/dev/null || true
  sleep 0.5
  kill -KILL -- -"$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v a="$before" -v b="$after" -v s="$idle" 'BEGIN { printf "%.3f", (b - a) / (s * 1e9) * 100 }'
}

game() { XDG_DATA_HOME="$work/data" idle_percent "$build/app/tolvek-colouring" --server-port "$port" --size 1280x720; }
tux() { HOME="$work/home" idle_percent tuxpaint --nosound --windowed --1280x720 --nolockfile; }

mkdir -p "$work/data" "$work/home"
game_runs=() tux_runs=()
for i in $(seq "$runs"); do
  if [ $((i % 2)) -eq 1 ]; then
    game_runs+=("$(game)") tux_runs+=("$(tux)")
  else
    tux_runs+=("$(tux)") game_runs+=("$(game)")
  fi
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
g=$(median "${game_runs[@]}") t=$(median "${tux_runs[@]}")
printf '\nIdle, %% of one core over %s s (median of %s; pinned to core %s)\n' "$idle" "$runs" "$core"
printf '%-36s %10s   rounds: %s\n' "tolvek-colouring at home" "$g" "${game_runs[*]}"
printf '%-36s %10s   rounds: %s\n' "tuxpaint at its start screen" "$t" "${tux_runs[*]}"
printf '%-36s %10s\n' "ratio, game / tuxpaint" "$(awk -v a="$g" -v b="$t" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "-" }')"
