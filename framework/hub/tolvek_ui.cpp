#include "framework/hub/tolvek_ui.h"

#include "framework/gamepad/gamepad_mapping_window.h"
#include "framework/hub/tolvek.h"
#include "platform/base/log.h"
#include "platform/ui/scene.h"
#include "platform/widgets/button.h"

namespace tolvek {

using platform::UiObject;

UiObject* clone_unrotated(const platform::Template& tmpl, UiObject* parent) {
  if (!parent) return nullptr;
  UiObject* obj = parent->scene().instantiate(tmpl, parent);
  if (!obj) return nullptr;
  auto& t = obj->rect_transform();
  t.local_z = 0;
  t.local_scale = {1, 1, 1};
  t.rotation = 0;
  return obj;
}

void report_missing(const char* window, const char* field) {
  platform::log_line(std::string(window) + ": the window template has no " + field);
}

Tolvek* find_hub(const platform::Scene& scene) {
  UiObject* obj = scene.find("Tolvek");
  return obj ? obj->get_component<Tolvek>() : nullptr;
}

namespace {
void add_buttons_inside(const UiObject& element, std::vector<UiObject*>& out) {
  for (UiObject* child : element.children()) {
    if (child->get_component<platform::Button>()) out.push_back(child);
    add_buttons_inside(*child, out);
  }
}
}  // namespace

std::vector<UiObject*> buttons_inside(const UiObject& element) {
  std::vector<UiObject*> out;
  add_buttons_inside(element, out);
  return out;
}

std::vector<UiObject*> Tolvek_UI::get_list_btn() const {
  std::vector<UiObject*> out;
  for (const auto& area : area_btns) {
    if (UiObject* a = area.get()) {
      for (UiObject* child : a->children()) {
        out.push_back(child);
        add_buttons_inside(*child, out);  // a row's own buttons follow it
      }
    }
  }
  for (const auto& obj : obj_gamepad) {
    if (UiObject* o = obj.get()) out.push_back(o);
  }
  return out;
}

void Tolvek_UI::set_theme(platform::Rgba32 color) {
  const platform::RgbaF tint = platform::to_rgbaf(color);
  for (const auto& img : emp_theme) {
    if (img) img->color = tint;
  }
  for (const auto& txt : emp_theme_txt) {
    if (txt) txt->color = tint;
  }
}

void Tolvek_UI::close() {
  Tolvek* hub = find_hub(scene());
  const bool destroyed = hub && hub->close_window(object());
  // Without a hub, or when the hub returns false, the object is destroyed here, except one
  // carrying a GamepadMappingWindow, which is left standing.
  if (!destroyed && !object().get_component<GamepadMappingWindow>()) object().destroy();
}

void close_window(platform::UiObject& window, Tolvek_UI* ui) {
  if (ui) {
    ui->close();
  } else {
    window.destroy();
  }
}

}  // namespace tolvek
