#pragma once
// ResampleAndCrop: scales an image so that it covers a target size and crops the excess equally
// from both sides, sampling the four neighbours of each output pixel bilinearly in float.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/image/image.h"

namespace tolvek {

// How the source maps onto the target: output pixel (x, y) samples the source at
// (x_offset + x / factor, y_offset + y / factor).
struct ResampleCrop {
  float factor = 1;
  int x_offset = 0;
  int y_offset = 0;
};

// A relatively wider source is cropped left and right, any other one top and bottom; a source of
// the target's aspect is only scaled. Both sizes must be positive.
ResampleCrop plan_resample_and_crop(int source_width, int source_height, int targetWidth, int targetHeight);

// A new image of exactly targetWidth x targetHeight. Nothing, with a log line, when the source has
// no pixels or the target size is not positive or over the decoders' size limits.
std::shared_ptr<platform::Image> ResampleAndCrop(const platform::Image& source, int targetWidth, int targetHeight);

// The pixels `part` of what ResampleAndCrop makes of a source_width x source_height source, the
// same bytes, written into `out` (of the target size); the source is read through `pixel`, only
// where those pixels sample it. For redrawing what a change of the source touches.
void ResampleAndCropPart(int source_width, int source_height, platform::Image& out, platform::IntRect part,
                         const std::function<platform::Rgba32(int x, int y)>& pixel);
// The output pixels of a ResampleAndCrop to target_width x target_height that sample `block` of
// the source (a few more at its edges, never fewer).
platform::IntRect resampled_part(int source_width, int source_height, int target_width, int target_height,
                                 platform::IntRect block);

// The byte platform::channel_to_byte gives (clamp to 0..1, x255 in float, round halves to even)
// for every v from -1000 to 1000, in a form whose loops the compiler vectorises: adding and
// subtracting 2^23 rounds a float below 2^22 to an integer in the current rounding mode, as
// nearbyint does, and the clamp to 0..255 then acts on that integer.
inline std::uint8_t unit_to_byte(float v) {
  const float scaled = v * 255.0f;  // a statement of its own: never fused into the add below
  const int rounded = static_cast<int>((scaled + 8388608.0f) - 8388608.0f);
  return static_cast<std::uint8_t>(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
}

}  // namespace tolvek
