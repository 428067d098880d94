/*
 * Turns the catalogue's JSON list and its SVG files into pictures ready to show, and draws icons
 * and panel shapes from single SVG files. Loading has three stages: the entries are read and
 * checked, worker threads fetch each picture's pixels from the cache folders or rasterise them,
 * and the calling thread wraps the results in catalogue order. A bad entry or picture is logged
 * and dropped, and the others still load.
 */
#include "game/picture_catalogue.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "game/art_paths.h"
#include "game/picture_cache.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/image/svg_raster.h"

namespace colouring {
namespace {

namespace fs = std::filesystem;
using platform::Json;

// Pixel memory grows with the square of the size: at 4096, one image of four bytes a pixel takes
// 64 MiB, and a picture has at least an avatar and a sketch.
constexpr int kMaxPictureSize = 4096;

std::optional<pic_type> kind_named(const std::string& name) {
  if (name == "pour") return pic_type::pour;
  if (name == "paint") return pic_type::paint;
  return std::nullopt;
}

}  // namespace

std::optional<CatalogueEntry> read_catalogue_entry(const Json& value, std::string& why) {
  const Json* file = platform::member(value, "file");
  const Json* title = platform::member(value, "title");
  const Json* kind = platform::member(value, "kind");
  const Json* regions = platform::member(value, "regions");
  if (!file || !file->is_string() || !title || !title->is_string() || !kind ||
      !kind->is_string() || !regions || !regions->is_number_integer()) {
    why = "needs \"file\", \"title\", \"kind\" and a whole \"regions\"";
    return std::nullopt;
  }
  CatalogueEntry entry{file->get<std::string>(), title->get<std::string>(), pic_type::pour,
                       regions->get<int>()};
  const auto parsed_kind = kind_named(kind->get<std::string>());
  if (!parsed_kind) {
    why = "kind \"" + kind->get<std::string>() + "\" is neither \"pour\" nor \"paint\"";
    return std::nullopt;
  }
  entry.kind = *parsed_kind;
  // filename() drops any folder part, so "sub/a.svg" differs from its own filename and is refused.
  // ".." is its own filename and needs a separate test.
  if (entry.file.empty() || fs::path(entry.file).filename() != fs::path(entry.file) ||
      entry.file == "..") {
    why = "file \"" + entry.file + "\" is not a file name of the pictures folder";
    return std::nullopt;
  }
  if (entry.regions < 0 || (entry.kind == pic_type::pour && entry.regions == 0) ||
      (entry.kind == pic_type::paint && entry.regions != 0)) {
    why = "a pour picture needs regions and a paint picture has none";
    return std::nullopt;
  }
  return entry;
}

std::vector<CatalogueEntry> read_catalogue(const fs::path& file) {
  const auto bytes = read_art_file(file);
  if (!bytes) return {};
  const auto json = platform::parse_json(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!json || !json->is_array()) {
    platform::log_line("picture catalogue: " + file.string() + " is not a JSON list");
    return {};
  }
  std::vector<CatalogueEntry> entries;
  for (std::size_t i = 0; i < json->size(); ++i) {
    std::string why;
    if (auto entry = read_catalogue_entry((*json)[i], why))
      entries.push_back(std::move(*entry));
    else
      platform::log_line("picture catalogue: entry " + std::to_string(i) + " skipped: " + why);
  }
  return entries;
}

// The raster is taken by value so that its images can be moved out into pictures.
PictureArt picture_art(const CatalogueEntry& entry, platform::PictureRef thumbnail, PictureRaster raster) {
  PictureArt art{entry.title, entry.kind, std::move(thumbnail),
                 platform::make_picture(std::move(raster.avatar)),
                 platform::make_picture(std::move(raster.sketch)), {}};
  for (auto& region : raster.regions) {
    const platform::Rect rect{float(region.rect.x), float(region.rect.y), float(region.rect.w),
                              float(region.rect.h)};
    art.regions.push_back({platform::make_picture(std::move(region.image)), rect});
  }
  return art;
}

namespace {

// When units_to_pixels is given, it receives the pixels per SVG unit along the width: a document
// 24 units wide drawn at 96 gives 4. Without a usable width it becomes 1, and on failure it is
// left untouched.
std::shared_ptr<platform::Image> render_file(const fs::path& svg_file, int size,
                                             float* units_to_pixels) {
  const auto bytes = read_art_file(svg_file);
  const auto document = bytes ? platform::SvgDocument::parse(*bytes) : std::nullopt;
  auto image = document ? document->render(size, size) : nullptr;
  if (!image) {
    platform::log_line("cannot draw " + svg_file.string());
    return nullptr;
  }
  if (units_to_pixels) {
    const auto units = document->size();
    *units_to_pixels = units && units->x > 0 ? float(size) / units->x : 1.0f;
  }
  return image;
}

}  // namespace

bool usable_picture_size(int size) {
  if (size >= 1 && size <= kMaxPictureSize) return true;
  platform::log_line("picture catalogue: cannot render pictures at size " + std::to_string(size));
  return false;
}

std::vector<PictureArt> load_picture_catalogue(const fs::path& assets_dir, const PictureFolders& folders,
                                               int size, int thumbnail_size) {
  if (!usable_picture_size(size) || !usable_picture_size(thumbnail_size)) return {};
  const fs::path folder = assets_dir / "pictures";
  const std::vector<CatalogueEntry> entries = read_catalogue(folder / "catalogue.json");
  // One slot per entry, made before the threads start. Each load writes only the slot of its own
  // index, so the slots need no lock, but the vector must not be resized while workers run.
  std::vector<std::optional<BakedPicture>> rasters(entries.size());
  auto load = [&](std::size_t i) {
    const auto svg = read_art_file(folder / entries[i].file);
    // The slot stays empty, and the last loop logs the entry as skipped.
    if (!svg) return;
    const std::string key = picture_key(*svg);
    auto thumbnail = find_thumbnail_entry(folders, key, thumbnail_size);
    // The full-size entry is looked up only after the thumbnail was found. If either is missing,
    // both are drawn and stored again.
    auto full = thumbnail ? find_full_entry(folders, key, size, entries[i].regions) : std::nullopt;
    if (full)
      rasters[i] = BakedPicture{std::move(*full), std::move(thumbnail)};
    else
      rasters[i] = bake_picture(folders.own, *svg, size, thumbnail_size, entries[i].regions, entries[i].file);
  };
  // Pictures are independent (own SVG handle, own cache entry): render or decode them on all
  // cores, those with the most regions first as they take longest, and hand them back in
  // catalogue order once every one is done.
  std::vector<std::size_t> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices, not entries, so that the slots keep catalogue order: region counts 5, 40 and 12
  // give the order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return entries[a].regions > entries[b].regions; });
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    // The atomic increment hands out each position once, so a slow picture holds up only the
    // worker that took it.
    for (std::size_t k; (k = next++) < order.size();) load(order[k]);
  };
  // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1. The
  // calling thread works too, so the pool gets one thread fewer: 3 pictures on 8 cores give 3
  // threads, 2 of them in the pool.
  const std::size_t threads = std::min<std::size_t>(entries.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::jthread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  // The slots are read below without a lock, which is sound only once the workers have finished.
  pool.clear();  // joins

  std::vector<PictureArt> pictures;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!rasters[i]) {
      platform::log_line("picture catalogue: " + entries[i].file + " skipped");
      continue;
    }
    pictures.push_back(picture_art(entries[i], platform::make_picture(std::move(rasters[i]->thumbnail)),
                                  std::move(rasters[i]->full)));
  }
  return pictures;
}

platform::PictureRef load_icon(const fs::path& svg_file, int size) {
  auto image = render_file(svg_file, size, nullptr);
  return image ? platform::make_picture(std::move(image)) : nullptr;
}

platform::PictureRef load_ui_shape(const fs::path& svg_file, int size, float border_units) {
  float scale = 1.0f;
  auto image = render_file(svg_file, size, &scale);
  if (!image) return nullptr;
  // A separate copy of the picture, so that its border can be set before it is handed out.
  auto picture = std::make_shared<platform::Picture>(*platform::make_picture(std::move(image)));
  // The border has to grow with the drawing: 6 units at 4 pixels per unit make 24 pixels.
  const float border = border_units * scale;
  picture->border = {border, border, border, border};
  return picture;
}

}  // namespace colouring
