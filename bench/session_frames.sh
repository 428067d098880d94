#!/usr/bin/env bash
# The scripted two-minute session (bench/session_frames.py) of the release build in a 1280x720
# window under Xvfb, against the development server, the game pinned to one core and then to two;
# each prints its frame times from the game's own --frame-log.
#
#   bench/session_frames.sh          (SECONDS_SESSION=120, CORES="6 6,7", BUILD_DIR=...)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/release}
seconds=${SECONDS_SESSION:-120}
cores=${CORES:-"6 6,7"}

# shellcheck source=bench/in_xvfb.sh
. "$root/bench/in_xvfb.sh"
in_xvfb xvfb-run:xvfb xvfb-run:xauth

work=$(mktemp -d)
start_devserver
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

for set in $cores; do
  rm -rf "$work/data" "$work/pictures" && mkdir -p "$work/data" "$work/pictures"
  printf '\nSession of %s s, the game on core(s) %s\n' "$seconds" "$set"
  XDG_DATA_HOME="$work/data" HOME="$work" \
    python3 "$root/bench/session_frames.py" "$build/app/tolvek-colouring" "$port" "$work/frames.log" "$seconds" "$set"
done
