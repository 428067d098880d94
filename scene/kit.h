#pragma once
// Small authoring helpers: place a node, and add the scene's usual panels, labels and buttons.
#include <string>

#include "framework/lang/tolvek_lang_show.h"
#include "platform/ui/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/text_label.h"
#include "scene/scene_art.h"

namespace scene {

// Where a node sits in its parent: anchors (0..1 of the parent), pivot, offset and size in layout
// units. Size adds to the anchors' span, so a stretched node takes a negative size as its margins.
struct Place {
  platform::Vec2 anchor_min{0.5f, 0.5f};
  platform::Vec2 anchor_max{0.5f, 0.5f};
  platform::Vec2 pivot{0.5f, 0.5f};
  platform::Vec2 position{0, 0};
  platform::Vec2 size{0, 0};
};

// A fixed-size node anchored at one point of its parent (x, y in 0..1), its pivot on that point.
Place at(float x, float y, platform::Vec2 size, platform::Vec2 offset = {0, 0});
// A node filling its parent less `margin` on every side.
Place fill(float margin = 0);
enum class Edge { Top, Bottom, Left, Right };
// A band along one edge of the parent, `thickness` deep.
Place band(Edge edge, float thickness, float margin = 0);

platform::UiObject& node(platform::Scene& scene, const std::string& name, platform::UiObject& parent,
                         const Place& place);

// A sliced white shape tinted `color`; not a hit target unless `hit`.
platform::ImageWidget& add_shape(platform::UiObject& obj, SceneArt& art, const std::string& shape, float corner,
                                 platform::RgbaF color, bool hit = false);

// A label filling `parent`. It fits its text to its rect (best fit): translations run longer
// than the English.
platform::TextLabel& add_label(platform::Scene& scene, platform::UiObject& parent, const std::string& name,
                               const std::string& text, float size, platform::RgbaF color,
                               platform::TextAlign align = platform::TextAlign::Center, bool bold = false);

// Shows the text stored under `key` in `label` (`english` until a language pack gives one) and
// pairs them in the screen's `texts`, which shows the new text when the language changes.
platform::TextLabel& localize_label(tolvek::Tolvek_lang_show& texts, platform::TextLabel& label, const std::string& key,
                                    const std::string& english);

// A glyph of the icon set, tinted.
platform::ImageWidget& add_icon(platform::Scene& scene, platform::UiObject& parent, SceneArt& art,
                                const std::string& icon, platform::RgbaF color, float inset);

// A round button with a glyph: its shape is the pressed-state target.
struct IconButton {
  platform::UiObject& obj;
  platform::Button& button;
  platform::ImageWidget& glyph;
};
IconButton icon_button(platform::Scene& scene, platform::UiObject& parent, SceneArt& art, const std::string& name,
                       const std::string& icon, const Place& place, platform::RgbaF background,
                       platform::RgbaF glyph_color);

// A rounded button with a label, empty until it is given its text: its shape is the pressed-state
// target.
struct TextButton {
  platform::Button& button;
  platform::TextLabel& label;
};
TextButton text_button(platform::Scene& scene, platform::UiObject& parent, SceneArt& art, const std::string& name,
                       const Place& place, platform::RgbaF background, platform::RgbaF text_color);

// Button state colours that darken the shape when pressed.
platform::Selectable::Colors pressable_colors();

// A list row's rounded background, which takes the press and runs `click` of the row's component T.
platform::ImageWidget& row_background(platform::UiObject& row, SceneArt& art);
template <class T>
platform::ImageWidget& pressable_row(platform::UiObject& row, SceneArt& art) {
  platform::ImageWidget& bg = row_background(row, art);
  row.get_component<platform::Button>()->add(row, [](platform::UiObject& r) { r.get_component<T>()->click(); });
  return bg;
}

}  // namespace scene
