#include "game/import/line_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace colouring::import {
namespace {

using platform::Rgba32;

std::vector<float> grey(const platform::Image& image) {
  const std::size_t count = std::size_t(image.width()) * std::size_t(image.height());
  std::vector<float> out(count);
  const Rgba32* p = image.pixels();
  for (std::size_t i = 0; i < count; ++i) out[i] = (0.299f * p[i].r + 0.587f * p[i].g + 0.114f * p[i].b) / 255.0f;
  return out;
}

// The mean of the square of `radius` round every pixel, from a summed-area table.
std::vector<float> local_mean(const std::vector<float>& v, int size, int radius) {
  const std::size_t stride = std::size_t(size) + 1;
  std::vector<double> sum(stride * stride, 0.0);
  for (int y = 0; y < size; ++y) {
    double row = 0;
    for (int x = 0; x < size; ++x) {
      row += v[std::size_t(y) * std::size_t(size) + std::size_t(x)];
      sum[std::size_t(y + 1) * stride + std::size_t(x + 1)] = sum[std::size_t(y) * stride + std::size_t(x + 1)] + row;
    }
  }
  std::vector<float> out(v.size());
  for (int y = 0; y < size; ++y) {
    const int y0 = std::max(0, y - radius), y1 = std::min(size, y + radius + 1);
    for (int x = 0; x < size; ++x) {
      const int x0 = std::max(0, x - radius), x1 = std::min(size, x + radius + 1);
      const double s = sum[std::size_t(y1) * stride + std::size_t(x1)] - sum[std::size_t(y0) * stride + std::size_t(x1)] -
                       sum[std::size_t(y1) * stride + std::size_t(x0)] + sum[std::size_t(y0) * stride + std::size_t(x0)];
      out[std::size_t(y) * std::size_t(size) + std::size_t(x)] = float(s / double((y1 - y0) * (x1 - x0)));
    }
  }
  return out;
}

// Ink is darker than the paper round it by a margin, or dark whatever surrounds it (the inside of
// a wide filled mark, where the surroundings are ink too).
Mask threshold_drawing(const std::vector<float>& l, int size, float detail) {
  const auto paper = local_mean(l, size, std::max(4, size / 16));
  const float margin = 0.32f - 0.26f * detail;
  const float dark = 0.2f + 0.25f * detail;
  Mask lines(size);
  for (std::size_t i = 0; i < l.size(); ++i) lines.bits[i] = std::uint8_t(l[i] < paper[i] - margin || l[i] < dark);
  return lines;
}

void blur_pass(const std::vector<float>& in, std::vector<float>& out, int size, const std::vector<float>& kernel,
               bool along_rows) {
  const int r = int(kernel.size() / 2);
  for (int line = 0; line < size; ++line) {
    for (int i = 0; i < size; ++i) {
      float acc = 0;
      for (int k = -r; k <= r; ++k) {
        const int j = std::clamp(i + k, 0, size - 1);
        const std::size_t at = along_rows ? std::size_t(line) * std::size_t(size) + std::size_t(j)
                                          : std::size_t(j) * std::size_t(size) + std::size_t(line);
        acc += kernel[std::size_t(k + r)] * in[at];
      }
      const std::size_t at = along_rows ? std::size_t(line) * std::size_t(size) + std::size_t(i)
                                        : std::size_t(i) * std::size_t(size) + std::size_t(line);
      out[at] = acc;
    }
  }
}

std::vector<float> gaussian(const std::vector<float>& v, int size, float sigma) {
  const int r = std::max(1, int(std::ceil(sigma * 2.5f)));
  std::vector<float> kernel(std::size_t(2 * r + 1));
  float total = 0;
  for (int k = -r; k <= r; ++k) total += kernel[std::size_t(k + r)] = std::exp(-float(k * k) / (2 * sigma * sigma));
  for (float& k : kernel) k /= total;
  std::vector<float> across(v.size()), out(v.size());
  blur_pass(v, across, size, kernel, true);
  blur_pass(across, out, size, kernel, false);
  return out;
}

std::vector<float> channel(const platform::Image& image, int c) {
  const std::size_t count = std::size_t(image.width()) * std::size_t(image.height());
  std::vector<float> out(count);
  const Rgba32* p = image.pixels();
  for (std::size_t i = 0; i < count; ++i) out[i] = (c == 0 ? p[i].r : c == 1 ? p[i].g : p[i].b) / 255.0f;
  return out;
}

// Edges found as Canny finds them, on the colour channels (an edge between two colours of the
// same grey is an edge): the strongest channel's gradient, kept only where it peaks across the
// edge, the strongest share of it taken and followed along weaker edge pixels joined to it.
Mask find_edges(const platform::Image& image, float detail) {
  const int size = image.width();
  const std::size_t n = std::size_t(size) * std::size_t(size);
  const float sigma = std::max(1.0f, size / 512.0f) * (1.6f - 0.8f * detail);
  std::vector<float> mag(n, 0), gx(n, 0), gy(n, 0);
  for (int c = 0; c < 3; ++c) {
    const auto smooth = gaussian(channel(image, c), size, sigma);
    auto at = [&](int x, int y) { return smooth[std::size_t(y) * std::size_t(size) + std::size_t(x)]; };
    for (int y = 1; y + 1 < size; ++y) {
      for (int x = 1; x + 1 < size; ++x) {
        const float dx = (at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1)) - (at(x - 1, y - 1) + 2 * at(x - 1, y) + at(x - 1, y + 1));
        const float dy = (at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1)) - (at(x - 1, y - 1) + 2 * at(x, y - 1) + at(x + 1, y - 1));
        const std::size_t i = std::size_t(y) * std::size_t(size) + std::size_t(x);
        const float m = std::sqrt(dx * dx + dy * dy);
        if (m > mag[i]) {
          mag[i] = m;
          gx[i] = dx;
          gy[i] = dy;
        }
      }
    }
  }
  // Non-maximum suppression along the gradient, quantised to four directions.
  std::vector<float> peak(n, 0);
  for (int y = 1; y + 1 < size; ++y) {
    for (int x = 1; x + 1 < size; ++x) {
      const std::size_t i = std::size_t(y) * std::size_t(size) + std::size_t(x);
      const float m = mag[i];
      if (m <= 0) continue;
      const float angle = std::atan2(gy[i], gx[i]);
      const int dir = int(std::lround(angle / (3.14159265f / 4))) & 3;  // 0: x, 1: diagonal, 2: y, 3: anti
      static constexpr int kStep[4][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};
      const int sx = kStep[dir][0], sy = kStep[dir][1];
      const float a = mag[std::size_t(y + sy) * std::size_t(size) + std::size_t(x + sx)];
      const float b = mag[std::size_t(y - sy) * std::size_t(size) + std::size_t(x - sx)];
      if (m >= a && m >= b) peak[i] = m;
    }
  }
  // The high threshold keeps the strongest share of the edge pixels (at least every clear edge);
  // the low one follows them.
  std::vector<float> strengths;
  strengths.reserve(n / 8);
  for (float p : peak) {
    if (p > 0.02f) strengths.push_back(p);
  }
  Mask edges(size);
  if (strengths.empty()) return edges;
  const float keep = 0.08f + 0.37f * detail;  // share of the candidate edge pixels kept as strong
  const std::size_t rank = std::min(strengths.size() - 1, std::size_t(double(strengths.size()) * (1.0 - keep)));
  std::nth_element(strengths.begin(), strengths.begin() + std::ptrdiff_t(rank), strengths.end());
  // A clear edge is strong whatever the others are (a clean picture has few, all clear).
  const float clear = 0.9f - 0.6f * detail;
  const float high = std::clamp(strengths[rank], 0.08f, clear), low = high * 0.5f;
  std::vector<std::size_t> stack;
  for (std::size_t i = 0; i < n; ++i) {
    if (peak[i] >= high && !edges.bits[i]) {
      edges.bits[i] = 1;
      stack.push_back(i);
      while (!stack.empty()) {
        const std::size_t j = stack.back();
        stack.pop_back();
        const int x = int(j % std::size_t(size)), y = int(j / std::size_t(size));
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
            const std::size_t k = std::size_t(ny) * std::size_t(size) + std::size_t(nx);
            if (!edges.bits[k] && peak[k] >= low) {
              edges.bits[k] = 1;
              stack.push_back(k);
            }
          }
        }
      }
    }
  }
  return edges;
}

}  // namespace

