/*
 * Turns short descriptions of a position into nodes and puts the scene's common widgets on them. A
 * Place from `at`, `fill` or `band` goes to `node`, which creates the child and copies the numbers
 * into its rect; the add functions put a component on a node, and the button makers combine these
 * steps. Results are references into the scene, which callers go on to adjust, bind and give
 * texts.
 */
#include "scene/kit.h"

#include "framework/lang/localized.h"
#include "scene/style.h"

namespace scene {

using namespace platform;

Place at(float x, float y, Vec2 size, Vec2 offset) {
  return {{x, y}, {x, y}, {x, y}, offset, size};
}

// The anchors span the whole parent, so the size is what to take off: fill(8) in a 396 square
// gives -16 and leaves 380, centred.
Place fill(float margin) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin}}; }

// The pivot lies on the chosen edge, so `thickness` grows inwards from `margin`. For example,
// band(Edge::Bottom, 64, 4) covers heights 4 to 68 and is 8 narrower than its parent.
Place band(Edge edge, float thickness, float margin) {
  switch (edge) {
    case Edge::Top: return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -margin}, {-2 * margin, thickness}};
    case Edge::Bottom: return {{0, 0}, {1, 0}, {0.5f, 0}, {0, margin}, {-2 * margin, thickness}};
    case Edge::Left: return {{0, 0}, {0, 1}, {0, 0.5f}, {margin, 0}, {thickness, -2 * margin}};
    case Edge::Right: break;
  }
  return {{1, 0}, {1, 1}, {1, 0.5f}, {-margin, 0}, {thickness, -2 * margin}};
}

UiObject& node(Scene& scene, const std::string& name, UiObject& parent, const Place& place) {
  UiObject& obj = scene.create(name, &parent);
  RectTransform& t = obj.rect_transform();
  t.anchor_min = place.anchor_min;
  t.anchor_max = place.anchor_max;
  t.pivot = place.pivot;
  t.anchored_position = place.position;
  t.size_delta = place.size;
  return obj;
}

ImageWidget& add_shape(UiObject& obj, SceneArt& art, const std::string& shape, float corner, RgbaF color,
                       bool hit) {
  auto& image = obj.add_component<ImageWidget>();
  image.picture = art.shape(shape, corner);
  // Sliced, so the corners keep their size when the shape is stretched to its node.
  image.type = ImageWidget::Type::Sliced;
  image.color = color;
  image.raycast_target = hit;
  return image;
}

TextLabel& add_label(Scene& scene, UiObject& parent, const std::string& name, const std::string& text, float size,
                     RgbaF color, TextAlign align, bool bold) {
  UiObject& obj = node(scene, name, parent, fill());
  auto& label = obj.add_component<TextLabel>();
  label.text = text;
  label.font_size = size;
  label.color = color;
  label.alignment = align;
  label.bold = bold;
  label.best_fit = true;
  return label;
}

// Sets the text at once and also registers the label: the first covers the language in use now,
// the second later changes. The label must already be in a scene, as the lookup goes through it.
TextLabel& localize_label(tolvek::Tolvek_lang_show& texts, TextLabel& label, const std::string& key,
                          const std::string& english) {
  label.text = tolvek::localized(label.scene(), key, english);
  texts.add(key, label);
  return label;
}

ImageWidget& add_icon(Scene& scene, UiObject& parent, SceneArt& art, const std::string& icon, RgbaF color,
                      float inset) {
  UiObject& obj = node(scene, "icon", parent, fill(inset));
  auto& image = obj.add_component<ImageWidget>();
  image.picture = art.icon(icon);
  image.color = color;
  // Lets a press through to the shape beneath, which is the button's hit target.
  image.raycast_target = false;
  return image;
}

Selectable::Colors pressable_colors() {
  Selectable::Colors c;
  c.highlighted = {0.96f, 0.96f, 0.96f, 1};
  c.pressed = {0.82f, 0.82f, 0.82f, 1};
  c.disabled = {0.7f, 0.7f, 0.7f, 0.6f};
  return c;
}

// Adds the Button but no action; pressable_row fetches that Button to add the click, so it must be
// added here.
ImageWidget& row_background(UiObject& row, SceneArt& art) {
  auto& bg = add_shape(row, art, "button", 14, style::kRowEven, true);
  auto& button = row.add_component<Button>();
  button.target_graphic = &bg;
  button.colors = pressable_colors();
  return bg;
}

// `place` needs a fixed size, since its height sets both roundness and glyph inset: 56 gives a
// radius of 28 and an inset of 11.2. A stretched place has a negative or zero size there.
IconButton icon_button(Scene& scene, UiObject& parent, SceneArt& art, const std::string& name,
                       const std::string& icon, const Place& place, RgbaF background, RgbaF glyph_color) {
  UiObject& obj = node(scene, name, parent, place);
  auto& shape = add_shape(obj, art, "circle", place.size.y / 2, background, true);
  auto& button = obj.add_component<Button>();
  button.target_graphic = &shape;
  button.colors = pressable_colors();
  auto& glyph = add_icon(scene, obj, art, icon, glyph_color, place.size.y * 0.2f);
  return {obj, button, glyph};
}

TextButton text_button(Scene& scene, UiObject& parent, SceneArt& art, const std::string& name, const Place& place,
                       RgbaF background, RgbaF text_color) {
  UiObject& obj = node(scene, name, parent, place);
  auto& shape = add_shape(obj, art, "button", style::kButtonCorner, background, true);
  auto& button = obj.add_component<Button>();
  button.target_graphic = &shape;
  button.colors = pressable_colors();
  // Clear of the rounded corners and on one line, so a long label shrinks before it reaches them.
  UiObject& area = node(scene, "label", obj, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * 14.0f, -2 * 4.0f}});
  TextLabel& label = add_label(scene, area, "text", "", style::kBody, text_color, TextAlign::Center, true);
  label.wrap = false;
  // Shrinking stops at half of the body size.
  label.min_font_scale = 0.5f;
  return {button, label};
}

}  // namespace scene
