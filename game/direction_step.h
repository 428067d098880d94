#pragma once
// Moving a focus between things laid out on a plane, by a pressed direction: the thumbnails of the
// home grid and the regions of a pour picture.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/base/geometry.h"

namespace colouring {

class Pic;

// The index of the nearest centre that lies in `direction` (a unit step: right, left, up or down)
// from centres[from]: nearest along it, ties broken by distance. A centre lies that way when it is
// ahead and its offset across is less than `max_slope` times its offset along (1: less than 45
// degrees off). Nothing when none lies that way. A centre that is not finite is no target (a
// region hidden outside the frame of a zoomed picture).
std::optional<std::size_t> step_in_direction(const std::vector<platform::Vec2>& centres, std::size_t from,
                                             platform::Vec2 direction, float max_slope = 1);

// The index of the centre nearest to centres[from] among those ahead of it in `direction`, however
// far off to the side; nothing when none is ahead.
std::optional<std::size_t> nearest_ahead(const std::vector<platform::Vec2>& centres, std::size_t from,
                                         platform::Vec2 direction);

// Where a picture's regions are on the screen, for stepping between them: the centre of each
// one's rectangle. Regions drawn around the same centre (a wheel round its hub, petals round a
// face) would hide one another from every direction, so the smaller of two such is taken a few
// units to the right: the larger reaches it with a step right.
std::vector<platform::Vec2> region_centres(const Pic& pic);
// The same from the regions' rectangles on the screen.
std::vector<platform::Vec2> region_centres(const std::vector<platform::Rect>& rects);

}  // namespace colouring
