#!/usr/bin/env bash
# Start-up of the game beside Tux Paint, both in a 1280x720 virtual display, and beside the floor
# of any start-up, a bare SDL program that opens a 1280x720 window and presents one filled frame
# (bench/bare_sdl_window.c): the time from starting the program until its screen first equals its
# own final screen, pinned to one core and on all cores; and the peak memory (VmHWM) of each at its first screen, and of the game with a picture
# open as well.
#
#   bench/startup_vs_tuxpaint.sh            (RUNS=... runs each, BUILD_DIR=... to build elsewhere)
#
# A program's final screen is calibrated once: one start left to settle until its screen has not
# changed for 8 s, and the hash of that screen is what every timed start waits for. So a splash
# or a half-drawn home screen never counts as ready. The game's "first start" has an empty data
# folder each time, its "later start" the folder of the start before.
#
# Tux Paint, the X tools and the X headers are peers for this benchmark only: as root they are
# installed when missing, otherwise the line to install them is printed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/release}
runs=${RUNS:-5}
core=${CORE:-2}  # the core a pinned program runs on

# shellcheck source=bench/in_xvfb.sh
. "$root/bench/in_xvfb.sh"
in_xvfb tuxpaint:tuxpaint xvfb-run:xvfb xvfb-run:xauth cc:gcc libx11-dev libsdl2-dev

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
watch="$work/screen_watch"
cc -O2 -o "$watch" "$root/bench/screen_watch.c" $(pkg-config --cflags --libs x11)
bare="$work/bare_sdl_window"
cc -O2 -o "$bare" "$root/bench/bare_sdl_window.c" $(pkg-config --cflags --libs sdl2)
game="$build/app/tolvek-colouring"
tux=(tuxpaint --nosound --windowed --1280x720 --nolockfile)
blank=$("$watch" hash)

# Stops the program of a watch line ("MS HASH PID") and its group, and waits for the screen to clear.
stop() {
  local pid=$1
  kill -- -"$pid" 2>/dev/null || true
  sleep 0.5
  kill -KILL -- -"$pid" 2>/dev/null || true  # a program may ignore the polite request
  for _ in $(seq 1 200); do
    [ "$("$watch" hash)" = "$blank" ] && return
    sleep 0.05
  done
}

