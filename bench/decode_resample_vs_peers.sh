#!/usr/bin/env bash
# Decode and resample of a 4000x3000 photo to a 512x512 crop that covers it, as a JPEG and as a
# PNG, beside Pillow (draft + resize, bench/decode_resample_peer_pillow.py) and vipsthumbnail's
# own function (bench/decode_resample_peer_vips.c), all on one thread pinned to one core, on the
# same file bytes, read into memory before timing (bench_decode_resample writes them).
#
# The sides take turns: each of ROUNDS rounds runs ours, then Pillow, then vips, one sample each
# (a sample is the mean processor time of a batch of calls lasting at least MIN_TIME seconds), so
# that a change in the machine's load touches all sides alike; a figure is the median over the
# rounds. A ratio is the peer's time over ours.
#
#   bench/decode_resample_vs_peers.sh   (BUILD_DIR=..., CPU=..., ROUNDS=..., MIN_TIME=...)
#
# libvips and Pillow are peers for this benchmark only: as root Debian's packages are installed when
# missing (libvips-tools brings vipsthumbnail, libvips-dev the header for the peer), otherwise the
# line to install them is printed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/release}
cpu=${CPU:-$(($(nproc) - 1))}
rounds=${ROUNDS:-7}
min_time=${MIN_TIME:-0.3}
python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

need=()
pkg-config --exists vips 2>/dev/null || need+=(libvips-dev)
command -v vipsthumbnail >/dev/null || need+=(libvips-tools)
"$python" -c 'import PIL' 2>/dev/null || need+=(python3-pil)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing: sudo apt-get install ${need[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null ||
    { apt-get update >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null; }
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_decode_resample >/dev/null
# shellcheck disable=SC2046 # the flags are meant to split into words
cc -O2 -o "$work/peer_vips" "$root/bench/decode_resample_peer_vips.c" $(pkg-config --cflags --libs vips)
export VIPS_CONCURRENCY=1 OMP_NUM_THREADS=1
pinned() { taskset -c "$cpu" "$@"; }

TOLVEK_DECODE_DUMP="$work" "$build/bench/bench_decode_resample" --benchmark_list_tests=true >/dev/null

for round in $(seq "$rounds"); do
  for kind in jpeg png; do
    pinned "$build/bench/bench_decode_resample" --benchmark_filter="BM_DecodeResample_${kind}(_whole)?\$" \
      --benchmark_min_time="$min_time" --benchmark_format=csv 2>/dev/null |
      awk -F, -v k="$kind" '/^"BM_/ { gsub(/"/, "", $1); sub(/BM_DecodeResample_/, "", $1); print $1, $4 }' >>"$work/times"
    pinned "$python" "$root/bench/decode_resample_peer_pillow.py" "$work/photo.$([ $kind = jpeg ] && echo jpg || echo png)" 512 512 1 "$min_time" |
      sed "s/^/$kind-/" >>"$work/times"
    pinned "$work/peer_vips" "$work/photo.$([ $kind = jpeg ] && echo jpg || echo png)" 512 512 1 "$min_time" |
      sed "s/^/$kind-/" >>"$work/times"
  done
  echo "round $round done" >&2
done

# Medians per side, then the ratios.
sort "$work/times" | awk '
  { times[$1] = times[$1] " " $2; n[$1]++ }
  END {
    for (k in times) {
      split(substr(times[k], 2), v, " "); m = n[k]
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      med[k] = m % 2 ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
    }
    printf "%-26s %10s\n", "side (ms of CPU, median)", "ms"
    for (k in med) printf "%-26s %10.2f\n", k, med[k]
    printf "\nratios (peer / ours):\n"
    printf "JPEG: Pillow %.2fx, vipsthumbnail %.2fx  (ours decoding whole: Pillow %.2fx)\n",
      med["jpeg-pillow"] / med["jpeg"], med["jpeg-vipsthumbnail"] / med["jpeg"], med["jpeg-pillow"] / med["jpeg_whole"]
    printf "PNG:  Pillow %.2fx, vipsthumbnail %.2fx\n", med["png-pillow"] / med["png"], med["png-vipsthumbnail"] / med["png"]
  }'
