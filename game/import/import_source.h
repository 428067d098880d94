#pragma once
// A picture brought in from outside, made ready for line finding: the file checked against the
// import's limits and decoded (PNG, JPEG, or a checked SVG drawn by librsvg), laid over white and
// fitted into the game's square picture size, and told apart as a line drawing (mostly light with
// dark strokes) or a photo or colour image.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <variant>

#include "game/import/import_limits.h"
#include "platform/image/image.h"

namespace colouring::import {

struct ImportSource {
  std::shared_ptr<platform::Image> image;  // size x size, opaque
  bool line_drawing = false;
  platform::IntRect content;  // where the picture lies in the square; white round it
};

using SourceResult = std::variant<ImportSource, ImportFailure>;

// From a file's bytes; the format is found from the bytes themselves.
SourceResult source_from_bytes(std::span<const std::uint8_t> bytes, int size);
// From a file on disk (read only up to the limits).
SourceResult source_from_file(const std::filesystem::path& file, int size);
// From an image the game already holds (a camera photo).
ImportSource source_from_image(const platform::Image& image, int size);

// The image averaged (or, when it is smaller, repeated) onto width x height pixels.
std::shared_ptr<platform::Image> resample_area(const platform::Image& image, int width, int height);

}  // namespace colouring::import
