#!/usr/bin/env bash
# Start-up until the first screen is ready to use, the game beside Tux Paint, both in a 1280x720
# virtual display: the time from starting the program until its screen has settled (polled with
# xwd, below). The game is measured with its picture cache built and without.
#
#   bench/startup_vs_tuxpaint.sh            (RUNS=... runs each, BUILD_DIR=... to build elsewhere)
#
# Tux Paint and the X tools are peers for this benchmark only: as root they are installed when
# missing, otherwise the line to install them is printed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/release}
runs=${RUNS:-5}

if [ -z "${TOLVEK_IN_XVFB:-}" ]; then
  need=()
  command -v tuxpaint >/dev/null || need+=(tuxpaint)
  command -v xwd >/dev/null || need+=(x11-apps)
  command -v xvfb-run >/dev/null || need+=(xvfb xauth)
  if [ ${#need[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "missing: sudo apt-get install ${need[*]}" >&2
      exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null ||
      { apt-get update >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null; }
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" --target tolvek-colouring >/dev/null
  TOLVEK_IN_XVFB=1 BUILD_DIR="$build" RUNS="$runs" exec xvfb-run -a -s "-screen 0 1280x720x24" "$0"
fi

# The screen's pixels only: an xwd header changes between identical frames.
screen_hash() { xwd -root -silent | tail -c $((1280 * 720 * 4)) | md5sum; }
now_ms() { date +%s%3N; }

# Runs "$@" in a process group of its own and prints the milliseconds until its screen is ready: the
# last change of the screen before it stays the same for 5 s, so a black window, a splash or a
# loading bar count only as the way there. "timeout" after a minute. Then stops the whole group
# and waits for the screen to clear.
first_frame_ms() {
  local blank start pid last now hash seen
  blank=$(screen_hash)
  start=$(now_ms)
  setsid "$@" >/dev/null 2>&1 &
  pid=$!
  seen=$blank
  last=
  while now=$(now_ms); [ $((now - start)) -lt 60000 ]; do
    hash=$(screen_hash)
    if [ "$hash" != "$seen" ]; then seen=$hash; last=$(now_ms); fi
    if [ -n "$last" ] && [ $((now - last)) -gt 5000 ]; then break; fi
    sleep 0.01
  done
  if [ -n "$last" ]; then echo $((last - start)); else echo timeout; fi
  kill -- -"$pid" 2>/dev/null || true
  sleep 0.5
  kill -KILL -- -"$pid" 2>/dev/null || true  # a program may ignore the polite request
  wait "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do
    [ "$(screen_hash)" = "$blank" ] && break
    sleep 0.05
  done
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game="$build/app/tolvek-colouring"

cold=$(for i in $(seq "$runs"); do
  rm -rf "$work/cold"; mkdir -p "$work/cold"
  XDG_DATA_HOME="$work/cold" first_frame_ms "$game"
done | median)
mkdir -p "$work/warm"
XDG_DATA_HOME="$work/warm" first_frame_ms "$game" >/dev/null  # builds the cache
warm=$(for i in $(seq "$runs"); do XDG_DATA_HOME="$work/warm" first_frame_ms "$game"; done | median)
tux=$(for i in $(seq "$runs"); do
  HOME="$work/tuxhome" first_frame_ms tuxpaint --nosound --windowed --1280x720 --nolockfile
done | median)

printf '%-40s %8s\n' program "screen ready, ms (median of $runs)"
printf '%-40s %8s\n' "tolvek-colouring, no picture cache" "$cold"
printf '%-40s %8s\n' "tolvek-colouring, picture cache built" "$warm"
printf '%-40s %8s\n' "tuxpaint" "$tux"
