#include "framework/hub/window_loading.h"

namespace tolvek {

void Tolvek_Window_Loading::show_process() {
  object().set_active(true);
  if (slider_loading) slider_loading->object().set_active(true);
}

void Tolvek_Window_Loading::set_session(platform::FrameTask session) {
  if (obj_btn_close_session) obj_btn_close_session->set_active(true);
  session_loading = tasks().start(std::move(session));
}

void Tolvek_Window_Loading::close() {
  if (act_cancel_session) act_cancel_session();
  if (session_loading) tasks().stop(session_loading);
  if (UI) {
    UI->close();
  } else {
    object().destroy();
  }
}

}  // namespace tolvek
