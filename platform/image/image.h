#pragma once
// RGBA8 images and the pictures made from them.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/image/pixel_allocator.h"

namespace platform {

struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  IntRect united(const IntRect& o) const;
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

// An editable RGBA8 image. Row 0 is the bottom row; pixel (x, y) is element x + y * width.
// Writes are collected into a pending rectangle; apply() publishes it as the changed rectangle a
// renderer re-uploads (and nothing more).
class Image {
 public:
  Image(int width, int height);  // all pixels transparent black

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Rgba32 get_pixel32(int x, int y) const;
  RgbaF get_pixel(int x, int y) const;
  void set_pixel32(int x, int y, Rgba32 c);  // outside the image: ignored
  void set_pixel(int x, int y, RgbaF c);

  // A block of pixels in row order (bottom row first); the block is clipped to the image.
  std::vector<Rgba32> get_pixels32(IntRect block) const;
  void set_pixels32(IntRect block, std::span<const Rgba32> pixels);
  void fill(IntRect block, Rgba32 c);

  const Rgba32* pixels() const { return pixels_.data(); }
  // Raw write access; the whole image counts as changed.
  Rgba32* mutable_pixels();

  // Publishes the writes since the last apply.
  void apply();
  // Renderer side: the rectangle changed since the last call (union of applies), then cleared.
  std::optional<IntRect> take_changed_rect();
  std::uint64_t version() const { return version_; }

 private:
  IntRect clip(IntRect r) const;
  void mark(IntRect r);

  int width_, height_;
  std::vector<Rgba32, PixelAllocator<Rgba32>> pixels_;
  IntRect pending_{};
  IntRect changed_{};
  std::uint64_t version_ = 1;
};

// A new image holding the same pixels.
std::shared_ptr<Image> copy_of(const Image& image);

// Borders of a 9-slice picture, in pixels of its image.
struct Border {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
  friend bool operator==(const Border&, const Border&) = default;
};

// An area of an image as a drawable: rect in image pixels, pivot in 0..1 of the rect.
struct Picture {
  std::shared_ptr<Image> image;
  Rect rect;
  Vec2 pivot{0.5f, 0.5f};
  float pixels_per_unit = 100.0f;
  Border border;
};
using PictureRef = std::shared_ptr<const Picture>;

PictureRef make_picture(std::shared_ptr<Image> image, Rect rect, Vec2 pivot,
                        float pixels_per_unit = 100.0f);
// A picture covering the whole image.
PictureRef make_picture(std::shared_ptr<Image> image, Vec2 pivot = {0.5f, 0.5f});

}  // namespace platform
