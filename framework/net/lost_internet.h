#pragma once
// The connectivity watcher: shows the offline elements while the device has no network, checks
// again every 5 seconds, and shows the online elements once the network is back.
#include <functional>
#include <vector>

#include "platform/ui/ui_object.h"

namespace tolvek {

class Tolvek;

class Tolvek_lost_internet : public platform::ComponentOf<Tolvek_lost_internet> {
 public:
  platform::Ref<Tolvek> tolvek;
  std::vector<platform::Ref<platform::UiObject>> emp_online;
  std::vector<platform::Ref<platform::UiObject>> emp_offline;
  std::function<void()> act_when_online;
  std::function<void()> act_when_offline;

  void set_model_by_status_internet(bool is_offline);
  void try_connect();
  platform::FrameTask act_try_connect();

  void visit_refs(platform::RefVisitor& v) override { v(tolvek, emp_online, emp_offline); }
};

}  // namespace tolvek
