/* The libvips side of bench/decode_resample_vs_peers.sh, on one thread.
 *
 *   decode_resample_peer_vips FILE TW TH REPETITIONS MIN_SECONDS
 *
 * prints "vipsthumbnail MEDIAN_MS": what the vipsthumbnail tool does for "-s TWxTH -c", called as
 * the library function it runs (vips_thumbnail_buffer, on the file's bytes read before timing:
 * shrink-on-load for a JPEG, then vips' own resize, the centre kept), its output written to a new
 * buffer so that every pixel is made. The tool itself would add its start-up and the writing of
 * an output file, which ours does not do. Times are the process's processor time; a sample is the
 * mean of a batch that takes at least MIN_SECONDS, the median over REPETITIONS samples. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <vips/vips.h>

static void fail(const char *what) {
  fprintf(stderr, "decode_resample_peer_vips: %s: %s\n", what, vips_error_buffer());
  exit(1);
}

static double cpu_s(void) {
  struct timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int by_value(const void *a, const void *b) {
  double x = *(const double *)a, y = *(const double *)b;
  return (x > y) - (x < y);
}

static void *data;
static size_t data_size;
static int tw, th;

static double call(void) {
  double start = cpu_s();
  VipsImage *out = NULL;
  if (vips_thumbnail_buffer(data, data_size, &out, tw, "height", th, "crop", VIPS_INTERESTING_CENTRE, NULL))
    fail("thumbnail");
  size_t size = 0;
  void *pixels = vips_image_write_to_memory(out, &size);
  if (!pixels) fail("write");
  double took = cpu_s() - start;
  g_free(pixels);
  g_object_unref(out);
  return took;
}

int main(int argc, char **argv) {
  if (VIPS_INIT(argv[0])) fail("init");
  if (argc != 6) {
    fprintf(stderr, "usage: %s FILE TW TH REPETITIONS MIN_SECONDS\n", argv[0]);
    return 2;
  }
  vips_concurrency_set(1);
  vips_cache_set_max(0);
  tw = atoi(argv[2]);
  th = atoi(argv[3]);
  const int repetitions = atoi(argv[4]);
  const double min_seconds = atof(argv[5]);
  gsize length = 0;
  gchar *contents = NULL;
  if (!g_file_get_contents(argv[1], &contents, &length, NULL)) fail("read");
  data = contents;
  data_size = length;
  call(); /* warm-up */
  long batch = 1;
  for (;;) {
    double total = 0;
    for (long i = 0; i < batch; ++i) total += call();
    if (total >= min_seconds) break;
    long next = total > 0 ? (long)(batch * 1.4 * min_seconds / total) + 1 : batch * 10;
    batch = next > batch * 10 ? batch * 10 : next;
  }
  double *samples = malloc(sizeof(double) * repetitions);
  for (int r = 0; r < repetitions; ++r) {
    double total = 0;
    for (long i = 0; i < batch; ++i) total += call();
    samples[r] = total / batch;
  }
  qsort(samples, repetitions, sizeof(double), by_value);
  double m = repetitions % 2 ? samples[repetitions / 2] : (samples[repetitions / 2 - 1] + samples[repetitions / 2]) / 2;
  printf("vipsthumbnail %.4f\n", m * 1e3);
  g_free(contents);
  free(samples);
  return 0;
}
