#include "platform/sdl/run_image.h"

#include <SDL_surface.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "platform/sdl/frame_pixels.h"

namespace platform {

namespace {

// Shorter runs of skipped or copied pixels join the blended run around them: blending gives the
// same bytes for them, and a run costs more to start than a few pixels cost to blend.
constexpr int kShortestRun = 8;
constexpr int kKindShift = 30;
constexpr std::uint32_t kEndMask = (std::uint32_t(1) << kKindShift) - 1;

std::uint64_t next_revision() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

RunImage::Run kind_of(std::uint32_t pixel) {
  const std::uint32_t a = pixel >> 24;
  return a == 0 ? RunImage::Run::Skip : a == 255 ? RunImage::Run::Copy : RunImage::Run::Blend;
}

bool opaque(RunImage::Run run) { return run == RunImage::Run::Copy || run == RunImage::Run::Solid; }

}  // namespace

void RunImage::reset(int width, int height) {
  revision_ = next_revision();
  width_ = std::max(0, width), height_ = std::max(0, height);
  pixels_.assign(std::size_t(width_) * std::size_t(height_), 0);
  runs_.assign(std::size_t(height_), {});
  middle_opaque_.assign(std::size_t(height_), {});
  for (int row = 0; row < height_; ++row) cut_row(row);
}

void RunImage::write(const SDL_Rect& region, const std::uint32_t* pixels) {
  SDL_Rect r;
  const SDL_Rect all{0, 0, width_, height_};
  if (!SDL_IntersectRect(&region, &all, &r)) return;
  revision_ = next_revision();
  for (int row = r.y; row < r.y + r.h; ++row) {
    const std::uint32_t* from = pixels + std::size_t(row - region.y) * std::size_t(region.w) + (r.x - region.x);
    std::memcpy(pixels_.data() + std::size_t(row) * std::size_t(width_) + r.x, from, std::size_t(r.w) * 4);
    cut_row(row);
  }
}

bool RunImage::fold(const RunImage& below, const RunImage& above, SDL_Point offset) {
  if (offset.x < 0 || offset.y < 0 || offset.x + above.width_ > below.width_ || offset.y + above.height_ > below.height_) {
    return false;
  }
  std::vector<std::uint32_t> pixels = below.pixels_;
  for (int y = 0; y < above.height_; ++y) {
    const std::uint32_t* from = above.pixels_.data() + std::size_t(y) * std::size_t(above.width_);
    std::uint32_t* to = pixels.data() + std::size_t(y + offset.y) * std::size_t(below.width_) + offset.x;
    for (int x = 0; x < above.width_; ++x) {
      if (from[x] >> 24 == 0) continue;
      if (to[x] >> 24 != 255) return false;  // what shows through would be the frame's, not known here
      // Over an opaque pixel the colour is what blending gives the frame; the alpha stays opaque,
      // so the pixel is copied (blending leaves 253 or 254 there, which no colour drawn later reads).
      blend_pixels(from + x, to + x, 1);
      to[x] |= 0xff000000u;
    }
  }
  reset(below.width_, below.height_);
  write({0, 0, width_, height_}, pixels.data());
  return true;
}

std::array<SDL_Rect, 2> RunImage::opaque_areas() const {
  if (opaque_known_) return opaque_;
  opaque_known_ = true;
  std::array<SDL_Rect, 2>& areas = opaque_;
  areas = {};
  if (empty()) return areas;
  const std::pair<int, int> whole{0, width_};
  int best = 0, best_start = 0;
  for (int row = 0, start = 0; row <= height_; ++row) {
    if (row < height_ && middle_opaque_[std::size_t(row)] == whole) continue;
    if (row - start > best) best = row - start, best_start = start;
    start = row + 1;
  }
  // The columns opaque in every row: those of every row's stretch around the middle column.
  int left = 0, right = width_;
  for (const auto& [start, end] : middle_opaque_) left = std::max(left, start), right = std::min(right, end);
  if (best > 0) areas[0] = {0, best_start, width_, best};
  if (right > left && best < height_) areas[1] = {left, 0, right - left, height_};  // all rows opaque hold every column
  return areas;
}

void RunImage::cut_row(int row) {
  opaque_known_ = false;
  const std::uint32_t* p = pixels_.data() + std::size_t(row) * std::size_t(width_);
  std::vector<Span> cut;
  // Blended runs join, and copied ones; a solid run stands alone (the next may be another colour).
  auto add = [&cut](Run run, int start, int end) {
    if (!cut.empty() && cut.back().run == run && run != Run::Solid) {
      cut.back().end = end;
    } else {
      cut.push_back({run, start, end});
    }
  };
  for (int x = 0; x < width_;) {
    const Run kind = kind_of(p[x]);
    int end = x + 1;
    while (end < width_ && kind_of(p[end]) == kind) ++end;
    if (kind != Run::Blend && end - x < kShortestRun) {
      add(Run::Blend, x, end);
    } else if (kind == Run::Copy) {
      for (int i = x, j = x; i < end; i = j) {
        while (j < end && p[j] == p[i]) ++j;
        add(j - i >= kShortestRun ? Run::Solid : Run::Copy, i, j);
      }
    } else {
      add(kind, x, end);
    }
    x = end;
  }
  std::vector<std::uint32_t>& runs = runs_[std::size_t(row)];
  runs.clear();
  for (const Span& s : cut) runs.push_back(std::uint32_t(s.end) | std::uint32_t(s.run) << kKindShift);
  // The opaque runs next to one another around the middle column.
  const int middle = width_ / 2;
  std::pair<int, int>& stretch = middle_opaque_[std::size_t(row)];
  stretch = {middle, middle};
  for (std::size_t i = 0; i < cut.size(); ++i) {
    if (middle >= cut[i].end) continue;
    if (!opaque(cut[i].run)) break;
    std::size_t first = i, last = i;
    while (first > 0 && opaque(cut[first - 1].run)) --first;
    while (last + 1 < cut.size() && opaque(cut[last + 1].run)) ++last;
    stretch = {cut[first].start, cut[last].end};
    break;
  }
}

std::vector<RunImage::Span> RunImage::spans(int row) const {
  std::vector<Span> out;
  if (row < 0 || row >= height_) return out;
  int start = 0;
  for (const std::uint32_t r : runs_[std::size_t(row)]) {
    const int end = int(r & kEndMask);
    out.push_back({Run(r >> kKindShift), start, end});
    start = end;
  }
  return out;
}

void RunImage::draw(SDL_Surface* frame, SDL_Point at, const SDL_Rect& clip, bool mirror_x, bool mirror_y) const {
  const SDL_Rect placed{at.x, at.y, width_, height_};
  const SDL_Rect surface{0, 0, frame->w, frame->h};
  SDL_Rect inside, r;
  if (!SDL_IntersectRect(&placed, &clip, &inside) || !SDL_IntersectRect(&inside, &surface, &r)) return;
  const int from = r.x - at.x, to = from + r.w;  // of the image's row, when not mirrored
  for (int y = r.y; y < r.y + r.h; ++y) {
    const int row = mirror_y ? height_ - 1 - (y - at.y) : y - at.y;
    const std::uint32_t* source = pixels_.data() + std::size_t(row) * std::size_t(width_);
    std::uint32_t* target = frame_row(frame, y) + at.x;
    if (mirror_x) {
      for (int x = r.x - at.x; x < r.x - at.x + r.w; ++x) blend_pixels(source + (width_ - 1 - x), target + x, 1);
      continue;
    }
    int start = 0;
    for (const std::uint32_t run : runs_[std::size_t(row)]) {
      const int end = int(run & kEndMask);
      const int a = std::max(start, from), b = std::min(end, to);
      start = end;
      if (a >= b) continue;
      switch (Run(run >> kKindShift)) {
        case Run::Skip:
          break;
        case Run::Copy:
          std::memcpy(target + a, source + a, std::size_t(b - a) * 4);
          break;
        case Run::Solid:
          fill_row(target + a, b - a, source[a]);
          break;
        case Run::Blend:
          // On to a whole vector of pixels where the row goes on: the run after a blended one is
          // skipped, or the first of opaque runs longer than that together, and blending gives
          // the same bytes there.
          blend_pixels(source + a, target + a, std::min(to - a, (b - a + 3) & ~3));
          break;
      }
      if (end >= to) break;
    }
  }
}

}  // namespace platform
