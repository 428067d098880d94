#pragma once
// The loading window: a cover over the screen while a task runs under it, with an optional
// progress bar and a cancel button. The task belongs to the window and stops when it closes; the
// cancel action runs once, however the window closes (its own close, the back key, the hub closing
// every window), so that work the window's owner runs elsewhere stops with it.
#include "framework/hub/tolvek_ui.h"
#include "platform/widgets/slider.h"

namespace tolvek {

using Action = std::function<void()>;

class Tolvek_Window_Loading : public platform::ComponentOf<Tolvek_Window_Loading> {
 public:
  platform::Ref<Tolvek_UI> UI;
  platform::Ref<platform::Slider> slider_loading;
  platform::Ref<platform::UiObject> obj_btn_close_session;
  platform::Ref<platform::UiObject> obj_spinner;  // shown until the bar is

  void show_process();
  void set_session(platform::FrameTask session);
  void set_act_cancel_session(Action act) { act_cancel_session = std::move(act); }
  void close();
  // Runs the cancel action (once) and stops the task. The window stack calls it before the window
  // goes, and so does destroying the window in any other way.
  void cancel_session();
  void on_destroy() override { cancel_session(); }
  // The task running under the window, 0 when none.
  platform::TaskId session() const { return session_loading; }

  void visit_refs(platform::RefVisitor& v) override { v(UI, slider_loading, obj_btn_close_session, obj_spinner); }

 private:
  platform::TaskId session_loading = 0;
  Action act_cancel_session;
};

}  // namespace tolvek
