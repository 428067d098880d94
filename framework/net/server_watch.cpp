#include "framework/net/server_watch.h"

#include "framework/hub/tolvek.h"
#include "framework/net/lost_internet.h"

namespace tolvek {

namespace {
// A server gone away shows within this, well before a player has waited long.
constexpr double kPollSeconds = 4.0;
}  // namespace

void Tolvek_server_watch::watch(Tolvek& hub) {
  tolvek = &hub;
  if (tasks().running_count() == 0) tasks().start(act_watch());
}

// While the server is away the connectivity watcher's own retries look for it, when there is a
// watcher; without one this loop does, so that requests are sent again once it is back.
platform::FrameTask Tolvek_server_watch::act_watch() {
  while (true) {
    co_await platform::wait_seconds(kPollSeconds);
    Tolvek* hub = tolvek.get();
    if (!hub) co_return;
    Tolvek_lost_internet* watcher = hub->tolvek_lost_internet.get();
    const bool was_answering = hub->get_status_server_answering();
    if (!was_answering && watcher && watcher->tasks().running_count() > 0) continue;
    co_await hub->probe_server();
    if (tolvek) tolvek->show_server_change(was_answering);
  }
}

}  // namespace tolvek
