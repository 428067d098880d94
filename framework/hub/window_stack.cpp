// The window stack: every framework window is pushed when it opens and leaves when it closes; the
// back key and each window's close button close from the top.
#include <algorithm>

#include "framework/gamepad/gamepad_mapping_window.h"
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/tolvek_ui.h"
#include "framework/hub/window_loading.h"
#include "framework/lang/tolvek_lang_show.h"
#include "platform/base/log.h"
#include "platform/ui/scene.h"

namespace tolvek {

using platform::UiObject;

namespace {

// A template keeps the texts of the language it was authored in: its clone shows the current one.
void refresh_texts(UiObject& obj) {
  // An object's own labels are refreshed before those of its children, and on_refresh runs with
  // them.
  for (Tolvek_lang_show* texts : obj.get_components<Tolvek_lang_show>()) texts->load_lang_emp();
  for (UiObject* child : obj.children()) refresh_texts(*child);
}

}  // namespace

// Clones the template under the canvas. When the canvas or the clone is lacking it returns null
// with a log line, and the stack stays as it was. The texts are refreshed before the window is
// pushed.
UiObject* Tolvek::create_window(const platform::Template& obj_template) {
  UiObject* canvas = scene().find("Canvas");
  if (!canvas) {
    platform::log_line("create_window: the scene has no shown object named \"Canvas\"");
    return nullptr;
  }
  UiObject* window = scene().instantiate(obj_template, canvas);
  if (!window) {
    platform::log_line("create_window: the window template is missing");
    return nullptr;
  }
  window->set_name("Tolvek Window");
  auto& t = window->rect_transform();
  t.local_z = 0;
  t.local_scale = {1, 1, 1};
  t.rotation = 0;
  t.stretch_full();
  refresh_texts(*window);
  add_window(*window);
  return window;
}

void Tolvek::add_window(UiObject& obj_window) {
  // The index is taken before the push, so it equals the window's own position: with two windows
  // open, the new one gets 2.
  if (auto* ui = obj_window.get_component<Tolvek_UI>()) ui->index_window = int(list_Window.size());
  list_Window.emplace_back(&obj_window);
}

bool Tolvek::is_on_stack(const UiObject& obj_window) const {
  return std::any_of(list_Window.begin(), list_Window.end(),
                     [&](const platform::Ref<UiObject>& w) { return w.get() == &obj_window; });
}

UiObject* Tolvek::window_at(std::size_t index) const {
  // An index past the end gives null, as does an entry whose window is gone.
  return index < list_Window.size() ? list_Window[index].get() : nullptr;
}

// Returns true only when the window was destroyed: a bad index, an empty entry and a window that
// is merely hidden all give false.
bool Tolvek::close_window(int index_close) {
  if (index_close < 0 || index_close >= int(list_Window.size())) return false;
  UiObject* window = list_Window[std::size_t(index_close)].get();
  if (!window) return false;
  // Off the stack, and a loading window's cancel action run, before the window goes: the action may
  // open or close windows itself, even this one.
  list_Window.erase(list_Window.begin() + index_close);
  if (auto* loading_window = window->get_component<Tolvek_Window_Loading>()) loading_window->cancel_session();

  bool destroyed = false;
  auto* ui = window->get_component<Tolvek_UI>();
  // A window flagged is_not_destroy is hidden and kept; the gamepad mapping window does this
  // through its own method.
  if (ui && ui->is_not_destroy) {
    auto* mapping = window->get_component<GamepadMappingWindow>();
    if (window->name() == "Window_Gamepad" && mapping) {
      mapping->hide_mapping_panel();
    } else {
      window->set_active(false);
    }
  } else {
    window->destroy();
    destroyed = true;
  }

  // The stack is read again here because the cancel action may have changed it. If windows remain
  // and a control type is set, the gamepad gets the buttons of the top window, whichever one was
  // closed. The scroll area is replaced only if the top window has one.
  if (list_Window.empty()) {
    if (act_after_close_all_box) act_after_close_all_box();
  } else if (type_control != TypeControl::None) {
    UiObject* top = list_Window.back().get();
    auto* top_ui = top ? top->get_component<Tolvek_UI>() : nullptr;
    Tolvek_game* g = game.get();
    if (top_ui && g) {
      g->set_list_button_gamepad_console(top_ui->get_list_btn(), 100);
      if (top_ui->scrollRect) g->scrollRect_gamepad_console = top_ui->scrollRect;
    }
  }
  return destroyed;
}

bool Tolvek::close_window(const UiObject& obj_window) {
  const auto entry = std::find_if(list_Window.begin(), list_Window.end(),
                                  [&](const platform::Ref<UiObject>& w) { return w.get() == &obj_window; });
  if (entry == list_Window.end()) return false;
  return close_window(int(entry - list_Window.begin()));
}

void Tolvek::close_all_window() {
  while (!list_Window.empty()) {
    // close_window returns without erasing an entry whose window is gone, so such entries are
    // dropped here; otherwise the loop would not end.
    if (!list_Window.front()) {
      list_Window.erase(list_Window.begin());
    } else {
      close_window(0);
    }
  }
}

void Tolvek::close() {
  close_all_window();
  if (act_after_close_all_box) act_after_close_all_box();
}

void Tolvek::clear_contain(UiObject& area_body) {
  for (UiObject* child : area_body.children()) child->destroy();
}

platform::Rgba32 Tolvek::get_color_highlight_blur(int fade) const {
  // The sum is made in int and clamped before narrowing, so a channel cannot wrap: with a fade of
  // 50, 230 becomes 255 and 100 becomes 150.
  auto up = [fade](std::uint8_t c) { return std::uint8_t(std::clamp(int(c) + fade, 0, 255)); };
  return {up(color_highlight.r), up(color_highlight.g), up(color_highlight.b), 255};
}

}  // namespace tolvek
