/*
 * Fills a message window from its template and adds answer buttons. load comes first, because it
 * stores the hub and applies the theme colour. Buttons are then added one by one, and
 * update_btns_gamepad_console should follow the last of them, as it passes on the list as it
 * stands at that moment. A missing text, icon or button part is logged and the call ends there,
 * without stopping the other setters.
 */
#include "framework/hub/window_msg.h"

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "platform/base/log.h"
#include "platform/ui/scene.h"

namespace tolvek {

using platform::UiObject;

void Tolvek_Window_Msg::load(Tolvek& hub) {
  tolvek = &hub;
  if (UI) UI->set_theme(hub.color_highlight);
}

void Tolvek_Window_Msg::close() {
  close_window(object(), UI.get());
}

// Null means that no button was made. A clone without a Button component is still returned, but
// act is then dropped and only the log tells.
UiObject* Tolvek_Window_Msg::add_btn_msg(const std::string& txt, Action act) {
  UiObject* panel = panel_msg_btn.get();
  if (!panel) {
    report_missing("Window Msg", "panel_msg_btn");
    return nullptr;
  }
  panel->set_active(true);
  UiObject* btn = clone_unrotated(item_btn_msg_template, panel);
  if (!btn) {
    report_missing("Window Msg", "item_btn_msg_template");
    return nullptr;
  }
  if (auto* label = btn->get_component_in_children<platform::TextLabel>(true)) label->text = txt;
  if (auto* button = btn->get_component<platform::Button>()) {
    button->replace_all(std::move(act));
  } else {
    report_missing("Window Msg", "a button on item_btn_msg_template");
  }
  return btn;
}

void Tolvek_Window_Msg::set_title(const std::string& s) {
  if (!msg_title) return report_missing("Window Msg", "msg_title");
  msg_title->text = s;
  // Switched on here so that a template may keep its title hidden until one is set.
  msg_title->object().set_active(true);
}

void Tolvek_Window_Msg::set_msg(const std::string& s) {
  if (!msg_txt) return report_missing("Window Msg", "msg_txt");
  msg_txt->text = s;
}

void Tolvek_Window_Msg::set_icon(Msg_Icon icon) {
  switch (icon) {
    case Msg_Icon::Error: return set_icon_customer(icon_msg_error);
    case Msg_Icon::Success: return set_icon_customer(icon_msg_success);
    case Msg_Icon::Question: return set_icon_customer(icon_msg_question);
    case Msg_Icon::Alert: return;  // the template's own icon stays
  }
}

void Tolvek_Window_Msg::set_icon_customer(platform::PictureRef sp) {
  if (!icon_msg_img) return report_missing("Window Msg", "icon_msg_img");
  icon_msg_img->picture = std::move(sp);
}

void Tolvek_Window_Msg::update_btns_gamepad_console() {
  Tolvek* hub = tolvek.get();
  if (!hub || hub->type_control == TypeControl::None || !UI) return;
  if (Tolvek_game* game = hub->game.get()) game->set_list_button_gamepad_console(UI->get_list_btn(), 100);
}

}  // namespace tolvek
