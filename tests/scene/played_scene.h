#pragma once
// The authored scene with the shipped art on the headless platform, as the scene tests play it.
#include <gtest/gtest.h>

#include "framework/hub/tolvek.h"
#include "framework/net/orientation_watcher.h"
#include "game/apps.h"
#include "game/art_paths.h"
#include "game/paint_manager.h"
#include "platform/ui/pointer.h"
#include "scene/colouring_scene.h"
#include "tests/support/headless_app.h"

namespace scene {

using namespace platform;
using colouring::Apps;
using colouring::Paint_Manager;
using colouring::pic_type;

struct PlayedScene {
  explicit PlayedScene(Vec2 screen = {1280, 720}) : app(screen) {
    tolvek::Tolvek_DeviceOrientationChange::isAlive = true;  // each scene is a run of its own
    // No server: the scene is played by itself.
    build_colouring_scene(app.scene, {.assets_dir = colouring::assets_dir(), .picture_pixels = 256, .watch_server = false});
    app.driver.step();  // "App" starts: the hub, the thumbnails, the level
    apps = app.scene.find("App")->get_component<Apps>();
    paint = app.scene.find("App")->get_component<Paint_Manager>();
  }

  UiObject& thumbs() const { return *apps->tr_menu_lits_pic; }

  void tap_on(const UiObject& obj) {
    app.scene.layout();
    const auto point = reachable_point(app.scene, obj);
    ASSERT_TRUE(point) << obj.name() << " cannot be reached by the pointer";
    app.driver.tap(*point);
    app.driver.step();
  }

  void back_key() { key(KeyCode::Escape); }

  // A key pressed and let go, and the frame that sees it.
  void key(KeyCode code) {
    app.platform.input.tap(code);
    app.driver.step();
  }

  int first_of_kind(pic_type kind) const {
    for (std::size_t i = 0; i < apps->pic.size(); ++i) {
      if (apps->pic[i]->type == kind) return int(i);
    }
    return -1;
  }

  testsupport::HeadlessApp app;
  Apps* apps = nullptr;
  Paint_Manager* paint = nullptr;
};

}  // namespace scene
