#pragma once
// The photo editor's colour tools. Each returns a new image of the source's size and leaves the
// source alone. Every pixel goes through the same float steps as HSBColor and the RgbaF/Rgba32
// conversions, so the results are the same bytes whether a pixel runs alone or eight at a time.
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/image/image.h"

namespace tolvek {

// `brightness` is a slider's whole-number value as text ("43"): 50 leaves the photo as it is, 30
// darkens by 0.4, 60 brightens by 0.2. Only opaque pixels change. Null (logged) when the text is
// not a decimal integer.
std::shared_ptr<platform::Image> AdjustBrightness(const platform::Image& textPhoto, std::string_view brightness);
// Adds `angle` to every pixel's HSB saturation, without limit.
std::shared_ptr<platform::Image> Saturation(const platform::Image& inTex, float angle);
// Blends every third pixel (0, 3, 6, ... counted from the bottom row, left to right) towards
// `color_to` in HSB by `angle`, clamped to 0..1; the other pixels stay as they are.
std::shared_ptr<platform::Image> color_text(const platform::Image& inTex, float angle, platform::RgbaF color_to);

// The brightness offset of a slider value, in 0..255 steps: (v * 51) / 10 - 255, within -255..255.
int brightness_step(long long v);
// The loops behind the tools, from `src` into `dst` (which may be `src`), `count` pixels.
void brighten_pixels(const platform::Rgba32* src, platform::Rgba32* dst, std::size_t count, int step);
void saturate_pixels(const platform::Rgba32* src, platform::Rgba32* dst, std::size_t count, float angle);

}  // namespace tolvek
