#pragma once
// A picture as the player coloured it, drawn into one image: the brush canvas with the line
// drawing over it (a paint picture), or white paper with every region in its tint under the line
// drawing (a pour picture). For the home screen's thumbnail of a picture in progress; it reads
// only images that nobody writes, so it runs on any thread.
#include <memory>
#include <vector>

#include "platform/image/image.h"

namespace colouring {

struct TintedRegion {
  std::shared_ptr<const platform::Image> shape;  // white with the region's alpha
  platform::IntRect rect;                        // where it lies in the picture
  platform::Rgba32 tint;
};

struct ColouredPicture {
  int size = 0;                                   // the picture is size x size
  std::shared_ptr<const platform::Image> canvas;  // the base: null for white paper
  std::vector<TintedRegion> regions;
  std::shared_ptr<const platform::Image> lines;   // size x size, over everything; may be null
};

// The picture at thumbnail_size x thumbnail_size; null when the parts do not fit together.
std::shared_ptr<platform::Image> draw_coloured(const ColouredPicture& picture, int thumbnail_size);
// Redraws what of `thumbnail` (as draw_coloured drew it, at its size) shows `block` of the
// picture, after a change there, with the same bytes draw_coloured would give; false, with the
// thumbnail as it was, when the parts do not fit together.
bool redraw_coloured(const ColouredPicture& picture, platform::IntRect block, platform::Image& thumbnail);

}  // namespace colouring
