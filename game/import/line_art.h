#pragma once
// The lines of a picture brought in, as a mask at the picture's size. A line drawing is
// thresholded against its own paper (so a photographed page with a shadow across it keeps only
// its strokes); a photo or a colour image is turned into line art: grey, smoothed, its edges
// found, thinned to one pixel and thickened to the game's stroke width.
//
// `detail` runs from 0 (fewer lines: only the darkest strokes, the strongest edges) to 1 (more
// lines); kDefaultDetail is where the slider starts.
#include "game/import/import_source.h"
#include "game/import/mask.h"

namespace colouring::import {

inline constexpr float kDefaultDetail = 0.5f;

Mask find_lines(const ImportSource& source, float detail);

// The game's outline width at a picture size (8 units of the 1000 the shipped art is drawn on).
int stroke_width(int size);

}  // namespace colouring::import
