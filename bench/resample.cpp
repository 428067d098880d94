// ResampleAndCrop on the sizes a caller asks of it: a 4000x3000 photo to 512x512 and to a 100x130
// avatar, and a 1024x1024 image to a 192x192 thumbnail.
//
// With TOLVEK_RESAMPLE_DUMP naming a folder, each source, its mapping and our output are written
// there before the benchmarks run, so that bench/resample_vs_vips.sh can give the peers the very
// same pixels and check that they compute the same output:
//   input-WxH.rgba              the source, RGBA8, in memory order (row 0 first)
//   plan-WxH-TWxTH.txt          "factor x_offset y_offset": output (x, y) samples the source at
//                               (x_offset + x / factor, y_offset + y / factor)
//   ours-WxH-TWxTH.rgba         what ResampleAndCrop made of it
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "bench/photo_like.h"
#include "framework/net/resample.h"
#include "platform/image/image.h"

namespace {

struct Case {
  int source_width, source_height;
  int width, height;
};
constexpr Case kCases[] = {{4000, 3000, 512, 512}, {4000, 3000, 100, 130}, {1024, 1024, 192, 192}};

std::string size_name(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// One source per size, shared by the cases that start from it.
const platform::Image& source_of(int w, int h) {
  static std::map<std::pair<int, int>, std::shared_ptr<platform::Image>> sources;
  auto& image = sources[{w, h}];
  if (!image) image = benchsupport::photo_like(w, h);
  return *image;
}

// A failed dump must not pass for a comparison: the script checks these files, so stop here.
void dump(const char* folder) {
  std::set<std::string> written;  // each source once: it is 48 MB for a photo
  for (const Case& c : kCases) {
    const platform::Image& source = source_of(c.source_width, c.source_height);
    const std::string from = size_name(c.source_width, c.source_height);
    const std::string name = from + "-" + size_name(c.width, c.height);
    const tolvek::ResampleCrop plan =
        tolvek::plan_resample_and_crop(c.source_width, c.source_height, c.width, c.height);
    const auto out = tolvek::ResampleAndCrop(source, c.width, c.height);
    std::ofstream text(std::string(folder) + "/plan-" + name + ".txt");
    char line[96];
    std::snprintf(line, sizeof line, "%.9g %d %d\n", double(plan.factor), plan.x_offset, plan.y_offset);
    text << line;
    const bool source_ok =
        !written.insert(from).second || benchsupport::write_pixels(std::string(folder) + "/input-" + from + ".rgba", source);
    if (!out || !text || !source_ok ||
        !benchsupport::write_pixels(std::string(folder) + "/ours-" + name + ".rgba", *out)) {
      std::fprintf(stderr, "cannot write the resample dump to %s\n", folder);
      std::exit(1);
    }
  }
}

void register_benchmarks() {
  if (const char* folder = std::getenv("TOLVEK_RESAMPLE_DUMP"); folder && *folder) dump(folder);
  for (const Case& c : kCases) {
    const std::string name =
        "BM_ResampleAndCrop/" + size_name(c.source_width, c.source_height) + "/" + size_name(c.width, c.height);
    benchmark::RegisterBenchmark(name.c_str(), [c](benchmark::State& state) {
      const platform::Image& source = source_of(c.source_width, c.source_height);
      for (auto _ : state) {
        auto out = tolvek::ResampleAndCrop(source, c.width, c.height);
        benchmark::DoNotOptimize(out.get());
      }
      state.SetItemsProcessed(state.iterations() * c.width * c.height);
    })->Unit(benchmark::kMillisecond);
  }
}
const bool registered = (register_benchmarks(), true);

}  // namespace
