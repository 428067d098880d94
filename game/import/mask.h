#pragma once
// A square grid of bytes over a picture (row 0 at the bottom, as images are), and the binary
// morphology the import uses on it. A mask value is 0 or 1.
#include <cstdint>
#include <vector>

namespace colouring::import {

struct Mask {
  int size = 0;
  std::vector<std::uint8_t> bits;  // size * size

  Mask() = default;
  explicit Mask(int side) : size(side), bits(std::size_t(side) * std::size_t(side), 0) {}
  std::uint8_t& at(int x, int y) { return bits[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }
  std::uint8_t at(int x, int y) const { return bits[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }
  std::size_t count() const;
};

// Every pixel within `radius` (a square) of a set pixel becomes set.
Mask dilate(const Mask& mask, int radius);
// Only pixels whose whole square of `radius` is set stay set; outside the grid counts as set, so
// lines that run off the edge keep their width.
Mask erode(const Mask& mask, int radius);
// Dilation then erosion: gaps up to 2 * radius wide between set pixels are filled.
Mask close_gaps(const Mask& mask, int radius);

}  // namespace colouring::import
