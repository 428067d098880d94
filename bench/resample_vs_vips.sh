#!/usr/bin/env bash
# ResampleAndCrop beside libvips, on the same 4000x3000 input (written once as PNG with alpha and
# as JPEG), to 512x512 and to 100x130, both scaling to cover and cropping the centre:
#   resample          an image already decoded in memory (ours: BM_FileResample; vips:
#                     vips_thumbnail_image on a memory copy, operation cache off)
#   decode+resample   from the file's bytes (ours: decode_image then ResampleAndCrop; vips:
#                     vips_thumbnail on the file, which may shrink a JPEG while decoding it)
# Ours runs on one thread; vips is measured on one thread and on its default thread count.
# Figures are medians in milliseconds.
#
#   bench/resample_vs_vips.sh              (BUILD_DIR=... to build elsewhere, RUNS=... vips runs)
#
# libvips is a peer for this benchmark only: as root its development package is installed when
# missing, otherwise the line to install it is printed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench-vips}
runs=${RUNS:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ensure_vips() {
  pkg-config --exists vips 2>/dev/null && return
  if [ "$(id -u)" -ne 0 ]; then
    echo "libvips is missing: sudo apt-get install libvips-dev" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends libvips-dev ||
    { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends libvips-dev; }
}

# The vips side: "make PNG JPG" writes the input; "time FILE W H RUNS THREADS" prints
# "resample MS" and "decode+resample MS".
write_vips_helper() {
  cat >"$work/vips_bench.c" <<'EOF'
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <vips/vips.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int by_value(const void *a, const void *b) {
  double x = *(const double *)a, y = *(const double *)b;
  return (x > y) - (x < y);
}

static void fail(const char *what) {
  fprintf(stderr, "%s: %s\n", what, vips_error_buffer());
  exit(1);
}

/* Runs one thumbnail, forcing every output pixel; returns its time. */
static double one_run(VipsImage *memory, const char *file, int w, int h) {
  VipsImage *out = NULL;
  size_t size;
  double start = now_ms();
  int err = memory ? vips_thumbnail_image(memory, &out, w, "height", h, "crop", VIPS_INTERESTING_CENTRE, NULL)
                   : vips_thumbnail(file, &out, w, "height", h, "crop", VIPS_INTERESTING_CENTRE, NULL);
  if (err) fail("thumbnail");
  void *pixels = vips_image_write_to_memory(out, &size);
  if (!pixels) fail("write");
  double took = now_ms() - start;
  g_free(pixels);
  g_object_unref(out);
  return took;
}

static double median(VipsImage *memory, const char *file, int w, int h, int runs) {
  double *t = malloc(sizeof(double) * runs);
  one_run(memory, file, w, h); /* warm-up */
  for (int i = 0; i < runs; ++i) t[i] = one_run(memory, file, w, h);
  qsort(t, runs, sizeof(double), by_value);
  double m = t[runs / 2];
  free(t);
  return m;
}

/* The same smooth gradients with a little noise as bench/resample.cpp, rows top first. */
static void make_input(const char *png, const char *jpg) {
  const int w = 4000, h = 3000;
  unsigned char *p = malloc((size_t)w * h * 4);
  unsigned seed = 12345;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      int noise = (int)(seed >> 28) - 8;
      unsigned char *q = p + ((size_t)(h - 1 - y) * w + x) * 4;
      q[0] = (unsigned char)(x * 255 / w + noise);
      q[1] = (unsigned char)(y * 255 / h - noise);
      q[2] = (unsigned char)((x + y) * 127 / (w + h) + noise);
      q[3] = 255;
    }
  }
  VipsImage *rgba = vips_image_new_from_memory(p, (size_t)w * h * 4, w, h, 4, VIPS_FORMAT_UCHAR);
  VipsImage *rgb = NULL;
  if (!rgba || vips_pngsave(rgba, png, "compression", 1, NULL)) fail("png");
  if (vips_extract_band(rgba, &rgb, 0, "n", 3, NULL) || vips_jpegsave(rgb, jpg, "Q", 90, NULL)) fail("jpeg");
  g_object_unref(rgb);
  g_object_unref(rgba);
  free(p);
}

int main(int argc, char **argv) {
  if (VIPS_INIT(argv[0])) fail("init");
  vips_cache_set_max(0); /* every run does the work */
  if (argc == 4 && !strcmp(argv[1], "make")) {
    make_input(argv[2], argv[3]);
    return 0;
  }
  if (argc != 7 || strcmp(argv[1], "time")) {
    fprintf(stderr, "usage: %s make PNG JPG | time FILE W H RUNS THREADS\n", argv[0]);
    return 2;
  }
  const char *file = argv[2];
  int w = atoi(argv[3]), h = atoi(argv[4]), runs = atoi(argv[5]), threads = atoi(argv[6]);
  if (threads > 0) vips_concurrency_set(threads);
  VipsImage *loaded = vips_image_new_from_file(file, "access", VIPS_ACCESS_RANDOM, NULL);
  VipsImage *memory = loaded ? vips_image_copy_memory(loaded) : NULL;
  if (!memory) fail("load");
  printf("resample %.3f\n", median(memory, NULL, w, h, runs));
  printf("decode+resample %.3f\n", median(NULL, file, w, h, runs));
  g_object_unref(memory);
  g_object_unref(loaded);
  return 0;
}
EOF
  cc -O2 -o "$work/vips_bench" "$work/vips_bench.c" $(pkg-config --cflags --libs vips)
}

ensure_vips
write_vips_helper
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_resample >/dev/null
"$work/vips_bench" make "$work/input.png" "$work/input.jpg"

threads=$(nproc)
printf '%-5s %-8s %-16s %10s %14s %14s\n' input size step ours "vips 1 thread" "vips $threads threads"
for ext in png jpg; do
  file="$work/input.$ext"
  ours=$(TOLVEK_RESAMPLE_INPUT="$file" "$build/bench/bench_resample" --benchmark_filter='BM_File' \
    --benchmark_format=csv 2>/dev/null | awk -F, '/BM_File/ { gsub(/"/, "", $1); print $1, $3 }')
  for size in 512x512 100x130; do
    w=${size%x*} h=${size#*x}
    vips1=$("$work/vips_bench" time "$file" "$w" "$h" "$runs" 1)
    vipsn=$("$work/vips_bench" time "$file" "$w" "$h" "$runs" "$threads")
    for step in resample decode+resample; do
      case $step in
        resample) name=BM_FileResample/$size ;;
        *) name=BM_FileDecodeAndResample/$size ;;
      esac
      printf '%-5s %-8s %-16s %10s %14s %14s\n' "$ext" "$size" "$step" \
        "$(awk -v n="$name" '$1 == n { print $2 }' <<<"$ours")" \
        "$(awk -v s="$step" '$1 == s { print $2 }' <<<"$vips1")" \
        "$(awk -v s="$step" '$1 == s { print $2 }' <<<"$vipsn")"
    done
  done
done
