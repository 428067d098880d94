#pragma once
// The app's own watch on its server, beside the connectivity watcher: a small request every few
// seconds, so that a server gone away shows on the screen (the watcher's offline set) before a
// button finds out, and a server back again lets requests go once more. It lives on the hub's
// object, apart from the hub's own tasks, which a feature may stop all at once.
#include "platform/ui/ref.h"
#include "platform/ui/ui_object.h"

namespace tolvek {

class Tolvek;

class Tolvek_server_watch : public platform::ComponentOf<Tolvek_server_watch> {
 public:
  platform::Ref<Tolvek> tolvek;

  // Starts the polling once; later calls change nothing.
  void watch(Tolvek& hub);

  void visit_refs(platform::RefVisitor& v) override { v(tolvek); }

 private:
  platform::FrameTask act_watch();
};

}  // namespace tolvek
