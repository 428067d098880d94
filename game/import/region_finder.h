#pragma once
// The areas between a picture's lines become its regions. Gaps in the lines up to about 1% of
// the picture wide are closed first, so a pencil line with a break still encloses its area;
// everything joined to the picture's edge is one region, the outside; a region too small for a
// tap is merged into the neighbour it shares the longest border with; the line pixels are shared
// out to the nearest region, so the regions cover the whole picture and meet under the lines.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/import/mask.h"

namespace colouring::import {

struct RegionMap {
  int size = 0;
  int count = 0;
  std::vector<std::uint16_t> label;  // size * size, the region of every pixel, 0 .. count - 1
};

// Nothing when the lines enclose no area apart from the outside.
std::optional<RegionMap> find_regions(const Mask& lines, int max_regions);

// The widest gap closed and the smallest area kept, at a picture size.
int gap_radius(int size);
std::size_t smallest_region(int size);

}  // namespace colouring::import
