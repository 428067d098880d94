#pragma once
// What the back key offers on an empty window stack while the app has no catalogue of the
// developer's other apps: a question whether to quit the game.
#include "framework/hub/app_catalogue.h"
#include "framework/hub/tolvek.h"

namespace scene {

class QuitPrompt : public tolvek::AppCatalogue {
 public:
  explicit QuitPrompt(tolvek::Tolvek& hub) : hub_(&hub) {}
  void show_list_tolvek_app() override {}  // no catalogue to show
  void show_list_app_where_exit() override;

 private:
  platform::Ref<tolvek::Tolvek> hub_;
};

}  // namespace scene
