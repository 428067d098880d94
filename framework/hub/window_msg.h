/*
 * Declares the component behind a message box: the widgets it shows, the pictures it can choose
 * from and the methods that fill it. It is given the hub through load. visit_refs reports the
 * references to live objects and the button template; a reference member added here has to be
 * added to that list too for the visitor to see it. The pictures are not on it.
 */
#pragma once
// The message window: a title, a text, an icon and a row of buttons.
#include <string>

#include "framework/hub/tolvek_ui.h"
#include "platform/widgets/button.h"

namespace tolvek {

class Tolvek;
using Action = std::function<void()>;

enum class Msg_Icon { Alert = 0, Error = 1, Success = 2, Question = 3 };

class Tolvek_Window_Msg : public platform::ComponentOf<Tolvek_Window_Msg> {
 public:
  platform::Ref<Tolvek_UI> UI;
  platform::Ref<Tolvek> tolvek;
  platform::PictureRef icon_msg_alert, icon_msg_error, icon_msg_success, icon_msg_question;
  platform::Ref<platform::ImageWidget> icon_msg_img;
  platform::Ref<platform::TextLabel> msg_title;
  platform::Ref<platform::TextLabel> msg_txt;
  platform::Ref<platform::UiObject> panel_msg_btn;
  platform::Template item_btn_msg_template;

  void load(Tolvek& hub);
  void close();
  platform::UiObject* add_btn_msg(const std::string& txt, Action act);
  void set_title(const std::string& s);
  void set_msg(const std::string& s);
  void set_icon(Msg_Icon icon);
  // Takes a picture directly instead of a Msg_Icon value.
  void set_icon_customer(platform::PictureRef sp);
  void update_btns_gamepad_console();

  void visit_refs(platform::RefVisitor& v) override {
    v(UI, tolvek, icon_msg_img, msg_title, msg_txt, panel_msg_btn, item_btn_msg_template);
  }
};

}  // namespace tolvek
