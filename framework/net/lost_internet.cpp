/*
 * Switches between the offline and online elements and repeats a delayed server probe: a try that
 * still finds the hub offline starts the next one, and the first that does not ends the loop.
 */
#include "framework/net/lost_internet.h"

#include "framework/hub/tolvek.h"

namespace tolvek {

namespace {
constexpr double kRetrySeconds = 5.0;

void show_all(std::vector<platform::Ref<platform::UiObject>>& objs, bool shown) {
  for (auto& o : objs) {
    if (o) o->set_active(shown);
  }
}
}  // namespace

void Tolvek_lost_internet::set_model_by_status_internet(bool is_offline) {
  show_all(emp_offline, is_offline);
  show_all(emp_online, !is_offline);
  const auto& fire = is_offline ? act_when_offline : act_when_online;
  if (fire) fire();
}

void Tolvek_lost_internet::try_connect() { tasks().start(act_try_connect()); }

platform::FrameTask Tolvek_lost_internet::act_try_connect() {
  co_await platform::wait_seconds(kRetrySeconds);
  Tolvek* hub = tolvek.get();
  if (!hub) co_return;
  co_await hub->probe_server();
  // The hub may be gone after the awaited probe, so the reference is tested again before the raw
  // pointer is used.
  if (!tolvek) co_return;
  if (hub->is_offline()) {
    try_connect();
    co_return;
  }
  tasks().stop_all();
  set_model_by_status_internet(false);
}

}  // namespace tolvek
