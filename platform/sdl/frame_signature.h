#pragma once
// A fingerprint of everything the UI renderer reads to draw a frame: the shown objects' places,
// and the state of every image, text, slider, input field, dropdown and button state colour on
// them. Two frames with the same fingerprint draw the same pixels, so a window need not be drawn
// again while nothing changed.
#include <cstdint>

namespace platform {

class Scene;
class UiObject;

// Of a laid-out scene: the frame loop lays the scene out before its render hooks run.
std::uint64_t frame_signature(const Scene& scene);
// Of what one object draws itself (not its children): its place and its widgets' state, with
// the pixels of its images left out (an image's version tells when those change).
std::uint64_t object_fingerprint(const Scene& scene, const UiObject& obj);

}  // namespace platform
