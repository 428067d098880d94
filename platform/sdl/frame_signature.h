#pragma once
// A fingerprint of everything the UI renderer reads to draw a frame: the shown objects' places,
// and the state of every image, text, slider, input field, dropdown and button state colour on
// them. Two frames with the same fingerprint draw the same pixels, so a window need not be drawn
// again while nothing changed.
#include <cstdint>

namespace platform {

class Scene;

// Lays the scene out first (as drawing does).
std::uint64_t frame_signature(Scene& scene);

}  // namespace platform
