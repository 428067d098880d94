// Reshaping the screen from outside: the automation channel's "resize" on the desktop platform
// offscreen, as the app runs with --automation --headless, in this process.
#include <gtest/gtest.h>

#include "framework/net/orientation_watcher.h"
#include "tests/sdl/channel_over_demo.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using testsupport::ChannelOverDemo;
using tolvek::Tolvek_DeviceOrientationChange;

// Holds only the three values the tests compare. Window size is in window units and drawable size
// in pixels, so 360x640 at scale 2 goes with a 720x1280 drawable.
Json shape(int w, int h, int dw, int dh, double scale) {
  return {{"window", {w, h}}, {"drawable", {dw, dh}}, {"scale", scale}};
}

// Walks the keys of the expected object, so further fields in the answer are ignored. A failed
// "ok" check returns from this helper only; the calling test carries on.
void expect_shape(const Json& answer, const Json& expected) {
  ASSERT_EQ(answer["ok"], true) << answer;
  for (const auto& [key, value] : expected.items()) EXPECT_EQ(answer[key], value) << key << " in " << answer;
}

TEST(ScreenChange, TheSceneTheDeviceAndTheOrientationWatcherSeeTheNewSize) {
  testsupport::TempDir dir;
  ChannelOverDemo app(dir.path());
  Tolvek_DeviceOrientationChange::isAlive = true;  // shared by every watcher of the run
  UiObject& portrait = app.scene.create("portrait");
  UiObject& landscape = app.scene.create("landscape");
  auto& watcher = app.scene.create("watcher").add_component<Tolvek_DeviceOrientationChange>();
  watcher.emp_portrait = {Ref<UiObject>(&portrait)};
  watcher.emp_Landscape = {Ref<UiObject>(&landscape)};
  int resolution_events = 0;
  watcher.OnResolutionChange = [&] { ++resolution_events; };
  expect_shape(app.ask({{"cmd", "window"}}), shape(1280, 720, 1280, 720, 1));
  // The watcher needs a frame to run before it shows the object for the current shape: 1280 is
  // wider than 720, so landscape is the active one.
  app.ask({{"cmd", "frames"}, {"count", 1}});
  EXPECT_TRUE(landscape.active_self());

  expect_shape(app.ask({{"cmd", "resize"}, {"width", 720}, {"height", 1280}}), shape(720, 1280, 720, 1280, 1));
  EXPECT_EQ(app.scene.screen_size(), (Vec2{720, 1280}));
  EXPECT_EQ(app.platform.device.screen_size(), (ScreenSize{720, 1280}));
  app.ask({{"cmd", "advance"}, {"seconds", 1.0}});
  // The count runs from the moment the callback was set, so it takes in the first frame as well as
  // the resize.
  EXPECT_EQ(resolution_events, 1);
  EXPECT_TRUE(portrait.active_self());
  EXPECT_FALSE(landscape.active_self());

  // The same pixels as half as many window units at 2x: the scene and the device see no change.
  expect_shape(app.ask({{"cmd", "resize"}, {"width", 360}, {"height", 640}, {"scale", 2}}),
               shape(360, 640, 720, 1280, 2));
  // 360 x 2 = 720 and 640 x 2 = 1280, the pixel size from before, which is why the event count
  // below has to stay at 1.
  EXPECT_EQ(app.platform.device.screen_size(), (ScreenSize{720, 1280}));
  app.ask({{"cmd", "advance"}, {"seconds", 1.0}});
  EXPECT_EQ(resolution_events, 1);
  // Without "scale" the scale stays as it is.
  expect_shape(app.ask({{"cmd", "resize"}, {"width", 400}, {"height", 300}}), shape(400, 300, 800, 600, 2));
  // The scene is measured in pixels: 400x300 units at the kept scale of 2 make 800x600.
  EXPECT_EQ(app.scene.screen_size(), (Vec2{800, 600}));
}

TEST(ScreenChange, BadValuesFailAndChangeNothing) {
  testsupport::TempDir dir;
  ChannelOverDemo app(dir.path());
  // The request leaves out "cmd", which the loop adds, and the error is matched by a part of its
  // text. A width of 5000 is within range by itself, but at scale 2 it makes 10000 pixels, over
  // the 8192 limit.
  struct Bad {
    Json request;
    const char* error_part;
  } bad[] = {
      {{{"width", 720}}, "\"width\" and \"height\""},
      {{{"width", 0}, {"height", 720}}, "from 1 to 8192"},
      {{{"width", 8193}, {"height", 720}}, "from 1 to 8192"},
      {{{"width", 720.5}, {"height", 720}}, "whole numbers"},
      {{{"width", "720"}, {"height", 720}}, "whole numbers"},
      {{{"width", 720}, {"height", 720}, {"scale", 0.5}}, "\"scale\" must be a number from 1 to 4"},
      {{{"width", 720}, {"height", 720}, {"scale", 5}}, "\"scale\" must be a number from 1 to 4"},
      {{{"width", 720}, {"height", 720}, {"scale", "2"}}, "\"scale\" must be a number from 1 to 4"},
      {{{"width", 5000}, {"height", 720}, {"scale", 2}}, "more than 8192 pixels a side"},
      {{{"width", 720}, {"height", 720}, {"x", 10}}, "both or neither"},
      {{{"width", 720}, {"height", 720}, {"x", 10}, {"y", 20}}, "a headless screen has no place"},
  };
  for (Bad& b : bad) {
    b.request["cmd"] = "resize";
    const Json answer = app.ask(b.request);
    EXPECT_EQ(answer["ok"], false) << b.request;
    EXPECT_NE(answer.value("error", "").find(b.error_part), std::string::npos) << answer;
    // Asked after each request, so a value that was applied before the refusal shows up at the
    // request that caused it.
    expect_shape(app.ask({{"cmd", "window"}}), shape(1280, 720, 1280, 720, 1));
  }
  EXPECT_EQ(app.scene.screen_size(), (Vec2{1280, 720}));
  // Neither the refused resizes nor the "window" questions may advance the scene.
  EXPECT_EQ(app.scene.frame(), 0) << "no frame ran";
}

}  // namespace
}  // namespace platform
