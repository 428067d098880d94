#!/usr/bin/env bash
# Takes the metainfo's screenshots of the game against a development server of its own, run
# offscreen through the game's automation channel with a data folder of its own: the home screen
# and a picture being coloured, as OUT/home.png and OUT/painting.png.
# usage: take_screenshots.sh APP DEVSERVER OUT
set -euo pipefail
app=$1 devserver=$2 out=$3
rm -rf "$out"
mkdir -p "$out/data"
export ASAN_OPTIONS=detect_leaks=0

"$devserver" --port 0 --db "$out/devserver.sqlite" > "$out/devserver.log" 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null || true; wait "$server" 2> /dev/null || true' EXIT
port=""
for _ in $(seq 1 200); do
  port=$(sed -n 's/^tolvek-devserver listening on http:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' "$out/devserver.log")
  [[ -n "$port" ]] && break
  kill -0 "$server" 2> /dev/null || break
  sleep 0.05
done
if [[ -z "$port" ]]; then
  echo "the development server did not start; see $out/devserver.log" >&2
  exit 1
fi

# The first picture, its body, leaf and plate tapped with three colours of the tray.
tools="Canvas/panel_play/menu_color/tools"
commands=(
  '{"cmd":"advance","seconds":2}'
  "{\"cmd\":\"screenshot\",\"path\":\"$out/home.png\"}"
  '{"cmd":"tap","at":"Canvas/panel_home/thumbs_view/thumbs/thumb"}'
  '{"cmd":"advance","seconds":2}'
  "{\"cmd\":\"tap\",\"at\":\"$tools/paint_tool\"}"
  '{"cmd":"tap","at":[640,330]}'
  "{\"cmd\":\"tap\",\"at\":\"$tools/paint_tool[4]\"}"
  '{"cmd":"tap","at":[640,470]}'
  "{\"cmd\":\"tap\",\"at\":\"$tools/paint_tool[8]\"}"
  '{"cmd":"tap","at":[640,200]}'
  '{"cmd":"advance","seconds":1}'
  "{\"cmd\":\"screenshot\",\"path\":\"$out/painting.png\"}"
  '{"cmd":"quit"}'
)
answers=$(printf '%s\n' "${commands[@]}" |
  XDG_DATA_HOME="$out/data" "$app" --headless --automation --server-port "$port" 2> "$out/stderr.log")
if [[ $(grep -c . <<< "$answers") -ne ${#commands[@]} ]] || grep -q '"ok":false' <<< "$answers" ||
   [[ ! -f "$out/home.png" || ! -f "$out/painting.png" ]]; then
  printf 'The game did not take the screenshots:\n%s\nsee %s/stderr.log\n' "$answers" "$out" >&2
  exit 1
fi
