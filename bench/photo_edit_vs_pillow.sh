#!/usr/bin/env bash
# The photo editor's tools beside a plain memcpy and beside Pillow's ImageEnhance, on one
# 12-megapixel RGBA photo (4000x3000, opaque, gradients with noise), every side on one thread
# pinned to one core. bench_photo_edit writes the photo out and Pillow builds its image from those
# bytes (Image.frombytes) before timing.
#
#   brightness (slider 43)  beside memcpy of the same 48 MB into a buffer made beforehand: the
#                           same traffic (BM_BrightenPixels, the loop into such a buffer), and the
#                           whole tool that makes a new image (BM_AdjustBrightness)
#                           beside ImageEnhance.Brightness(0.86): a new image, each pixel scaled
#   saturation (0.5), red, green and blue tints (0.5)
#                           beside ImageEnhance.Color(0.5): a new image, each pixel mixed with its
#                           grey. Not the same work: ours takes every pixel through HSB and back
#                           (the tints every third pixel, copying the others); Pillow's is one
#                           linear mix per channel.
#   Pillow's figures come twice: with its enhancer made beforehand (enhance only) and made on each
#   call (the enhancer makes its grey or black copy of the photo); the ratios are to the first,
#   the one that is hardest for ours.
#
# A figure is the median over REPETITIONS rounds, the sides taking turns in each, a sample the mean
# time of a batch of calls that takes at least MIN_TIME seconds, in milliseconds of processor time. A ratio is the other side's
# time over ours: above 1 ours is faster.
#
#   bench/photo_edit_vs_pillow.sh   (BUILD_DIR=... to build elsewhere, CPU=... the core to pin to,
#                                    REPETITIONS=..., MIN_TIME=...)
#
# Pillow is the peer for this benchmark only: as root Debian's python3-pil is installed when
# missing, otherwise the line to install it is printed. The peer runs with the system's
# /usr/bin/python3 whatever python3 comes first on PATH.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench-photo}
cpu=${CPU:-$(($(nproc) - 1))}
repetitions=${REPETITIONS:-9}
min_time=${MIN_TIME:-0.5}
python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! "$python" -c 'import PIL' 2>/dev/null; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing: sudo apt-get install python3-pil" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends python3-pil >/dev/null ||
    { apt-get update >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends python3-pil >/dev/null; }
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_photo_edit >/dev/null
export OMP_NUM_THREADS=1
pinned() { taskset -c "$cpu" "$@"; }

TOLVEK_PHOTO_EDIT_DUMP="$work/photo.rgba" "$build/bench/bench_photo_edit" --benchmark_list_tests=true >/dev/null

# The sides take turns, round by round: each round one sample of ours, then one of Pillow, so that a
# change in the machine's load touches both sides alike; a figure is the median over the rounds.
for round in $(seq "$repetitions"); do
  pinned "$build/bench/bench_photo_edit" --benchmark_filter='BM_(Memcpy|BrightenPixels|AdjustBrightness|Saturation|Tint/.*|SliderMove/.*)$' \
    --benchmark_min_time="$min_time" --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR > 1 { n = $1; gsub(/"/, "", n); print n, $4 }' >>"$work/samples"
  pinned "$python" "$root/bench/photo_edit_peer_pillow.py" "$work/photo.rgba" 4000 3000 1 "$min_time" |
    sed 's/^/pillow-/' >>"$work/samples"
done
sort -k1,1 -k2,2g "$work/samples" | awk '
  { v[$1, ++n[$1]] = $2 }
  END { for (k in n) { m = n[k]; print k, (m % 2 ? v[k, (m + 1) / 2] : (v[k, m / 2] + v[k, m / 2 + 1]) / 2) } }' >"$work/times"

fig() {
  local v
  v=$(awk -v n="$1" '$1 == n { print $2 }' "$work/times")
  [ -n "$v" ] || { echo "no figure $1" >&2; exit 1; }
  echo "$v"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", b / a }'; }

memcpy=$(fig BM_Memcpy)
pb=$(fig pillow-brightness-enhance)
pbf=$(fig pillow-brightness-full)
pc=$(fig pillow-color-enhance)
pcf=$(fig pillow-color-full)
echo "12-megapixel RGBA photo, one thread on core $cpu (CPU ms, median of $repetitions rounds; ratio = other / ours)"
printf '%-26s %9s %9s %8s %13s %8s %12s %8s\n' tool ours memcpy ratio "Pillow enh." ratio "Pillow full" ratio
row() {
  local name=$1 ours=$2 pe=$3 pf=$4 mc=${5:-}
  local mcol="" mrat=""
  if [ -n "$mc" ]; then mcol=$(printf '%.3f' "$mc"); mrat=$(ratio "$ours" "$mc"); fi
  if [ "$pe" = - ]; then
    printf '%-26s %9.3f %9s %8s %13s %8s %12s %8s\n' "$name" "$ours" "$mcol" "$mrat" - - - -
  else
    printf '%-26s %9.3f %9s %8s %13.3f %8s %12.3f %8s\n' "$name" "$ours" "$mcol" "$mrat" "$pe" "$(ratio "$ours" "$pe")" \
      "$pf" "$(ratio "$ours" "$pf")"
  fi
}
row "brightness loop" "$(fig BM_BrightenPixels)" - - "$memcpy"
row "brightness (new image)" "$(fig BM_AdjustBrightness)" "$pb" "$pbf" "$memcpy"
row "saturation" "$(fig BM_Saturation)" "$pc" "$pcf"
for t in red green blue; do row "$t tint" "$(fig "BM_Tint/$t")" "$pc" "$pcf"; done
echo "   goals: brightness at least 0.5x memcpy's speed and 2x Pillow's; saturation and tints 2x Pillow's"
echo
echo "One slider move in the editor showing this photo (the scaled copy redrawn), ms:"
for t in brightness saturation red; do printf '   %-12s %8.3f\n' "$t" "$(fig "BM_SliderMove/$t")"; done
echo "   a 60 Hz frame lasts 16.7 ms"
