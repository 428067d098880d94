#!/usr/bin/env bash
# Start-up to the first drawn frame, the game beside Tux Paint, both in a 1280x720 virtual display:
# the time from starting the program until the screen first shows something other than the empty
# display (polled with xwd). The game is measured with its picture cache built and without.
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

screen_hash() { xwd -root -silent | md5sum; }
now_ms() { date +%s%3N; }

# Runs "$@" and prints the milliseconds until the screen changes, then stops it.
first_frame_ms() {
  local blank start pid
  blank=$(screen_hash)
  start=$(now_ms)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until [ "$(screen_hash)" != "$blank" ]; do sleep 0.01; done
  echo $(($(now_ms) - start))
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  until [ "$(screen_hash)" = "$blank" ]; do sleep 0.05; done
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

printf '%-40s %8s\n' program "first frame, ms (median of $runs)"
printf '%-40s %8s\n' "tolvek-colouring, no picture cache" "$cold"
printf '%-40s %8s\n' "tolvek-colouring, picture cache built" "$warm"
printf '%-40s %8s\n' "tuxpaint" "$tux"
