// Pictures brought in: the faithfulness table over the game's own SVGs, and what a player waits
// for: a 2048x2048 line drawing (PNG) and a 12-megapixel photo (JPEG), each from its file's bytes
// to a picture ready to colour (checked, decoded, lines, regions, thumbnail, written into the data
// folder). The import runs on one thread; pin it to one core to read the figures as one core's:
//
//   taskset -c 2 build/release/bench/bench_import
//
// The photo's peak memory above the process's resting size is the counter "peak_MiB"; it is the
// process's own peak, so read it from a run of that benchmark alone:
//
//   build/release/bench/bench_import --benchmark_filter=Photo
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "bench/scratch_folder.h"
#include "game/art_paths.h"
#include "game/import/faithfulness.h"
#include "game/import/line_art.h"
#include "game/import/own_pictures.h"
#include "game/import/picture_builder.h"
#include "game/picture_catalogue.h"
#include "platform/image/png_codec.h"
#include "platform/image/svg_raster.h"

namespace {

using namespace colouring;
using namespace colouring::import;
using platform::Image;
using platform::Rgba32;

constexpr int kThumb = 180;

// What the player waits for, from the file's bytes.
void import_bytes(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& data) {
  auto source = source_from_bytes(bytes, kPicturePixels);
  auto& checked = std::get<ImportSource>(source);
  auto built = build_picture(checked, kDefaultDetail, kThumb);
  auto stored = store_own_picture(data, bytes, "bench", std::get<BuiltPicture>(built));
  if (!stored || !remove_own_picture(*stored)) std::abort();
}

std::vector<std::uint8_t> drawing_png(int size) {
  const auto svg = read_art_file(assets_dir() / "pictures" / "owl.svg");
  auto lines = platform::render_svg(*svg, size, size, "lines");
  Rgba32* p = lines->mutable_pixels();
  for (std::size_t i = 0; i < std::size_t(size) * std::size_t(size); ++i) {
    const unsigned a = p[i].a;
    auto over = [a](std::uint8_t c) { return std::uint8_t((c * a + 255 * (255 - a) + 127) / 255); };
    p[i] = {over(p[i].r), over(p[i].g), over(p[i].b), 255};
  }
  return platform::encode_png(*lines);
}

// A scene of soft-edged shapes on a graded sky and noise, as busy as a snapshot.
std::vector<std::uint8_t> photo_jpeg(int w, int h) {
  std::vector<std::uint8_t> rgb(std::size_t(w) * std::size_t(h) * 3);
  std::uint32_t seed = 7;
  struct Blob {
    float x, y, r;
    std::uint8_t c[3];
  };
  std::vector<Blob> blobs;
  for (int i = 0; i < 40; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float x = float(seed % unsigned(w));
    seed = seed * 1664525u + 1013904223u;
    const float y = float(seed % unsigned(h));
    seed = seed * 1664525u + 1013904223u;
    blobs.push_back({x, y, float(100 + seed % 600u), {std::uint8_t(seed), std::uint8_t(seed >> 8), std::uint8_t(seed >> 16)}});
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = &rgb[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3];
      px[0] = std::uint8_t(120 + 100 * y / h);
      px[1] = std::uint8_t(150 + 60 * y / h);
      px[2] = 230;
      for (const Blob& b : blobs) {
        const float d = std::hypot(x - b.x, y - b.y);
        if (d < b.r) std::copy_n(b.c, 3, px);
      }
      seed = seed * 1664525u + 1013904223u;
      const int noise = int(seed >> 28) - 8;
      for (int c = 0; c < 3; ++c) px[c] = std::uint8_t(std::clamp(px[c] + noise, 0, 255));
    }
  }
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  jpeg_mem_dest(&cinfo, &out, &out_size);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[std::size_t(cinfo.next_scanline) * std::size_t(w) * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<std::uint8_t> bytes(out, out + out_size);
  jpeg_destroy_compress(&cinfo);
  std::free(out);
  return bytes;
}

double resident_mib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peak_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

void BM_LineDrawing2048(benchmark::State& state) {
  const auto png = drawing_png(2048);
  benchsupport::ScratchFolder data;
  for (auto _ : state) import_bytes(png, data.path());
  state.counters["file_MiB"] = double(png.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LineDrawing2048)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Photo12MP(benchmark::State& state) {
  const auto jpeg = photo_jpeg(4000, 3000);
  benchsupport::ScratchFolder data;
  const double resting = resident_mib();
  for (auto _ : state) import_bytes(jpeg, data.path());
  state.counters["peak_MiB"] = peak_mib() - resting;
}
BENCHMARK(BM_Photo12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The table, once: every shipped SVG's line layer at 1024x1024 through the import.
void BM_Faithfulness(benchmark::State& state) {
  for (auto _ : state) {
    const auto pictures = assets_dir() / "pictures";
    std::printf("%-16s %5s %8s %8s %6s %9s %9s %9s\n", "picture", "kind", "authored", "found", "IoU.9",
                "areas", "IoU.9", "foreign");
    int authored = 0, matched = 0, areas = 0, matched_areas = 0;
    for (const CatalogueEntry& entry : read_catalogue(pictures / "catalogue.json")) {
      const auto svg = read_art_file(pictures / entry.file);
      const auto r = svg ? measure_faithfulness(*svg, kPicturePixels) : std::nullopt;
      if (!r) continue;
      const bool pour = entry.kind == pic_type::pour;
      std::printf("%-16s %5s %8d %8d %6d %9d %9d %9s\n", entry.file.c_str(), pour ? "pour" : "paint", r->authored,
                  r->found, r->matched, r->parts, r->matched_parts,
                  pour ? std::to_string(r->foreign).c_str() : "n/a");
      if (!pour) continue;
      authored += r->authored;
      matched += r->matched;
      areas += r->parts;
      matched_areas += r->matched_parts;
    }
    std::printf("all pour pictures: %d of %d regions (%.1f%%), %d of %d areas (%.1f%%)\n", matched, authored,
                100.0 * matched / authored, matched_areas, areas, 100.0 * matched_areas / areas);
  }
}
BENCHMARK(BM_Faithfulness)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
