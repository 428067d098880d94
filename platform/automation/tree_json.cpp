/*
 * Builds a flat JSON array of UI objects by walking the tree recursively, each parent ahead of its
 * children. Each object becomes one entry with its path, flags, rectangle and a list of
 * components. A component gets its type name, then the fields shared by graphics and selectables,
 * then those of the first specific widget type it matches. The functions only read the scene, and
 * floats pass through rounded() on their way out, except colours, which become hex text.
 */
#include "platform/automation/tree_json.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/automation/node_path.h"
#include "platform/interfaces/audio_source.h"
#include "platform/ui/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text_label.h"

namespace platform {

namespace {

std::string type_name(const Component& c) {
  // typeid on a reference to a polymorphic object gives its dynamic type, so a Button held as a
  // Component is reported as Button.
  const char* mangled = typeid(c).name();
  int status = 0;
  // __cxa_demangle returns memory from malloc, so the pointer must be released with std::free, not
  // delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  // When demangling fails, the raw name is reported instead.
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  constexpr std::string_view kEngine = "platform::";
  // Only a leading prefix goes: "platform::Slider" becomes "Slider", while a type from another
  // namespace keeps its full name.
  if (name.starts_with(kEngine)) name.erase(0, kEngine.size());
  return name;
}

// Layout results are floats; four decimals keep the JSON readable and lose nothing visible.
double rounded(float v) { return std::round(double(v) * 1e4) / 1e4; }

Json rect_json(const Rect& r) { return Json::array({rounded(r.x), rounded(r.y), rounded(r.w), rounded(r.h)}); }

const char* state_name(Selectable::State s) {
  switch (s) {
    case Selectable::State::Highlighted: return "highlighted";
    case Selectable::State::Pressed: return "pressed";
    case Selectable::State::Selected: return "selected";
    case Selectable::State::Disabled: return "disabled";
    // Normal shares the final return with any value outside the enumerators.
    case Selectable::State::Normal: break;
  }
  return "normal";
}

const char* content_type_name(InputField::ContentType t) {
  switch (t) {
    case InputField::ContentType::Password: return "password";
    case InputField::ContentType::DecimalNumber: return "decimal";
    case InputField::ContentType::IntegerNumber: return "integer";
    case InputField::ContentType::EmailAddress: return "email";
    case InputField::ContentType::Standard: break;
  }
  return "standard";
}

void add_selectable(Json& out, const Selectable& s) {
  out["interactable"] = s.interactable;
  out["state"] = state_name(s.state());
  // The colour configured for the normal state, whichever state is reported above.
  out["normal_color"] = color_text(s.colors.normal);
}

void add_graphic(Json& out, const Graphic& g) {
  out["tint"] = color_text(g.color);
  out["raycast_target"] = g.raycast_target;
}

}  // namespace

std::string color_text(RgbaF color) {
  const Rgba32 c = to_rgba32(color);
  // Room for "#", eight hex digits and the terminating zero. For example {1, 0.5, 0, 1} gives
  // "#ff8000ff", as 127.5 rounds to the even 128.
  char text[10];
  std::snprintf(text, sizeof(text), "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
  return text;
}

Json describe_component(const Component& component) {
  Json out = Json::object();
  out["type"] = type_name(component);
  // These two tests stand apart from the chain below because a component may pass them and still
  // match a specific type there.
  if (const auto* g = component_cast<Graphic>(&component)) add_graphic(out, *g);
  if (const auto* s = component_cast<Selectable>(&component)) add_selectable(out, *s);
  if (const auto* image = component_cast<ImageWidget>(&component)) {
    const Picture* p = image->picture.get();
    // The key is written even without a picture, so a reader can count on finding it.
    out["picture"] = p ? Json::array({rounded(p->rect.w), rounded(p->rect.h)}) : Json();
    out["sliced"] = image->type == ImageWidget::Type::Sliced;
  } else if (const auto* label = component_cast<TextLabel>(&component)) {
    out["text"] = label->text;
    out["font_size"] = rounded(label->font_size);
  } else if (const auto* slider = component_cast<Slider>(&component)) {
    out["value"] = rounded(slider->value());
    out["min"] = rounded(slider->min_value());
    out["max"] = rounded(slider->max_value());
    out["whole_numbers"] = slider->whole_numbers();
  } else if (const auto* field = component_cast<InputField>(&component)) {
    out["text"] = field->text();
    out["placeholder"] = field->placeholder;
    out["content_type"] = content_type_name(field->content_type);
  } else if (const auto* dropdown = component_cast<Dropdown>(&component)) {
    out["options"] = dropdown->options;
    out["value"] = dropdown->value();
    out["expanded"] = dropdown->expanded();
  } else if (const auto* scroll = component_cast<ScrollRect>(&component)) {
    out["vertical_position"] = rounded(scroll->vertical_normalized_position());
  } else if (const auto* audio = dynamic_cast<const AudioSource*>(&component)) {
    out["playing"] = audio->is_playing();
    // The clip must be tested before its length is read; an audio source without one still gets
    // the key.
    out["clip_seconds"] = audio->clip() ? Json(rounded(audio->clip()->length_seconds())) : Json();
    out["loop"] = audio->loop();
  }
  return out;
}

Json describe_node(const UiObject& obj) {
  Json out = Json::object();
  out["path"] = node_path(obj);
  out["name"] = obj.name();
  out["active"] = obj.active_self();
  out["shown"] = obj.shown();
  out["rect"] = rect_json(obj.world_rect());
  Json components = Json::array();
  // Components keep the order in which the object holds them, and each yields one entry, even a
  // type with no fields beyond its name.
  for (const auto& c : obj.components()) components.push_back(describe_component(*c));
  out["components"] = std::move(components);
  return out;
}

namespace {
void describe_below(const UiObject& obj, Json& out) {
  // Adding the object before descending gives the depth-first order. The array has no nesting, so
  // parentage shows only in the paths.
  out.push_back(describe_node(obj));
  for (std::size_t i = 0; i < obj.child_count(); ++i) describe_below(*obj.child(i), out);
}
}  // namespace

Json describe_tree(const Scene& scene, const UiObject* subtree) {
  Json out = Json::array();
  // With a subtree given, the scene argument is not consulted.
  if (subtree) {
    describe_below(*subtree, out);
  } else {
    for (const UiObject* root : scene.roots()) describe_below(*root, out);
  }
  return out;
}

}  // namespace platform
