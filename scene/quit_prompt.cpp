#include "scene/quit_prompt.h"

#include "framework/hub/window_msg.h"

namespace scene {

void QuitPrompt::show_list_app_where_exit() {
  tolvek::Tolvek* hub = hub_.get();
  if (!hub) return;
  auto question = std::make_shared<platform::Ref<tolvek::Tolvek_Window_Msg>>();
  *question = hub->show_msg(
      "Quit", "Leave Tolvek Colouring? Your colouring and level are kept.",
      [hub_ref = hub_] {
        if (tolvek::Tolvek* h = hub_ref.get()) h->app_exit();
      },
      [question] {
        if (tolvek::Tolvek_Window_Msg* m = question->get()) m->close();
      });
}

}  // namespace scene
