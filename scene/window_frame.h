#pragma once
// The parts every framework window of the scene is built from: the modal frame with its themed
// header, the header's title and icon, a row of action buttons, an input field.
#include <string>

#include "framework/hub/tolvek_ui.h"
#include "platform/widgets/input_field.h"
#include "scene/kit.h"

namespace scene {

inline constexpr float kHeader = 72;
// Three fit side by side on a portrait card.
inline constexpr platform::Vec2 kActionButton{188, 56};

// A shade over the whole screen that takes the pointer (the window is modal), a card in the middle
// (shrunk to fit a screen narrower than it) and the card's coloured header, which follows the hub's theme colour.
struct WindowFrame {
  platform::UiObject& root;
  platform::UiObject& card;
  platform::UiObject& header;
  platform::ImageWidget& header_shape;
  platform::UiObject& body;
};

WindowFrame window_frame(platform::Scene& scene, platform::UiObject& templates, SceneArt& art, const std::string& name,
                         platform::Vec2 card_size);
tolvek::Tolvek_UI& add_window_ui(WindowFrame& frame, platform::UiObject& button_area);
// The header's title, from `left` to `right` units before the header's end (the close button's place).
platform::TextLabel& header_title(platform::Scene& scene, WindowFrame& frame, float left, float right = 96);
// The icon at the header's left, until the window is given its own showing a neutral glyph.
platform::ImageWidget& header_icon(platform::Scene& scene, WindowFrame& frame, SceneArt& art, float x);
// A row of action buttons along the bottom of the body, laid out as a grid of equal cells.
platform::UiObject& button_row(platform::Scene& scene, platform::UiObject& body);
// A one-line input field on a sunk rounded shape, with its text and placeholder labels.
platform::InputField& input_field(platform::Scene& scene, SceneArt& art, platform::UiObject& parent, const Place& place);

// A pressable picture tile of a window's grid (a share target, another app): the downloaded icon
// fills it, white until then.
struct IconTile {
  platform::UiObject& obj;
  platform::Button& button;
  platform::ImageWidget& icon;
};
IconTile icon_tile(platform::Scene& scene, platform::UiObject& templates, SceneArt& art, const std::string& name,
                   platform::Vec2 size);

}  // namespace scene
