// The hub's message, loading and input windows.
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/window_input.h"
#include "framework/hub/window_loading.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "framework/lang/tolvek_lang_show.h"
#include "platform/ui/scene.h"

namespace tolvek {

namespace {

// A button of a window whose template carries a Tolvek_lang_show follows a change of language
// while the window is open.
void follow_language(Tolvek_Window_Msg& msg, platform::UiObject* button, const std::string& key) {
  // A null button, a window without that component or a button without a label is skipped, and the
  // button keeps the text it was created with.
  auto* texts = msg.object().get_component<Tolvek_lang_show>();
  auto* label = button ? button->get_component_in_children<platform::TextLabel>(true) : nullptr;
  if (texts && label) texts->add(key, *label);
}

}  // namespace

// Opens the window and loads it with the hub before any text or button is set. When no window
// opens the result is null, and each show_msg() overload passes that on, so callers check it.
Tolvek_Window_Msg* Tolvek::create_msg() {
  auto* msg = open_window<Tolvek_Window_Msg>(*this, window_msg_template, "Window Msg");
  if (!msg) return nullptr;
  msg->object().set_name("Window Msg");
  msg->load(*this);
  return msg;
}

Tolvek_Window_Msg* Tolvek::show_msg(const std::string& s_msg) {
  Tolvek_Window_Msg* msg = create_msg();
  if (!msg) return nullptr;
  msg->set_msg(s_msg);
  msg->update_btns_gamepad_console();
  return msg;
}

// Builds on the one-text overload, as the icon and yes/no overloads build on this one, so a single
// call opens one window.
Tolvek_Window_Msg* Tolvek::show_msg(const std::string& s_title, const std::string& s_msg) {
  Tolvek_Window_Msg* msg = show_msg(s_msg);
  if (msg) msg->set_title(s_title);
  return msg;
}

Tolvek_Window_Msg* Tolvek::show_msg(const std::string& s_title, const std::string& s_msg, Msg_Icon icon) {
  Tolvek_Window_Msg* msg = show_msg(s_title, s_msg);
  if (msg) msg->set_icon(icon);
  return msg;
}

// Nothing is added here to close the message: an action that should dismiss it closes it itself,
// as act_delete_all_data_yes() and act_delete_all_data_no() do.
Tolvek_Window_Msg* Tolvek::show_msg(const std::string& s_title, const std::string& s_msg, Action act_msg_yes,
                                    Action act_msg_no) {
  Tolvek_Window_Msg* msg = show_msg(s_title, s_msg);
  if (!msg) return nullptr;
  msg->set_icon(Msg_Icon::Question);
  // The key that picks the text now is also the one registered for later language changes, so the
  // two must match; the No button goes by "cancel".
  follow_language(*msg, msg->add_btn_msg(localized(scene(), "msg_yes", "Yes"), std::move(act_msg_yes)), "msg_yes");
  follow_language(*msg, msg->add_btn_msg(localized(scene(), "cancel", "No"), std::move(act_msg_no)), "cancel");
  // Needed again, because the call inside show_msg(s_msg) ran before these two buttons existed.
  msg->update_btns_gamepad_console();
  return msg;
}

Tolvek_Window_Loading* Tolvek::show_loading() {
  auto* l = open_window<Tolvek_Window_Loading>(*this, window_loading_template, "window_loading");
  if (!l) return nullptr;
  l->object().set_name("window_loading");
  // get_loading_cur() and hide_loading() reach only the window stored here, so a later
  // show_loading() takes the place of an earlier one.
  loading = l;
  // Loading starts with the spinner and no bar; show_loading_with_process_bar() calls
  // show_process() after this, so the reset does not undo it.
  if (l->slider_loading) l->slider_loading->object().set_active(false);
  if (l->obj_spinner) l->obj_spinner->set_active(true);
  if (l->UI) l->UI->set_theme(color_highlight);
  // Load_Tolvek() clears `game` for anything but a game, so the buttons are then not registered,
  // even with a control type set.
  if (type_control != TypeControl::None && l->UI) {
    if (Tolvek_game* g = game.get()) g->set_list_button_gamepad_console(l->UI->get_list_btn(), 100);
  }
  return l;
}

Tolvek_Window_Loading* Tolvek::show_loading(platform::FrameTask session) {
  Tolvek_Window_Loading* l = show_loading();
  if (l) l->set_session(std::move(session));
  return l;
}

// The session is handed over before show_process() runs on the window.
Tolvek_Window_Loading* Tolvek::show_loading_with_process_bar(platform::FrameTask session) {
  Tolvek_Window_Loading* l = show_loading(std::move(session));
  if (l) l->show_process();
  return l;
}

Tolvek_Window_Loading* Tolvek::get_loading_cur() const { return loading.get(); }

void Tolvek::hide_loading() {
  if (Tolvek_Window_Loading* l = loading.get()) l->close();
}

Tolvek_Window_Input* Tolvek::show_search(TextCallback act_done_search) {
  auto* input = open_window<Tolvek_Window_Input>(*this, window_input_template, "Input window");
  if (!input) return nullptr;
  input->load(*this);
  input->set_icon(icon_tolvek_search);
  input->set_title(localized(scene(), "search", "Search"));
  input->set_tip("");
  input->set_placeholder(localized(scene(), "search_placeholder", "Words to search for"));
  // A default form, which the overload taking a form replaces.
  input->set_frm(frm_act("search"));
  input->set_act_done(std::move(act_done_search));
  return input;
}

// Opens the plain search, then overwrites its form and empty tip; the icon, title and placeholder
// stay.
Tolvek_Window_Input* Tolvek::show_search(platform::PostForm frm_search, TextCallback act_done_search,
                                         const std::string& s_search_tip) {
  Tolvek_Window_Input* input = show_search(std::move(act_done_search));
  if (!input) return nullptr;
  input->set_frm(std::move(frm_search));
  input->set_tip(s_search_tip);
  return input;
}

// Sets neither a form nor a done action, unlike show_search(); a caller that needs them adds them
// to the returned window.
Tolvek_Window_Input* Tolvek::show_input(const std::string& s_title, const std::string& s_tip,
                                        const std::string& s_txt) {
  auto* input = open_window<Tolvek_Window_Input>(*this, window_input_template, "Input window");
  if (!input) return nullptr;
  input->load(*this);
  input->set_icon(icon_tolvek_write);
  input->set_title(s_title);
  input->set_tip(s_tip);
  input->set_input(s_txt);
  return input;
}

}  // namespace tolvek
