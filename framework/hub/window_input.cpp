#include "framework/hub/window_input.h"

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "framework/lang/localized.h"

namespace tolvek {

std::string trim(const std::string& text) {
  const char* ws = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(ws);
  // Text of white space alone has no first character to cut from, and substr would throw on npos.
  // Otherwise "  ab " gives first 2 and last 3, so two characters are kept.
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(ws);
  return text.substr(first, last - first + 1);
}

void show_placeholder(platform::InputField* field, const std::string& text) {
  if (!field) return;
  field->placeholder = text;
  field->force_label_update();
}

void Tolvek_Window_Input::load(Tolvek& cr) {
  tolvek = &cr;
  if (UI) UI->set_theme(cr.color_highlight);
  if (inp_text) {
    show_placeholder(inp_text.get(), localized(scene(), "inp_tip", "Type here"));
    // Return in the field does what the window's Done button does.
    platform::Ref<Tolvek_Window_Input> self(this);
    inp_text->on_end_edit = [self](const std::string&) {
      if (self) self->inp_done_act();
    };
  }
  hand_window_to_console(cr, UI.get());
}

void Tolvek_Window_Input::set_icon(platform::PictureRef sp_icon) {
  if (img_icon) img_icon->picture = std::move(sp_icon);
}

void Tolvek_Window_Input::set_title(const std::string& s_title) {
  if (title) title->text = s_title;
}

void Tolvek_Window_Input::set_tip(const std::string& s_tip) {
  if (tip) tip->text = s_tip;
}

void Tolvek_Window_Input::set_input(const std::string& s_txt) {
  if (inp_text) inp_text->set_text(s_txt);
}

void Tolvek_Window_Input::inp_done_act() {
  if (!inp_text) return report_missing("Input window", "inp_text");
  const std::string text = trim(inp_text->text());
  if (text.empty()) return;
  // Without a form there is nothing to send: the text goes to the callback as in act_done mode.
  if (type == Window_Input_Type::act_done || !frm_temp) {
    if (act_done) act_done(text);
    return;
  }
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  // A copy: confirming again must not send the earlier search words too.
  platform::PostForm frm = *frm_temp;
  frm.add_field("search", text);
  // act_done is passed as a copy, not moved, so that a second confirmation still has it.
  hub->send(std::move(frm), act_done, nullptr);
}

void Tolvek_Window_Input::close() {
  if (Tolvek* hub = tolvek.get()) hub->play_sound_click();
  close_window(object(), UI.get());
}

}  // namespace tolvek