peak_mb() { awk '/^VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }

# settle|until ARG COMMAND...: prints the milliseconds, leaves the pid in $watched.
watched=
run_watch() {
  local mode=$1 arg=$2 line
  shift 2
  if [ "$mode" = settle ]; then
    line=$("$watch" settle 8000 90000 -- "$@")
  else
    line=$("$watch" until "$arg" 60000 -- "$@")
  fi
  watched=$(echo "$line" | cut -d' ' -f3)
  echo "$line"
}

# The hash of a program's final screen.
calibrate() {
  local line
  line=$(run_watch settle - "$@")
  stop "$(echo "$line" | cut -d' ' -f3)"
  if [ "$(echo "$line" | cut -d' ' -f1)" = timeout ]; then
    echo "the screen of $1 never settled" >&2
    exit 1
  fi
  echo "$line" | cut -d' ' -f2
}

# HASH FRESH COMMAND...: the milliseconds until the screen first has HASH, one start. FRESH=1
# empties the game's data folder first.
start_ms() {
  local hash=$1 fresh=$2 line
  shift 2
  [ "$fresh" = 1 ] && rm -rf "$work/data" && mkdir -p "$work/data"
  line=$(XDG_DATA_HOME="$work/data" HOME="$work/home" run_watch until "$hash" "$@")
  stop "$(echo "$line" | cut -d' ' -f3)"
  echo "$line" | cut -d' ' -f1
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# HASH FRESH COMMAND...: the median of $runs starts.
median_ms() {
  local i
  for i in $(seq "$runs"); do start_ms "$@"; done | median
}

mkdir -p "$work/data" "$work/home"
game_final=$(XDG_DATA_HOME="$work/data" calibrate "$game")
tux_final=$(HOME="$work/home" calibrate "${tux[@]}")
bare_final=$(calibrate "$bare")

pin=(taskset -c "$core")
game_first_pinned=$(median_ms "$game_final" 1 "${pin[@]}" "$game")
game_first=$(median_ms "$game_final" 1 "$game")
start_ms "$game_final" 1 "$game" >/dev/null  # the data folder of a start before
game_later_pinned=$(median_ms "$game_final" 0 "${pin[@]}" "$game")
game_later=$(median_ms "$game_final" 0 "$game")
tux_pinned=$(median_ms "$tux_final" 0 "${pin[@]}" "${tux[@]}")
tux_all=$(median_ms "$tux_final" 0 "${tux[@]}")
bare_pinned=$(median_ms "$bare_final" 0 "${pin[@]}" "$bare")
bare_all=$(median_ms "$bare_final" 0 "$bare")

# Peak memory: each program at its final screen; the game then opens the first picture, goes back
# home and opens the second, driven through its automation channel.
mkfifo "$work/commands"
exec 3<>"$work/commands"
line=$(XDG_DATA_HOME="$work/data" run_watch until "$game_final" sh -c 'exec "$0" --automation <"$1"' "$game" "$work/commands")
pid=$(echo "$line" | cut -d' ' -f3)
sleep 1
game_home_mb=$(peak_mb "$pid")
thumbs=Canvas/panel_home/thumbs_view/thumbs
for command in "{\"cmd\":\"tap\",\"at\":\"$thumbs/thumb[1]\"}" '{"cmd":"tap","at":"Canvas/panel_play/btn_back_home"}' \
               "{\"cmd\":\"tap\",\"at\":\"$thumbs/thumb[2]\"}"; do
  echo "$command" >&3
  sleep 1.5
done
game_open_mb=$(peak_mb "$pid")
stop "$pid"
exec 3>&-

line=$(HOME="$work/home" run_watch until "$tux_final" "${tux[@]}")
pid=$(echo "$line" | cut -d' ' -f3)
sleep 1
tux_mb=$(peak_mb "$pid")
stop "$pid"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/ && b > 0) printf "%.3f", a / b; else print "-" }'; }

printf '\nStart-up until the screen first equals the program'"'"'s own final screen, ms (median of %s)\n' "$runs"
printf '%-36s %14s %14s\n' "" "one core ($core)" "all cores"
printf '%-36s %14s %14s\n' "tolvek-colouring, first start" "$game_first_pinned" "$game_first"
printf '%-36s %14s %14s\n' "tolvek-colouring, later start" "$game_later_pinned" "$game_later"
printf '%-36s %14s %14s\n' "tuxpaint" "$tux_pinned" "$tux_all"
printf '%-36s %14s %14s\n' "bare SDL window (the floor)" "$bare_pinned" "$bare_all"
printf '%-36s %14s %14s\n' "ratio, first start / bare SDL" "$(ratio "$game_first_pinned" "$bare_pinned")" "$(ratio "$game_first" "$bare_all")"
printf '%-36s %14s %14s\n' "ratio, later start / bare SDL" "$(ratio "$game_later_pinned" "$bare_pinned")" "$(ratio "$game_later" "$bare_all")"
printf '%-36s %14s %14s\n' "ratio, first start / tuxpaint" "$(ratio "$game_first_pinned" "$tux_pinned")" "$(ratio "$game_first" "$tux_all")"
printf '%-36s %14s %14s\n' "ratio, later start / tuxpaint" "$(ratio "$game_later_pinned" "$tux_pinned")" "$(ratio "$game_later" "$tux_all")"

printf '\nPeak memory (VmHWM), MB\n'
printf '%-36s %14s\n' "tolvek-colouring at home" "$game_home_mb"
printf '%-36s %14s\n' "tolvek-colouring, pictures opened" "$game_open_mb"
printf '%-36s %14s\n' "tuxpaint at its start screen" "$tux_mb"
printf '%-36s %14s\n' "ratio, home / tuxpaint" "$(ratio "$game_home_mb" "$tux_mb")"
printf '%-36s %14s\n' "ratio, pictures opened / tuxpaint" "$(ratio "$game_open_mb" "$tux_mb")"
