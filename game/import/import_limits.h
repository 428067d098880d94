#pragma once
// What a picture brought in from outside may be, and why one is refused. The limits are said to
// the player when a file is over them.
#include <cstdint>

namespace colouring::import {

inline constexpr std::uint64_t kMaxImportBytes = std::uint64_t(64) << 20;  // a PNG or JPEG file
inline constexpr std::uint64_t kMaxSvgBytes = std::uint64_t(4) << 20;
inline constexpr std::uint64_t kMaxImportPixels = 50'000'000;  // width x height of a PNG or JPEG
inline constexpr int kMaxImportSide = 16384;
// A picture cut into more regions than this (a busy photo) has its smallest ones merged.
inline constexpr int kMaxImportRegions = 250;

enum class ImportFailure {
  unreadable,         // the file cannot be read
  not_an_image,       // neither PNG, JPEG nor SVG, or damaged
  too_many_bytes,     // over kMaxImportBytes (kMaxSvgBytes for an SVG)
  too_many_pixels,    // over kMaxImportPixels or kMaxImportSide
  unsafe_svg,         // external references, scripts, entities, or absurd sizes
  no_closed_region,   // the lines enclose nothing
  cannot_store,       // the data folder refused the picture
};

}  // namespace colouring::import
