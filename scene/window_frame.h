#pragma once
// What every window template of the scene is drawn with: the shade, the card and its header, the
// title, the header icon and the row of action buttons.
#include <string>

#include "framework/hub/tolvek_ui.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

inline constexpr float kHeader = 72;
inline constexpr platform::Vec2 kActionButton{200, 56};

// Every window: a shade over the whole screen that takes the pointer (the window is modal), a
// card in the middle and the card's coloured header, which follows the hub's theme colour.
struct WindowFrame {
  platform::UiObject& root;
  platform::UiObject& card;
  platform::UiObject& header;
  platform::ImageWidget& header_shape;
  platform::UiObject& body;
};

WindowFrame window_frame(platform::Scene& scene, platform::UiObject& templates, SceneArt& art,
                         const std::string& name, platform::Vec2 card_size);
// The window's UI component: the header themed, `button_area`'s buttons for console navigation.
tolvek::Tolvek_UI& add_window_ui(WindowFrame& frame, platform::UiObject& button_area);
platform::TextLabel& header_title(platform::Scene& scene, WindowFrame& frame, float left);
// The icon at the header's left, until the window is given its own showing a neutral glyph.
platform::ImageWidget& header_icon(platform::Scene& scene, WindowFrame& frame, SceneArt& art, float x);
// A row of action buttons along the bottom of the body, laid out as a grid of equal cells.
platform::UiObject& button_row(platform::Scene& scene, platform::UiObject& body);

}  // namespace scene