int stroke_width(int size) { return std::max(2, int(std::lround(size * 8.0 / 1000.0))); }

namespace {

// The white the picture was fitted onto is no part of it: its meeting with the picture's own edge
// (a photo's, or a grey page's) is no line.
void keep_inside(Mask& lines, platform::IntRect content) {
  if (content.empty()) return;
  const int margin = std::max(2, lines.size / 256) + stroke_width(lines.size) / 2;
  const int x0 = content.x + margin, y0 = content.y + margin;
  const int x1 = content.x + content.w - margin, y1 = content.y + content.h - margin;
  const bool whole = content.x == 0 && content.y == 0 && content.w == lines.size && content.h == lines.size;
  if (whole) return;
  for (int y = 0; y < lines.size; ++y) {
    for (int x = 0; x < lines.size; ++x) {
      const bool inside = (x >= x0 || content.x == 0) && (x < x1 || content.x + content.w == lines.size) &&
                          (y >= y0 || content.y == 0) && (y < y1 || content.y + content.h == lines.size);
      if (!inside) lines.at(x, y) = 0;
    }
  }
}

}  // namespace

Mask find_lines(const ImportSource& source, float detail) {
  detail = std::clamp(detail, 0.0f, 1.0f);
  const int size = source.image->width();
  Mask lines = source.line_drawing ? threshold_drawing(grey(*source.image), size, detail)
                                   : dilate(find_edges(*source.image, detail), std::max(1, stroke_width(size) / 2 - 1));
  keep_inside(lines, source.content);
  return lines;
}

}  // namespace colouring::import
