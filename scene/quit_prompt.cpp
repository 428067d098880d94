/*
 * Asks through the hub's message window whether to leave: one callback exits the app, the other
 * closes the question.
 */
#include "scene/quit_prompt.h"

#include "framework/hub/window_msg.h"
#include "scene/kit.h"

namespace scene {

void QuitPrompt::show_list_app_where_exit() {
  tolvek::Tolvek* hub = hub_.get();
  if (!hub) return;
  // The callbacks are handed over before the window exists, so the closing one shares this holder,
  // which is filled once show_msg returns.
  auto question = std::make_shared<platform::Ref<tolvek::Tolvek_Window_Msg>>();
  tolvek::Tolvek_Window_Msg* msg = hub->show_msg(
      "", "",
      [hub_ref = hub_] {
        if (tolvek::Tolvek* h = hub_ref.get()) h->app_exit();
      },
      [question] {
        if (tolvek::Tolvek_Window_Msg* m = question->get()) m->close();
      });
  *question = msg;
  if (!msg) return;
  // The texts follow a change of language while the question is open.
  auto* texts = msg->object().get_component<tolvek::Tolvek_lang_show>();
  if (!texts) texts = &msg->object().add_component<tolvek::Tolvek_lang_show>();
  if (msg->msg_title) localize_label(*texts, *msg->msg_title, "game_quit", "Quit");
  if (msg->msg_txt) localize_label(*texts, *msg->msg_txt, "game_quit_msg", "Leave Tolvek Colouring? Your level is kept.");
}

}  // namespace scene
