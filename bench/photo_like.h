#pragma once
// A source image for the image benchmarks, and the raw dump the side-by-side scripts hand to the
// peers.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "platform/image/image.h"

namespace benchsupport {

// Smooth gradients with a little noise, opaque, like a photo as far as an image tool can tell.
inline std::shared_ptr<platform::Image> photo_like(int w, int h) {
  auto image = std::make_shared<platform::Image>(w, h);
  std::uint32_t seed = 12345;
  platform::Rgba32* pixels = image->mutable_pixels();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = int(seed >> 28) - 8;
      pixels[std::size_t(y) * w + x] = {std::uint8_t(x * 255 / w + noise), std::uint8_t(y * 255 / h - noise),
                                        std::uint8_t((x + y) * 127 / (w + h) + noise), 255};
    }
  }
  return image;
}

// RGBA8 in memory order (row 0 first).
inline bool write_pixels(const std::string& path, const platform::Image& image) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(image.pixels()),
            std::streamsize(std::size_t(image.width()) * std::size_t(image.height()) * 4));
  return bool(out);
}

}  // namespace benchsupport
