#!/usr/bin/env bash
# ResampleAndCrop beside libvips and Pillow, all three on one thread pinned to one core, on the sizes
# a caller asks of it: a 4000x3000 photo to 512x512 and to a 100x130 avatar, a 1024x1024 image to a
# 192x192 thumbnail. Every side gets the same source pixels, in memory before timing (bench_resample
# writes them out with its own output; vips opens them as a native vips image, Pillow builds its
# image with Image.frombytes), and the same mapping: output (x, y) samples the source at
# (x_offset + x / factor, y_offset + y / factor), the mapping ResampleAndCrop plans.
#
#   1. The same work: bilinear from the four neighbours of each output pixel's position.
#      ours:   ResampleAndCrop, in float
#      vips:   vips_affine with the bilinear interpolator and oarea the crop (fixed point)
#      Pillow: Image.transform AFFINE, BILINEAR, on an "RGBa" image (double, truncated to a byte)
#      A call is what a caller pays for one crop: ours allocates the new image; vips builds its
#      operation and evaluates it on its one worker thread (the calling thread waits) into a new
#      buffer; Pillow builds the new image from Python.
#      The outputs are compared with ours: "max diff" is the largest difference in a channel value
#      and how many of all the channel values differ at all.
#   2. Different work, for scale: the peers' whole-image filtering, where every source pixel of the
#      covered rectangle is weighed under the filter (vips_thumbnail with its defaults,
#      vips_reduce with a triangle filter, Pillow's Image.resize with box=), beside the same figure
#      of ours.
#
# A figure is the median over REPETITIONS samples, a sample the mean time of a batch of calls that
# takes at least MIN_TIME seconds (Google Benchmark's repetitions for ours, the same loop in the
# peers), in milliseconds of processor time: Google Benchmark's CPU time, the process's CPU time in
# the peers (vips' worker thread included), so that other programs on the same core do not count.
# Each case runs ours and then the peers, so that a change in the machine's load during a run
# touches both sides of its ratios alike. A ratio is the peer's time over ours.
#
#   bench/resample_vs_vips.sh   (BUILD_DIR=... to build elsewhere, CPU=... the core to pin to,
#                                REPETITIONS=..., MIN_TIME=...)
#
# libvips and Pillow are peers for this benchmark only: as root Debian's packages are installed when
# missing, otherwise the line to install them is printed. Pillow is Debian's, so the peer runs with
# the system's /usr/bin/python3 whatever python3 comes first on PATH.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench-vips}
cpu=${CPU:-$(($(nproc) - 1))}
repetitions=${REPETITIONS:-9}
min_time=${MIN_TIME:-0.2}
python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ensure_peers() {
  local need=()
  pkg-config --exists vips 2>/dev/null || need+=(libvips-dev)
  "$python" -c 'import PIL' 2>/dev/null || need+=(python3-pil)
  [ ${#need[@]} -eq 0 ] && return
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing: sudo apt-get install ${need[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null ||
    { apt-get update >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null; }
}

ensure_peers
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_resample >/dev/null
# shellcheck disable=SC2046 # the flags are meant to split into words
cc -O2 -o "$work/peer_vips" "$root/bench/resample_peer_vips.c" $(pkg-config --cflags --libs vips)

# The peers' own threads, should anything in them look: one, as ours.
export VIPS_CONCURRENCY=1 OMP_NUM_THREADS=1
pinned() { taskset -c "$cpu" "$@"; }

# The sources, mappings and our outputs for every case, once.
TOLVEK_RESAMPLE_DUMP="$work" "$build/bench/bench_resample" --benchmark_list_tests=true >/dev/null

# "NAME MS" lines of all three sides for one case, into $work/times-CASE.
measure() {
  local w=$1 h=$2 tw=$3 th=$4 name=$1x$2-$3x$4
  pinned "$build/bench/bench_resample" --benchmark_filter="BM_ResampleAndCrop/${w}x${h}/${tw}x${th}\$" \
    --benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null | awk -F, '/_median"?,/ { print "ours", $4 }' >"$work/times-$name"
  pinned "$work/peer_vips" "$work" "$w" "$h" "$tw" "$th" "$repetitions" "$min_time" | sed 's/^/vips-/' >>"$work/times-$name"
  pinned "$python" "$root/bench/resample_peer_pillow.py" time "$work" "$w" "$h" "$tw" "$th" "$repetitions" "$min_time" |
    sed 's/^/pillow-/' >>"$work/times-$name"
  for peer in vips pillow; do
    echo "$peer-diff $("$python" "$root/bench/resample_peer_pillow.py" compare "$work/ours-$name.rgba" "$work/$peer-$name.rgba")" \
      >>"$work/times-$name"
  done
}

# shellcheck disable=SC2086
key() { set -- $1; echo "$1x$2-$3x$4"; }

cases=("4000 3000 512 512" "4000 3000 100 130" "1024 1024 192 192")
for c in "${cases[@]}"; do
  # shellcheck disable=SC2086
  measure $c
done

# The figure NAME of case CASE, and a peer's time over ours. A figure that is missing stops the script.
fig() {
  local v
  v=$(awk -v n="$2" '$1 == n { print $2 }' "$work/times-$1")
  [ -n "$v" ] || { echo "no figure $2 for $1" >&2; exit 1; }
  echo "$v"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1fx", b / a }'; }
diff_of() { awk -v n="$2" '$1 == n { printf "%d in %d/%d", $2, $3, $4 }' "$work/times-$1"; }
label() { echo "${1/-/ -> }"; }

echo "1. The same work: point-sampled bilinear, one thread on core $cpu (CPU ms, median of $repetitions; ratio = peer / ours)"
printf '%-22s %8s %10s %6s %10s %6s  %-22s %-22s\n' case ours "vips" ratio "Pillow" ratio "max diff vips" "max diff Pillow"
least=
for c in "${cases[@]}"; do
  k=$(key "$c")
  ours=$(fig "$k" ours)
  vips=$(fig "$k" vips-affine-bilinear)
  pil=$(fig "$k" pillow-transform-bilinear)
  printf '%-22s %8.3f %10.3f %6s %10.3f %6s  %-22s %-22s\n' "$(label "$k")" "$ours" "$vips" "$(ratio "$ours" "$vips")" \
    "$pil" "$(ratio "$ours" "$pil")" "$(diff_of "$k" vips-diff)" "$(diff_of "$k" pillow-diff)"
  least=$(awk -v l="$least" -v o="$ours" -v v="$vips" -v p="$pil" \
    'BEGIN { r = v < p ? v / o : p / o; if (l == "" || r < l) l = r; print l }')
done
echo "   ours: ResampleAndCrop; vips: vips_affine, bilinear interpolator, premultiplied=TRUE, on a native"
echo "   vips image; Pillow: Image.transform(AFFINE, BILINEAR) on an RGBa image"
awk -v l="$least" 'BEGIN { printf "   the least ratio: %.1fx (goal: at least 2x both)\n", l }'

echo
echo "2. Different work: whole-image filtering, every covered source pixel under the filter, one thread (CPU ms)"
printf '%-22s %8s %18s %18s %18s %18s\n' case "ours" "vips thumbnail" "vips reduce" "Pillow resize" "Pillow resize"
printf '%-22s %8s %18s %18s %18s %18s\n' "" "(point)" "(its defaults)" "linear" "bilinear" "lanczos"
for c in "${cases[@]}"; do
  k=$(key "$c")
  ours=$(fig "$k" ours)
  row=$(printf '%-22s %8.3f' "$(label "$k")" "$ours")
  for n in vips-thumbnail vips-reduce-linear pillow-resize-bilinear pillow-resize-lanczos; do
    v=$(fig "$k" "$n")
    row+=$(printf ' %8.2f %9s' "$v" "($(ratio "$ours" "$v"))")
  done
  echo "$row"
done
echo "   vips thumbnail: vips_thumbnail of the native file with crop centre (alpha premultiplied, a box"
echo "   shrink for most of the factor, then lanczos3); the others filter the covered rectangle straight"
echo "   to the target"
