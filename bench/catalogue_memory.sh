#!/usr/bin/env bash
# Peak memory of the real app as the catalogue grows: today's pictures, and COPIES times as many
# (16 by default), each copy an SVG of its own (a comment added, so its hash and its baked entry
# are its own) in a catalogue of its own, baked by the build's own tool, as the build bakes the
# shipped ones. For each catalogue the app runs headless at 1280x720 (software drawing, the frames
# the window would show), on one pinned core, twice from a fresh data folder: to its home screen
# (two seconds of game time), and to home after opening five pictures one after the other, each
# painted with a stroke and left. The figure is the process's peak resident set (GNU time's
# "Maximum resident set size"), median of RUNS runs.
#
#   bench/catalogue_memory.sh   (BUILD_DIR=..., COPIES=..., RUNS=..., CPU=...)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/release}
copies=${COPIES:-16}
runs=${RUNS:-5}
cpu=${CPU:-$(($(nproc) - 1))}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (Debian's package time)" >&2; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target tolvek-colouring tolvek-bake-pictures tolvek_baked_pictures >/dev/null

# The art of `n` times the catalogue in $work/assets-n, baked into $work/baked-n.
make_catalogue() {
  local n=$1
  local assets=$work/assets-$n
  mkdir -p "$assets"
  for entry in "$root"/assets/*; do
    [ "$(basename "$entry")" = pictures ] || ln -s "$entry" "$assets/"
  done
  mkdir "$assets/pictures"
  /usr/bin/python3 - "$root/assets/pictures" "$assets/pictures" "$n" <<'PY'
import json, os, sys
source, target, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
entries = json.load(open(os.path.join(source, "catalogue.json")))
out = []
for copy in range(n):
    for e in entries:
        stem, ext = os.path.splitext(e["file"])
        name = f"{stem}-{copy}{ext}" if copy else e["file"]
        with open(os.path.join(source, e["file"]), "rb") as f:
            svg = f.read()
        with open(os.path.join(target, name), "wb") as f:
            f.write(svg + (f"\n<!-- copy {copy} -->\n".encode() if copy else b""))
        out.append(dict(e, file=name, title=e["title"] + (f" {copy + 1}" if copy else "")))
json.dump(out, open(os.path.join(target, "catalogue.json"), "w"), indent=1)
PY
  "$build/game/tolvek-bake-pictures" "$assets" "$work/baked-$n" >/dev/null
}

# The automation script: home, or five pictures opened, painted and left.
script() {
  echo '{"cmd":"advance","seconds":2}'
  if [ "$1" = five ]; then
    for i in 0 1 2 3 4; do
      echo "{\"cmd\":\"tap\",\"at\":\"Canvas/panel_home/thumbs_view/thumbs/thumb[$i]\"}"
      echo '{"cmd":"advance","seconds":1}'
      echo '{"cmd":"drag","from":[500,250],"to":[760,470],"steps":8}'
      echo '{"cmd":"advance","seconds":1.5}'
      echo '{"cmd":"tap","at":"Canvas/panel_play/btn_back_home"}'
      echo '{"cmd":"advance","seconds":1}'
    done
  fi
  echo '{"cmd":"quit"}'
}

peak_mb() {  # catalogue, script name
  local n=$1 what=$2 samples=()
  for _ in $(seq "$runs"); do
    rm -rf "$work/data"
    mkdir -p "$work/data"
    script "$what" >"$work/script"
    XDG_DATA_HOME=$work/data TOLVEK_ASSETS=$work/assets-$n TOLVEK_BAKED_PICTURES=$work/baked-$n \
      taskset -c "$cpu" /usr/bin/time -f '%M' -o "$work/rss" \
      "$build/app/tolvek-colouring" --automation --headless --size 1280x720 --server-port 9 <"$work/script" >/dev/null 2>&1
    samples+=("$(($(cat "$work/rss") / 1024))")
  done
  printf '%s\n' "${samples[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

make_catalogue 1
make_catalogue "$copies"
pictures=$(/usr/bin/python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))))' "$root/assets/pictures/catalogue.json")
printf '%-34s %12s %18s\n' "catalogue (peak RSS, MB, median)" "at home" "after 5 pictures"
for n in 1 "$copies"; do
  printf '%-34s %12s %18s\n' "$((pictures * n)) pictures (${n}x)" "$(peak_mb "$n" home)" "$(peak_mb "$n" five)"
done
