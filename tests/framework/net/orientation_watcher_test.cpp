/*
 * Drives Tolvek_DeviceOrientationChange in a headless app and checks which of two scene objects it
 * leaves active and how often its two callbacks run. A test sets the simulated screen size or
 * device orientation, lets game time pass, then reads the objects and the counters. The liveness
 * flag is static and outlives a test's scene, so the fixture raises it again before each one.
 */
#include "framework/net/orientation_watcher.h"

#include <gtest/gtest.h>

#include "tests/support/headless_app.h"

namespace tolvek {
namespace {

using platform::DeviceOrientation;
using platform::UiObject;

struct OrientationFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  UiObject& portrait = app.scene.create("portrait");
  UiObject& landscape = app.scene.create("landscape");
  Tolvek_DeviceOrientationChange* watcher = nullptr;
  int resolution_events = 0, orientation_events = 0;

  OrientationFixture() {
    Tolvek_DeviceOrientationChange::isAlive = true;  // shared by every watcher of the run
    app.platform.device.set_screen_size({720, 1280});
    app.platform.device.set_orientation(DeviceOrientation::Portrait);
  }
  // Set the starting screen size before calling this, because the step at its end already runs the
  // watcher against it. A second call replaces the watcher pointer, while both watchers feed the
  // same counters.
  void start_watcher() {
    watcher = &app.scene.create("watcher").add_component<Tolvek_DeviceOrientationChange>();
    watcher->emp_portrait = {platform::Ref<UiObject>(&portrait)};
    watcher->emp_Landscape = {platform::Ref<UiObject>(&landscape)};
    watcher->OnResolutionChange = [this] { ++resolution_events; };
    watcher->OnOrientationChange = [this] { ++orientation_events; };
    app.driver.step();
  }
};

TEST_F(OrientationFixture, TurningToLandscapeSwitchesWithinASecond) {
  start_watcher();
  EXPECT_TRUE(portrait.active_self());
  EXPECT_FALSE(landscape.active_self());
  app.platform.device.set_screen_size({1280, 720});
  app.platform.device.set_orientation(DeviceOrientation::LandscapeLeft);
  app.driver.run_for(1.0);
  EXPECT_FALSE(watcher->get_status_portrait());
  EXPECT_TRUE(landscape.active_self());
  EXPECT_FALSE(portrait.active_self());
  EXPECT_EQ(resolution_events, 1);
  EXPECT_EQ(orientation_events, 1);
}

TEST_F(OrientationFixture, FaceUpChangesNothingAndUpsideDownKeepsTheLayout) {
  start_watcher();
  app.platform.device.set_orientation(DeviceOrientation::FaceUp);
  app.driver.run_for(1.5);
  EXPECT_EQ(orientation_events, 0);
  app.platform.device.set_orientation(DeviceOrientation::PortraitUpsideDown);
  app.driver.run_for(1.5);
  EXPECT_EQ(orientation_events, 1);
  EXPECT_TRUE(watcher->get_status_portrait());
  EXPECT_TRUE(portrait.active_self());
}

TEST_F(OrientationFixture, SquareScreenIsPortrait) {
  app.platform.device.set_screen_size({800, 800});
  start_watcher();
  EXPECT_TRUE(watcher->get_status_portrait());
  EXPECT_TRUE(portrait.active_self());
}

TEST_F(OrientationFixture, DestroyingOneWatcherStopsThemAll) {
  start_watcher();
  Tolvek_DeviceOrientationChange* first = watcher;
  start_watcher();
  first->object().destroy();
  // The second watcher still exists here, and 2 s is twice the wait in which the landscape test
  // sees its change, so a count of 0 means that it stopped too.
  app.platform.device.set_screen_size({1280, 720});
  app.driver.run_for(2.0);
  EXPECT_EQ(resolution_events, 0);
}

}  // namespace
}  // namespace tolvek
