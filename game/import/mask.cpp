#include "game/import/mask.h"

#include <algorithm>
#include <numeric>

namespace colouring::import {
namespace {

// One pass along rows (or columns) of a sliding square: a pixel is set when the count of set
// pixels within `radius` of it along the line reaches `need` (1 for dilation, the whole window for
// erosion). Pixels beyond the line's ends count as `outside`.
void slide(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, int size, int radius,
           bool along_rows, bool erosion) {
  const std::size_t step = along_rows ? 1 : std::size_t(size);
  const std::size_t line_step = along_rows ? std::size_t(size) : 1;
  const int window = 2 * radius + 1;
  for (int line = 0; line < size; ++line) {
    const std::size_t base = std::size_t(line) * line_step;
    auto value = [&](int i) -> int {
      if (i < 0 || i >= size) return erosion ? 1 : 0;
      return in[base + std::size_t(i) * step];
    };
    int sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += value(i);
    for (int i = 0; i < size; ++i) {
      out[base + std::size_t(i) * step] = erosion ? std::uint8_t(sum == window) : std::uint8_t(sum > 0);
      sum += value(i + radius + 1) - value(i - radius);
    }
  }
}

Mask morph(const Mask& mask, int radius, bool erosion) {
  if (radius <= 0 || mask.size == 0) return mask;
  Mask across(mask.size), out(mask.size);
  slide(mask.bits, across.bits, mask.size, radius, true, erosion);
  slide(across.bits, out.bits, mask.size, radius, false, erosion);
  return out;
}

}  // namespace

std::size_t Mask::count() const { return std::size_t(std::count(bits.begin(), bits.end(), std::uint8_t(1))); }

Mask dilate(const Mask& mask, int radius) { return morph(mask, radius, false); }
Mask erode(const Mask& mask, int radius) { return morph(mask, radius, true); }
Mask close_gaps(const Mask& mask, int radius) { return erode(dilate(mask, radius), radius); }

}  // namespace colouring::import
