// Decode and resample, as a caller that shows a photo file in a square pays for it: a 4000x3000
// JPEG (quality 90, 4:2:0) and the same picture as a PNG, read from bytes in memory, to a 512x512
// crop that covers it. "jpeg" decodes as the app does, scaled in libjpeg's DCT to the smallest
// size that still covers 512x512 (1/4 here), then ResampleAndCrop; "jpeg_whole" decodes it whole
// first, for comparison; "png" decodes whole (PNG has no scaled decode), then resamples.
//
// TOLVEK_DECODE_DUMP names the folder the two files are written to (photo.jpg, photo.png) before
// the benchmarks run, so that bench/decode_resample_vs_peers.sh hands the peers the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>  // before jpeglib.h, which needs FILE
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "bench/photo_like.h"
#include "framework/net/resample.h"
#include "platform/image/jpeg_codec.h"
#include "platform/image/png_codec.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kWidth = 4000, kHeight = 3000, kTarget = 512;

Bytes encode_jpeg(const platform::Image& image) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr error{};
  cinfo.err = jpeg_std_error(&error);  // exits on error: a benchmark has nothing to recover
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(image.width());
  cinfo.image_height = JDIMENSION(image.height());
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  for (int row = image.height() - 1; row >= 0; --row) {  // the image's top row is its last
    JSAMPROW line = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(image.pixels() + std::size_t(row) * image.width()));
    jpeg_write_scanlines(&cinfo, &line, 1);
  }
  jpeg_finish_compress(&cinfo);
  Bytes bytes(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return bytes;
}

struct Files {
  Bytes jpeg, png;
};

const Files& files() {
  static const Files made = [] {
    const auto photo = benchsupport::photo_like(kWidth, kHeight);
    Files f{encode_jpeg(*photo), platform::encode_png(*photo)};
    if (const char* folder = std::getenv("TOLVEK_DECODE_DUMP"); folder && *folder) {
      for (auto [name, bytes] : {std::pair{"/photo.jpg", &f.jpeg}, std::pair{"/photo.png", &f.png}}) {
        std::ofstream out(std::string(folder) + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        if (!out) {
          std::fprintf(stderr, "cannot write %s%s\n", folder, name);
          std::exit(1);
        }
      }
    }
    return f;
  }();
  return made;
}

void run(benchmark::State& state, const Bytes& file, int cover) {
  for (auto _ : state) {
    const auto decoded = platform::decode_image_covering(file, cover, cover);
    auto out = decoded ? tolvek::ResampleAndCrop(*decoded, kTarget, kTarget) : nullptr;
    if (!out) {
      state.SkipWithError("decode or resample failed");
      return;
    }
    benchmark::DoNotOptimize(out.get());
  }
}

void BM_DecodeResample_jpeg(benchmark::State& state) { run(state, files().jpeg, kTarget); }
void BM_DecodeResample_jpeg_whole(benchmark::State& state) { run(state, files().jpeg, 0); }
void BM_DecodeResample_png(benchmark::State& state) { run(state, files().png, kTarget); }
// Where the time goes: the scaled decode alone.
void BM_DecodeOnly_jpeg(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::decode_image_covering(files().jpeg, kTarget, kTarget).get());
  state.counters["file_MB"] = double(files().jpeg.size()) / (1 << 20);
}
BENCHMARK(BM_DecodeOnly_jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeResample_jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeResample_jpeg_whole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeResample_png)->Unit(benchmark::kMillisecond);

// The files exist before any benchmark (or --benchmark_list_tests) runs.
const bool made_at_start = (files(), true);

}  // namespace
