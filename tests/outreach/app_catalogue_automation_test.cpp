// The catalogue box driven as a player drives it, through the automation channel's taps and tree,
// once the hub has opened it (the settings box's row does that in the app).
#include <gtest/gtest.h>

#include "platform/automation/automation_channel.h"
#include "platform/automation/automation_target.h"
#include "platform/base/json.h"
#include "tests/outreach/outreach_scene.h"

namespace tolvek {
namespace {

using platform::Json;

// The headless app as the channel's target: pointer input goes through the driver's queue, as the
// desktop backend's goes through its router.
class HeadlessTarget final : public platform::AutomationTarget {
 public:
  explicit HeadlessTarget(testsupport::HeadlessApp& app) : app_(app) {}
  platform::Scene& scene() override { return app_.scene; }
  void step(double dt) override {
    app_.platform.http.wait_for_activity(5);  // replies from loopback take a little wall time
    app_.driver.step(dt);
  }
  void queue_pointer(platform::PointerAction action, platform::Vec2 screen) override {
    switch (action) {
      case platform::PointerAction::Press: app_.driver.press(screen); break;
      case platform::PointerAction::Move: app_.driver.move(screen); break;
      case platform::PointerAction::Release: app_.driver.release(screen); break;
    }
  }
  void queue_key(platform::KeyCode code, bool down) override {
    if (down) {
      app_.platform.input.press(code);
    } else {
      app_.platform.input.release(code);
    }
  }
  void queue_text(std::string) override {}
  bool save_screenshot(const std::filesystem::path&) override { return false; }

 private:
  testsupport::HeadlessApp& app_;
};

struct AutomatedCatalogue : OutreachScene {
  HeadlessTarget target{app};
  platform::AutomationChannel channel{target};
  Json ask(const Json& request) { return platform::parse_json(channel.handle(platform::to_json_text(request))).value_or(Json()); }
  // The texts of the shown app rows' names, in order.
  std::vector<std::string> row_names() {
    const Json tree = ask({{"cmd", "tree"}});
    std::vector<std::string> names;
    for (const Json& node : tree["nodes"]) {
      const std::string path = node["path"];
      if (!node["shown"].get<bool>() || !path.ends_with("/name/name") || path.find("/item_app") == std::string::npos) continue;
      for (const Json& c : node["components"])
        if (c.contains("text")) names.push_back(c["text"]);
    }
    return names;
  }
  std::string box_path() const { return "Canvas/Tolvek Window"; }
};

TEST_F(AutomatedCatalogue, TapsReachTheRowsAndTheCategoryButtons) {
  start();
  hub->show_list_tolvek_app();
  settle();
  EXPECT_EQ(row_names(), (std::vector<std::string>{"Puzzle Harbour", "Star Hopper", "Sketch Notes", "Day Planner",
                                                   "Word Cards"}));

  const Json games = ask({{"cmd", "tap"}, {"at", box_path() + "/card/header/header_buttons/box_extension[2]"}});
  ASSERT_EQ(games["ok"], true) << games;
  ASSERT_EQ(ask({{"cmd", "advance"}, {"seconds", 1.0}})["ok"], true);
  settle();
  EXPECT_EQ(row_names(), (std::vector<std::string>{"Puzzle Harbour", "Star Hopper"}));

  const Json tree = ask({{"cmd", "tree"}});
  std::string second_row;
  for (const Json& node : tree["nodes"])
    if (std::string path = node["path"]; path.ends_with("/item_app[1]")) second_row = path;
  ASSERT_FALSE(second_row.empty()) << tree;
  const Json row = ask({{"cmd", "tap"}, {"at", second_row}});
  ASSERT_EQ(row["ok"], true) << row;
  ASSERT_EQ(app.platform.device.opened_urls().size(), 1u);
  EXPECT_EQ(app.platform.device.opened_urls()[0], "https://store.tolvek.example/apps/star-hopper");
}

}  // namespace
}  // namespace tolvek
