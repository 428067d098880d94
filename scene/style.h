#pragma once
// The game's look in one place: its palette, type scale and the sizes the panels share. Every
// authored colour and text size of the scene comes from here.
#include "platform/base/color.h"
#include "platform/base/geometry.h"

namespace scene::style {

using platform::RgbaF;
using platform::Rgba32;

constexpr RgbaF rgb(int r, int g, int b, int a = 255) {
  return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}

// Palette: warm paper, navy ink, a coral primary and a teal secondary, a sunny accent. White text
// reads on the primary and the secondary, and muted ink on paper, at 4.5:1 or better.
constexpr RgbaF kPaper = rgb(255, 247, 236);
constexpr RgbaF kSurface = rgb(255, 255, 255);
constexpr RgbaF kSurfaceSunk = rgb(246, 238, 226);
constexpr RgbaF kInk = rgb(43, 45, 66);
constexpr RgbaF kInkMuted = rgb(78, 82, 104);
constexpr RgbaF kOnPrimary = rgb(255, 255, 255);
constexpr RgbaF kPrimary = rgb(194, 68, 38);
constexpr RgbaF kSecondary = rgb(26, 122, 116);
constexpr RgbaF kAccent = rgb(255, 200, 87);
constexpr RgbaF kToolbar = rgb(61, 64, 91);
constexpr RgbaF kShade = rgb(20, 22, 40, 140);  // behind a modal window
constexpr RgbaF kRowEven = rgb(255, 255, 255);
constexpr RgbaF kRowOdd = rgb(250, 243, 233);
// A row of a list box.
constexpr platform::Vec2 kBoxRow{820, 88};

// Tool icons: dim when not chosen, white when chosen (on the toolbar's navy).
constexpr Rgba32 kToolIdle{176, 182, 210, 255};
constexpr Rgba32 kToolChosen{255, 255, 255, 255};
// The highlight the framework's windows and focus use.
constexpr Rgba32 kHighlight{194, 68, 38, 255};

// Type scale, in layout units of the 1280x720 reference screen.
constexpr float kTitle = 44;
constexpr float kHeading = 30;
constexpr float kBody = 24;
constexpr float kCaption = 19;

// Shared sizes.
constexpr float kIconButton = 64;
constexpr float kIconInset = 14;  // between an icon button's edge and its glyph
constexpr float kCorner = 24;     // panels
constexpr float kButtonCorner = 18;
constexpr float kGap = 16;
// How far the console focus ring stands out around the focused element; scrolling lists keep
// that much room round their rows so that their mask does not cut it.
constexpr float kFocusOut = 4;

}  // namespace scene::style
