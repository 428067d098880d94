/*
 * Shows a message through the hub and gives it a button that closes it. The button's callback
 * holds a Ref to the window and tests it before closing.
 */
#include "game/done_msg.h"

#include "framework/hub/tolvek.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"

namespace colouring {

void show_done_msg(tolvek::Tolvek& hub, const std::string& title, const std::string& text, tolvek::Msg_Icon icon) {
  tolvek::Tolvek_Window_Msg* msg = hub.show_msg(title, text, icon);
  if (!msg) return;
  platform::Ref<tolvek::Tolvek_Window_Msg> window(msg);
  msg->add_btn_msg(tolvek::localized(hub.scene(), "game_done", "Done"), [window] {
    if (window) window->close();
  });
  msg->update_btns_gamepad_console();
}

}  // namespace colouring
