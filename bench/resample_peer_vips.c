/* The libvips side of bench/resample_vs_vips.sh, on one thread.
 *
 *   resample_peer_vips DUMP W H TW TH REPETITIONS MIN_SECONDS
 *
 * reads DUMP/input-WxH.rgba and DUMP/plan-WxH-TWxTH.txt (written by bench_resample) and prints one
 * line per way of making the TWxTH crop: "NAME MEDIAN_MS". The first point-sampled output is
 * written to DUMP/vips-WxH-TWxTH.rgba so that the script can check it against ours.
 *
 * The source is a native vips image: the pixels are saved once in vips' own file format, tagged
 * sRGB as a decoded PNG is, and opened from that file, which vips maps and reads in place. Nothing
 * is decoded or converted while timing.
 *
 * Times are the process's processor time (all its threads), as Google Benchmark's CPU time on our
 * side, so that other programs sharing the core do not count.
 * A sample is the mean time of a batch of calls that together take at least MIN_SECONDS, the batch
 * grown as Google Benchmark grows its iterations; the median is over REPETITIONS samples, as our
 * side's median over its repetitions. Each call builds the operation and writes every output pixel
 * to a new buffer, as ResampleAndCrop makes a new image; the operation cache is off so that no call
 * is answered from an earlier one. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <vips/vips.h>

typedef struct {
  char path[4096]; /* of the native file */
  VipsImage *source; /* opened from it */
  int width, height; /* of the output */
  double factor;     /* output pixel (x, y) samples the source at (x_offset + x / factor, ...) */
  int x_offset, y_offset;
  int crop_width, crop_height; /* the source rectangle the output covers, for the filters */
} Job;

typedef VipsImage *(*Make)(const Job *job);

