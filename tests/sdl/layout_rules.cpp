#include "tests/sdl/layout_rules.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "platform/sdl/graphic_tint.h"
#include "platform/sdl/text_layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/selectable.h"
#include "platform/widgets/text_label.h"

namespace testsupport {

using namespace platform;

namespace {

constexpr float kSlack = 1.0f;  // a rect's edges in pixels are rarely whole numbers
constexpr float kSmallestTarget = 40.0f;
constexpr float kEdgeRoom = 3.0f;  // reference units between a text and the edge of the shape it is on

double channel(std::uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(Rgba32 c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }

Rgba32 over(Rgba32 top, Rgba32 below) {
  const auto mix = [&](std::uint8_t t, std::uint8_t b) { return std::uint8_t(std::lround((t * top.a + b * (255 - top.a)) / 255.0)); };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
}

bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.w <= outer.x + outer.w + kSlack &&
         inner.y + inner.h <= outer.y + outer.h + kSlack;
}
Rect inset(Rect r, float by) { return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }
bool overlaps(const Rect& a, const Rect& b) {
  const Rect both = intersection(a, b);
  return both.w > kSlack && both.h > kSlack;
}

std::string describe(const Rect& r) {
  std::ostringstream out;
  out << "[" << r.x << "," << r.y << " " << r.w << "x" << r.h << "]";
  return out.str();
}

Rect bounding_box(const Affine& world, const Rect& local) {
  const Vec2 corners[] = {world.apply({local.x, local.y}), world.apply({local.x + local.w, local.y}),
                          world.apply({local.x, local.y + local.h}), world.apply({local.x + local.w, local.y + local.h})};
  float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool is_ancestor(const UiObject& maybe, const UiObject& of) {
  for (const UiObject* o = of.parent(); o; o = o->parent())
    if (o == &maybe) return true;
  return false;
}

// The part of the screen the masks above `obj` let it show in.
Rect visible_part(const UiObject& obj, Rect r) {
  for (const UiObject* o = obj.parent(); o; o = o->parent())
    if (const auto* mask = o->get_component<RectMask>()) r = intersection(r, mask->clip_rect(*o));
  return r;
}

bool drawn(const Graphic& g) { return drawn_color(g).a > 0.01f; }

bool shows_picture(const UiObject& obj) {
  const auto* image = obj.get_component<ImageWidget>();
  return image && image->picture && drawn(*image);
}

// A label as drawn: the block its text takes on the screen and its size in reference units.
struct DrawnText {
  const TextLabel* label;
  Rect block;          // screen, before the masks
  Rect visible;        // screen, after them
  Vec2 own_size, room; // local units: the text's block and its rect
  float reference_size;
  int lines;
  float line_pixels;   // one line's height on the screen
};

DrawnText measure(TextCache& texts, const TextLabel& label, float canvas_scale) {
  const UiObject& obj = label.object();
  const Affine& world = obj.world_matrix();
  const Rect& rect = obj.rect();
  const TextStyle style = style_of(label);
  const Vec2 scale = pixel_scale(world);
  const TextKey key = fitted_key(texts, label.text, style, world, rect);
  const TextTexture& shown = texts.get(key);
  Vec2 size{float(shown.width) / scale.x, float(shown.height) / scale.y};
  // A wrapped block is as wide as its wrap; one line of it is only as wide as its letters.
  if (const TextSize line = texts.measure(label.text, key.pixel_size, key.bold);
      line.height == shown.height && line.width < shown.width)
    size.x = float(line.width) / scale.x;
  if (style.best_fit && (size.x > rect.w || size.y > rect.h)) size = size * std::min(rect.w / size.x, rect.h / size.y);
  const Rect block = bounding_box(world, align_block(rect, style.alignment, size));
  const float shrink = std::min(1.0f, size.y * scale.y / std::max(1.0f, float(shown.height)));
  const float fitted = float(key.pixel_size) * shrink;
  const int line = std::max(1, texts.line_height(key.pixel_size, key.bold));
  const int lines = std::max(1, int(std::lround(float(shown.height) / float(line))));
  return {&label, block, visible_part(obj, block), size, rect.size(), fitted / canvas_scale, lines, float(line) * shrink};
}

struct Collected {
  std::vector<DrawnText> texts;
  std::vector<const UiObject*> pressable, pictures;
};

void collect(const UiObject& obj, TextCache& texts, float canvas_scale, Collected& out) {
  if (!obj.active_self()) return;
  for (const auto* label : obj.get_components<TextLabel>())
    if (!label->text.empty() && drawn(*label)) out.texts.push_back(measure(texts, *label, canvas_scale));
  if (const auto* s = obj.get_component<Selectable>(); s && s->interactable && !visible_part(obj, obj.world_rect()).empty())
    out.pressable.push_back(&obj);
  if (shows_picture(obj)) out.pictures.push_back(&obj);
  for (const UiObject* child : obj.children()) collect(*child, texts, canvas_scale, out);
}

// A scroll view's viewport: what its edge cuts is scrolled in by the player.
bool scrolls_behind(const UiObject& viewport) {
  for (const UiObject* o = &viewport; o; o = o->parent())
    if (const auto* scroll = o->get_component<ScrollRect>())
      return (scroll->viewport ? scroll->viewport.get() : o) == &viewport;
  return false;
}

void check_text_fits(const DrawnText& t, float canvas_scale, std::vector<LayoutFault>& faults) {
  const UiObject& obj = t.label->object();
  if (t.own_size.x > t.room.x + kSlack || t.own_size.y > t.room.y + kSlack) {
    faults.push_back({"clipped", path_of(obj), "\"" + t.label->text + "\" needs " + std::to_string(int(t.own_size.x)) + "x" +
                                                   std::to_string(int(t.own_size.y)) + " in " + std::to_string(int(t.room.x)) +
                                                   "x" + std::to_string(int(t.room.y))});
    return;
  }
  if (t.visible.empty()) return;  // scrolled out of its view: not shown at all
  const Rect& block = t.block;
  for (const UiObject* o = obj.parent(); o; o = o->parent()) {
    Rect shown_rect;
    // Cut by a scroll view's top or bottom: scrolled in, it shows whole (the views scroll up and
    // down only).
    if (scrolls_behind(*o)) {
      const Rect view = o->get_component<RectMask>() ? o->get_component<RectMask>()->clip_rect(*o) : o->world_rect();
      const Rect across{block.x, view.y, block.w, view.h};
      if (!inside(across, view)) {
        faults.push_back({"clipped", path_of(obj), "\"" + t.label->text + "\" at " + describe(block) + " leaves the side of " +
                                                       path_of(*o) + " " + describe(view)});
        return;
      }
      if (!inside(block, view)) return;
      continue;
    }
    // A shape drawn behind a text keeps a little room round it: a line against its edge reads as cut.
    if (const auto* mask = o->get_component<RectMask>()) shown_rect = mask->clip_rect(*o);
    else if (shows_picture(*o)) shown_rect = inset(o->world_rect(), kEdgeRoom * canvas_scale);
    else continue;
    if (!inside(block, shown_rect)) {
      faults.push_back({"clipped", path_of(obj), "\"" + t.label->text + "\" at " + describe(block) + " leaves " + path_of(*o) +
                                                     " " + describe(shown_rect)});
      return;
    }
  }
}

// A button on a pressable row, wholly inside it: drawn over the row and hit before it, so a press
// always lands on the one the player sees on top.
bool nested(const UiObject& inner, const UiObject& outer) {
  return is_ancestor(outer, inner) && inside(inner.world_rect(), outer.world_rect());
}

// A text on a shape too low for more than a line or two of it (a button, a badge, a tag, a
// header) keeps to one line: there, a second line is a title broken against its edges.
void check_one_line(const DrawnText& t, std::vector<LayoutFault>& faults) {
  if (t.lines < 2 || t.visible.empty()) return;
  for (const UiObject* o = t.label->object().parent(); o; o = o->parent()) {
    if (!shows_picture(*o)) continue;
    if (o->world_rect().h < 2.5f * t.line_pixels)
      faults.push_back({"wrapped", path_of(t.label->object()), "\"" + t.label->text + "\" on " + std::to_string(t.lines) +
                                                                 " lines in " + path_of(*o)});
    return;
  }
}

void check_pressables(const std::vector<const UiObject*>& pressable, bool reference, float canvas_scale,
                      std::vector<LayoutFault>& faults) {
  for (std::size_t i = 0; i < pressable.size(); ++i) {
    const UiObject& a = *pressable[i];
    const Rect ra = visible_part(a, a.world_rect());
    if (reference) {
      const Rect whole = a.world_rect();
      if (whole.w / canvas_scale < kSmallestTarget - 0.5f || whole.h / canvas_scale < kSmallestTarget - 0.5f)
        faults.push_back({"small", path_of(a), describe(whole)});
    }
    for (std::size_t j = i + 1; j < pressable.size(); ++j) {
      const UiObject& b = *pressable[j];
      if (nested(a, b) || nested(b, a)) continue;
      if (overlaps(ra, visible_part(b, b.world_rect())))
        faults.push_back({"overlap", path_of(a), "with " + path_of(b) + " " + describe(ra)});
    }
  }
}

void check_icons(const Collected& c, std::vector<LayoutFault>& faults) {
  for (const DrawnText& t : c.texts) {
    if (t.visible.empty()) continue;
    for (const UiObject* picture : c.pictures) {
      if (is_ancestor(*picture, t.label->object()) || picture == &t.label->object()) continue;
      const Rect r = visible_part(*picture, picture->world_rect());
      if (overlaps(r, t.visible) && !inside(t.visible, r))
        faults.push_back({"icon over text", path_of(t.label->object()), "\"" + t.label->text + "\" under " + path_of(*picture)});
    }
  }
}

// Every text pixel's colour over what is behind it, against that: most of the block must read.
void check_contrast(const Collected& c, const Image& behind, std::vector<LayoutFault>& faults) {
  for (const DrawnText& t : c.texts) {
    const Rect r = intersection(t.visible, {0, 0, float(behind.width()), float(behind.height())});
    if (r.empty()) continue;
    const Rgba32 ink = to_rgba32(drawn_color(*t.label));
    std::vector<double> ratios;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x) {
        const Rgba32 bg = behind.get_pixel32(x, y);
        ratios.push_back(contrast_ratio(over(ink, bg), bg));
      }
    if (ratios.empty()) continue;
    const auto tenth = ratios.begin() + std::ptrdiff_t(ratios.size() / 10);
    std::nth_element(ratios.begin(), tenth, ratios.end());
    const double needed = t.reference_size >= 24.0f - 0.5f ? 3.0 : 4.5;
    if (*tenth < needed) {
      std::ostringstream detail;
      detail << "\"" << t.label->text << "\" " << std::round(*tenth * 100) / 100 << ":1, needs " << needed << ":1";
      faults.push_back({"contrast", path_of(t.label->object()), detail.str()});
    }
  }
}

// What a key looks like: lower-case words joined by underscores.
bool looks_like_key(const std::string& text) {
  static const std::regex key_shape("[a-z][a-z0-9]*(_[a-z0-9]+)+");
  return std::regex_match(text, key_shape);
}

// Names printed on a game controller, which a player reads as printed in every language.
const std::set<std::string> kPrintedOnTheController = {"A", "B", "X", "Y", "Back", "Start"};

void check_words(const Collected& c, const Words& words, std::vector<LayoutFault>& faults) {
  std::set<std::string> shown_texts(kPrintedOnTheController);
  for (const auto& [key, text] : words.shown) shown_texts.insert(text);
  for (const DrawnText& t : c.texts) {
    const std::string& text = t.label->text;
    const std::string where = path_of(t.label->object());
    if (words.english.contains(text) || looks_like_key(text)) {
      faults.push_back({"key shown", where, "\"" + text + "\"", text});
      continue;
    }
    if (words.language == "en" || shown_texts.contains(text)) continue;
    for (const auto& [key, english] : words.english) {
      if (english != text) continue;
      faults.push_back({"untranslated", where, "\"" + text + "\"", key});
      break;
    }
  }
}

}  // namespace

double contrast_ratio(Rgba32 a, Rgba32 b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string path_of(const UiObject& obj) {
  return obj.parent() ? path_of(*obj.parent()) + "/" + obj.name() : obj.name();
}

std::vector<LayoutFault> check_layout(Scene& scene, UiRenderer& renderer, const UiObject& top, bool reference,
                                      const Words& words) {
  // Behind the texts: the scene drawn with every label hidden.
  std::vector<std::pair<TextLabel*, float>> hidden;
  const auto hide = [&](auto& self, UiObject& o) -> void {
    for (TextLabel* label : o.get_components<TextLabel>()) {
      hidden.emplace_back(label, label->color.a);
      label->color.a = 0;
    }
    for (UiObject* child : o.children()) self(self, *child);
  };
  for (UiObject* root : scene.roots()) hide(hide, *root);
  renderer.draw(scene);
  const std::shared_ptr<Image> behind = renderer.capture();
  for (auto& [label, alpha] : hidden) label->color.a = alpha;
  renderer.draw(scene);

  const UiObject* canvas = scene.find("Canvas");
  const float canvas_scale = canvas ? pixel_scale(canvas->world_matrix()).y : 1.0f;
  Collected c;
  collect(top, renderer.texts(), canvas_scale, c);
  std::vector<LayoutFault> faults;
  for (const DrawnText& t : c.texts) {
    check_text_fits(t, canvas_scale, faults);
    check_one_line(t, faults);
  }
  check_pressables(c.pressable, reference, canvas_scale, faults);
  check_icons(c, faults);
  check_contrast(c, *behind, faults);
  check_words(c, words, faults);
  return faults;
}

}  // namespace testsupport
