#pragma once
// A texture kept in memory for a frame in memory (the software renderer's): pixels in the frame's
// layout (ARGB8888, top row first) with each row cut into runs that drawing skips (alpha 0),
// copies (alpha 255), fills (opaque pixels of one colour) or blends, so drawing transparent line
// art touches only its lines and drawing a flat panel reads next to none of its pixels. Drawing
// gives the very bytes SDL's software renderer gives for the same texture.
#include <SDL_rect.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace platform {

class RunImage {
 public:
  // A width x height image, fully transparent.
  void reset(int width, int height);
  // Writes `region` of the image from `pixels` (region.w a row) and cuts its rows again.
  void write(const SDL_Rect& region, const std::uint32_t* pixels);

  // `above` drawn over `below` with its top-left corner at `offset` of it, as one image: drawing
  // it gives the colours that drawing the two in turn gives. False, leaving the image as it was,
  // when `above` does not lie wholly inside `below` or shows any pixel where `below` is not opaque.
  bool fold(const RunImage& below, const RunImage& above, SDL_Point offset);

  // Changes with every write (reset, write, fold) and is never the same for two images, so what
  // is made from an image can tell it is stale.
  std::uint64_t revision() const { return revision_; }

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }

  // Draws the image onto `frame` (ARGB8888) with its top-left corner at `at`, only inside `clip`;
  // mirrored along the axes asked for.
  void draw(SDL_Surface* frame, SDL_Point at, const SDL_Rect& clip, bool mirror_x, bool mirror_y) const;

  // Rects of the image that drawing covers with opaque pixels: the widest band of fully opaque
  // rows, and the band of columns opaque in every row (together the cross inside a panel with round
  // corners). Either is empty when there is none; the second also when the first holds it.
  std::array<SDL_Rect, 2> opaque_areas() const;

  // Solid: opaque pixels all of one colour, drawn as a fill of that colour.
  enum class Run : std::uint8_t { Skip, Copy, Blend, Solid };
  struct Span {
    Run run;
    int start, end;  // pixels of the row
  };
  // The runs of a row, left to right, covering it.
  std::vector<Span> spans(int row) const;

 private:
  void cut_row(int row);

  int width_ = 0, height_ = 0;
  std::uint64_t revision_ = 0;
  std::vector<std::uint32_t> pixels_;
  // Per row, the pixel index where each run ends, with its kind in the top two bits.
  std::vector<std::vector<std::uint32_t>> runs_;
  // Per row, the stretch [first, second) of opaque pixels holding the middle column (empty when
  // that pixel is not opaque), kept as rows are cut, so the opaque areas of an image being painted
  // take a look at each row rather than a walk through its runs.
  std::vector<std::pair<int, int>> middle_opaque_;
  mutable bool opaque_known_ = false;
  mutable std::array<SDL_Rect, 2> opaque_{};
};

}  // namespace platform