static void fail(const char *what) {
  fprintf(stderr, "resample_peer_vips: %s: %s\n", what, vips_error_buffer());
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

static void *read_all(const char *path, size_t expected) {
  FILE *f = fopen(path, "rb");
  if (!f) {
    fprintf(stderr, "resample_peer_vips: cannot open %s\n", path);
    exit(1);
  }
  void *bytes = malloc(expected);
  size_t got = bytes ? fread(bytes, 1, expected, f) : 0;
  fclose(f);
  if (got != expected) {
    fprintf(stderr, "resample_peer_vips: %s is not %zu bytes\n", path, expected);
    exit(1);
  }
  return bytes;
}

/* The raw pixels saved as a vips file beside them (its path in job), then opened from it. */
static VipsImage *native_source(Job *job, const char *dump, int w, int h) {
  char path[4096];
  snprintf(path, sizeof path, "%s/input-%dx%d.rgba", dump, w, h);
  const size_t bytes = (size_t)w * h * 4;
  void *pixels = read_all(path, bytes);
  VipsImage *wrapped = vips_image_new_from_memory(pixels, bytes, w, h, 4, VIPS_FORMAT_UCHAR);
  VipsImage *tagged = NULL;
  if (!wrapped || vips_copy(wrapped, &tagged, "interpretation", VIPS_INTERPRETATION_sRGB, NULL)) fail("wrap");
  snprintf(job->path, sizeof job->path, "%s/input-%dx%d.v", dump, w, h);
  if (vips_image_write_to_file(tagged, job->path, NULL)) fail("save");
  g_object_unref(tagged);
  g_object_unref(wrapped);
  free(pixels);
  VipsImage *native = vips_image_new_from_file(job->path, NULL);
  if (!native) fail("open");
  return native;
}

/* Point-sampled bilinear: the four neighbours of each output pixel's position, nothing else.
 * The matrix scales by the factor; odx moves the crop's corner to the output's origin, and oarea
 * asks for exactly the crop. "premultiplied" says there is nothing to premultiply: without it vips
 * multiplies every channel of an image with alpha by that alpha in float before sampling and divides
 * after, which ours does not: ours blends the four channels alike. */
static VipsImage *affine(const Job *job) {
  VipsInterpolate *bilinear = vips_interpolate_new("bilinear");
  VipsArrayInt *area = vips_array_int_newv(4, 0, 0, job->width, job->height);
  VipsImage *out = NULL;
  int err = vips_affine(job->source, &out, job->factor, 0.0, 0.0, job->factor, "interpolate", bilinear, "oarea", area,
                        "odx", -job->factor * job->x_offset, "ody", -job->factor * job->y_offset, "premultiplied",
                        TRUE, "extend", VIPS_EXTEND_COPY, NULL);
  vips_area_unref(VIPS_AREA(area));
  g_object_unref(bilinear);
  if (err) fail("affine");
  return out;
}

/* vips' own whole-image path to a cropped thumbnail, with its defaults: alpha premultiplied, a box
 * shrink for most of the factor, then lanczos3 for the rest, the centre kept. It is given the native
 * file, which it opens and reads in place: given an image already open (vips_thumbnail_image), it
 * takes 4-5x as long on this work. */
static VipsImage *thumbnail(const Job *job) {
  VipsImage *out = NULL;
  if (vips_thumbnail(job->path, &out, job->width, "height", job->height, "crop", VIPS_INTERESTING_CENTRE, NULL))
    fail("thumbnail");
  return out;
}

/* The covered source rectangle convolved down to the target in one step with a triangle filter
 * widened to the shrink, so every source pixel under it counts. */
static VipsImage *reduce_linear(const Job *job) {
  VipsImage *crop = NULL, *reduced = NULL, *out = NULL;
  if (vips_extract_area(job->source, &crop, job->x_offset, job->y_offset, job->crop_width, job->crop_height, NULL))
    fail("extract");
  if (vips_reduce(crop, &reduced, (double)job->crop_width / job->width, (double)job->crop_height / job->height,
                  "kernel", VIPS_KERNEL_LINEAR, NULL))
    fail("reduce");
  g_object_unref(crop);
  if (reduced->Xsize < job->width || reduced->Ysize < job->height) {
    fprintf(stderr, "resample_peer_vips: reduced to %dx%d, short of %dx%d\n", reduced->Xsize, reduced->Ysize,
            job->width, job->height);
    exit(1);
  }
  /* vips rounds the reduced size; a pixel over is cut off. */
  if (vips_extract_area(reduced, &out, 0, 0, job->width, job->height, NULL)) fail("extract");
  g_object_unref(reduced);
  return out;
}

static double call(const Job *job, Make make, void **keep, size_t *kept_size) {
  size_t size = 0;
  double start = cpu_s();
  VipsImage *out = make(job);
  void *pixels = vips_image_write_to_memory(out, &size);
  if (!pixels) fail("write");
  double took = cpu_s() - start;
  if (keep && !*keep) {
    *keep = pixels;
    *kept_size = size;
  } else {
    g_free(pixels);
  }
  g_object_unref(out);
  return took;
}

static double median_ms(const Job *job, Make make, int repetitions, double min_seconds, void **keep, size_t *kept_size) {
  call(job, make, keep, kept_size); /* warm-up */
  long batch = 1;
  for (;;) { /* grow the batch until it is long enough, as Google Benchmark does */
    double total = 0;
    for (long i = 0; i < batch; ++i) total += call(job, make, NULL, NULL);
    if (total >= min_seconds) break;
    long next = total > 0 ? (long)(batch * 1.4 * min_seconds / total) + 1 : batch * 10;
    batch = next > batch * 10 ? batch * 10 : next;
  }
  double *samples = malloc(sizeof(double) * repetitions);
  for (int r = 0; r < repetitions; ++r) {
    double total = 0;
    for (long i = 0; i < batch; ++i) total += call(job, make, NULL, NULL);
    samples[r] = total / batch;
  }
  qsort(samples, repetitions, sizeof(double), by_value);
  double m = repetitions % 2 ? samples[repetitions / 2] : (samples[repetitions / 2 - 1] + samples[repetitions / 2]) / 2;
  free(samples);
  return m * 1e3;
}

int main(int argc, char **argv) {
  if (VIPS_INIT(argv[0])) fail("init");
  if (argc != 8) {
    fprintf(stderr, "usage: %s DUMP W H TW TH REPETITIONS MIN_SECONDS\n", argv[0]);
    return 2;
  }
  vips_concurrency_set(1);
  vips_cache_set_max(0);
  const char *dump = argv[1];
  const int w = atoi(argv[2]), h = atoi(argv[3]), tw = atoi(argv[4]), th = atoi(argv[5]);
  const int repetitions = atoi(argv[6]);
  const double min_seconds = atof(argv[7]);

  char path[4096];
  snprintf(path, sizeof path, "%s/plan-%dx%d-%dx%d.txt", dump, w, h, tw, th);
  FILE *plan = fopen(path, "r");
  Job job = {0};
  float factor = 0;
  if (!plan || fscanf(plan, "%f %d %d", &factor, &job.x_offset, &job.y_offset) != 3) {
    fprintf(stderr, "resample_peer_vips: cannot read %s\n", path);
    return 1;
  }
  fclose(plan);
  job.factor = factor;
  job.width = tw;
  job.height = th;
  /* The same rectangle the float mapping covers, rounded to whole pixels and kept inside. */
  job.crop_width = (int)(tw / factor + 0.5f);
  job.crop_height = (int)(th / factor + 0.5f);
  if (job.crop_width > w - job.x_offset) job.crop_width = w - job.x_offset;
  if (job.crop_height > h - job.y_offset) job.crop_height = h - job.y_offset;
  job.source = native_source(&job, dump, w, h);

  void *sampled = NULL;
  size_t sampled_size = 0;
  setvbuf(stdout, NULL, _IOLBF, 0);
  printf("affine-bilinear %.4f\n", median_ms(&job, affine, repetitions, min_seconds, &sampled, &sampled_size));
  printf("thumbnail %.4f\n", median_ms(&job, thumbnail, repetitions, min_seconds, NULL, NULL));
  printf("reduce-linear %.4f\n", median_ms(&job, reduce_linear, repetitions, min_seconds, NULL, NULL));

  snprintf(path, sizeof path, "%s/vips-%dx%d-%dx%d.rgba", dump, w, h, tw, th);
  FILE *out = fopen(path, "wb");
  if (!out || fwrite(sampled, 1, sampled_size, out) != sampled_size || fclose(out)) {
    fprintf(stderr, "resample_peer_vips: cannot write %s\n", path);
    return 1;
  }
  g_free(sampled);
  g_object_unref(job.source);
  vips_shutdown();
  return 0;
}
