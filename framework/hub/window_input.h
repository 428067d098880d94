#pragma once
// The input window: a title, a tip and one text field, either sent to the server as a search or
// handed to a callback.
#include <optional>
#include <string>

#include "framework/hub/tolvek_ui.h"
#include "platform/net/post_form.h"
#include "platform/widgets/input_field.h"

namespace tolvek {

class Tolvek;

// Shows `text` in the empty field, saying what to type there.
void show_placeholder(platform::InputField* field, const std::string& text);

using TextCallback = std::function<void(const std::string&)>;

enum class Window_Input_Type { send_and_act_done = 0, act_done = 1 };

class Tolvek_Window_Input : public platform::ComponentOf<Tolvek_Window_Input> {
 public:
  platform::Ref<Tolvek_UI> UI;
  platform::Ref<platform::TextLabel> title;
  platform::Ref<platform::TextLabel> tip;
  platform::Ref<platform::ImageWidget> img_icon;
  platform::Ref<platform::InputField> inp_text;

  void load(Tolvek& cr);
  void set_icon(platform::PictureRef sp_icon);
  void set_title(const std::string& s_title);
  void set_tip(const std::string& s_tip);
  void set_type(Window_Input_Type t) { type = t; }
  void set_input(const std::string& s_txt);
  void set_placeholder(const std::string& s_placeholder) { show_placeholder(inp_text.get(), s_placeholder); }
  void set_frm(platform::PostForm frm) { frm_temp = std::move(frm); }
  void set_act_done(TextCallback act) { act_done = std::move(act); }
  void inp_done_act();
  void close();

  void visit_refs(platform::RefVisitor& v) override { v(UI, title, tip, img_icon, inp_text, tolvek); }

 private:
  std::optional<platform::PostForm> frm_temp;
  TextCallback act_done;
  platform::Ref<Tolvek> tolvek;
  Window_Input_Type type = Window_Input_Type::send_and_act_done;
};

// The text with white space removed at both ends.
std::string trim(const std::string& text);


}  // namespace tolvek
