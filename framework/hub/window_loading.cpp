#include "framework/hub/window_loading.h"

#include <utility>

namespace tolvek {

void Tolvek_Window_Loading::show_process() {
  object().set_active(true);
  if (slider_loading) slider_loading->object().set_active(true);
  if (obj_spinner) obj_spinner->set_active(false);
}

void Tolvek_Window_Loading::set_session(platform::FrameTask session) {
  if (obj_btn_close_session) obj_btn_close_session->set_active(true);
  session_loading = tasks().start(std::move(session));
}

void Tolvek_Window_Loading::cancel_session() {
  // Emptied before it runs, so a call made from inside the action finds nothing to repeat.
  if (Action act = std::exchange(act_cancel_session, nullptr)) act();
  if (session_loading) tasks().stop(std::exchange(session_loading, 0));
}

void Tolvek_Window_Loading::close() {
  cancel_session();
  close_window(object(), UI.get());
}

}  // namespace tolvek
