/*
 * Stores pixels row by row and tracks changes as rectangles in two stages. Writes are clipped to
 * the image and widen pending_; apply() merges that into changed_ and raises version_;
 * take_changed_rect() hands changed_ over and clears it. A write therefore stays unreported until
 * apply() is called.
 */
#include "platform/image/image.h"

#include <algorithm>

namespace platform {

IntRect IntRect::united(const IntRect& o) const {
  // An empty rectangle must not count, or its origin would stretch the result. {2,3,4,1} with
  // {5,1,2,2} gives {2,1,5,3}.
  if (empty()) return o;
  if (o.empty()) return *this;
  const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

Image::Image(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(std::size_t(width_) * std::size_t(height_), Rgba32{0, 0, 0, 0}) {
  // A new image is pending as a whole, so the first apply() reports all of it.
  pending_ = {0, 0, width_, height_};
}

Rgba32 Image::get_pixel32(int x, int y) const {
  if (!contains(x, y)) return {0, 0, 0, 0};
  return pixels_[std::size_t(x) + std::size_t(y) * width_];
}

RgbaF Image::get_pixel(int x, int y) const { return to_rgbaf(get_pixel32(x, y)); }

void Image::set_pixel32(int x, int y, Rgba32 c) {
  if (!contains(x, y)) return;
  pixels_[std::size_t(x) + std::size_t(y) * width_] = c;
  mark({x, y, 1, 1});
}

void Image::set_pixel(int x, int y, RgbaF c) { set_pixel32(x, y, to_rgba32(c)); }

IntRect Image::clip(IntRect r) const {
  // Far edges in 64 bits: a block may lie anywhere, even near the ends of the int range.
  auto edge = [](int start, int size, int limit) {
    return int(std::clamp<std::int64_t>(std::int64_t(start) + std::max(0, size), 0, limit));
  };
  // On a 10x10 image {-3,8,5,5} becomes {0,8,2,2}; a block wholly outside comes out empty.
  const int x0 = std::clamp(r.x, 0, width_), y0 = std::clamp(r.y, 0, height_);
  const int x1 = edge(r.x, r.w, width_), y1 = edge(r.y, r.h, height_);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Returns only the part inside the image, packed in rows of the clipped width, so the result can
// be smaller than the block asked for.
std::vector<Rgba32> Image::get_pixels32(IntRect block) const {
  const IntRect r = clip(block);
  std::vector<Rgba32> out;
  if (r.empty()) return out;
  out.reserve(std::size_t(r.w) * r.h);
  for (int y = r.y; y < r.y + r.h; ++y) {
    const Rgba32* row = pixels_.data() + std::size_t(y) * width_ + r.x;
    out.insert(out.end(), row, row + r.w);
  }
  return out;
}

void Image::set_pixels32(IntRect block, std::span<const Rgba32> pixels) {
  if (block.w <= 0 || block.h <= 0) return;
  // Too few pixels for the unclipped block: nothing is written, not even the rows that are there.
  if (pixels.size() < std::size_t(block.w) * std::size_t(block.h)) return;
  const IntRect r = clip(block);
  for (int y = r.y; y < r.y + r.h; ++y) {
    // The source keeps the unclipped block's row width. For {-3,8,5,5} the first copied pixel is
    // source index 3, the one that lands on x = 0.
    const Rgba32* src = pixels.data() + std::size_t(y - block.y) * block.w + (r.x - block.x);
    std::copy(src, src + r.w, pixels_.data() + std::size_t(y) * width_ + r.x);
  }
  mark(r);
}

void Image::fill(IntRect block, Rgba32 c) {
  const IntRect r = clip(block);
  for (int y = r.y; y < r.y + r.h; ++y) {
    Rgba32* row = pixels_.data() + std::size_t(y) * width_ + r.x;
    std::fill(row, row + r.w, c);
  }
  mark(r);
}

Rgba32* Image::mutable_pixels() {
  // Writes through the pointer can't be seen, so the whole image is marked up front. After an
  // apply(), call this again before writing more, or those changes go unreported.
  mark({0, 0, width_, height_});
  return pixels_.data();
}

void Image::mark(IntRect r) {
  // One bounding rectangle is kept, so two distant pixels also mark everything between them.
  if (!r.empty()) pending_ = pending_.united(r);
}

void Image::apply() {
  if (pending_.empty()) return;
  // Several apply() calls may pass before the rectangle is taken, so it accumulates.
  changed_ = changed_.united(pending_);
  pending_ = {};
  ++version_;
}

std::optional<IntRect> Image::take_changed_rect() {
  if (changed_.empty()) return std::nullopt;
  const IntRect r = changed_;
  changed_ = {};
  return r;
}

PictureRef make_picture(std::shared_ptr<Image> image, Rect rect, Vec2 pivot, float pixels_per_unit) {
  auto p = std::make_shared<Picture>();
  p->image = std::move(image);
  p->rect = rect;
  p->pivot = pivot;
  p->pixels_per_unit = pixels_per_unit;
  return p;
}

PictureRef make_picture(std::shared_ptr<Image> image, Vec2 pivot) {
  // Measured before the image is moved from; a null image gives a 0x0 rectangle.
  const Rect whole{0, 0, float(image ? image->width() : 0), float(image ? image->height() : 0)};
  return make_picture(std::move(image), whole, pivot);
}

std::shared_ptr<Image> copy_of(const Image& image) {
  auto copy = std::make_shared<Image>(image.width(), image.height());
  std::copy_n(image.pixels(), std::size_t(image.width()) * std::size_t(image.height()), copy->mutable_pixels());
  return copy;
}

}  // namespace platform
