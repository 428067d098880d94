/*
 * Drives the home screen on the headless app: the picture grid, opening a picture, the way back
 * and the stored level. The fixture builds three pictures and steps once so that "App" starts.
 * Tests that need another catalogue, or a level stored beforehand, build their own scene, because
 * both must be in place before that first step.
 */
#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

namespace colouring {
namespace {

using platform::UiObject;

struct HomeFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  // Picture 1 has no regions and is therefore of kind paint.
  testing::GameScene gs{app, {3, 0, 5}};
  HomeFixture() { app.driver.step(); }  // "App" starts
};

TEST_F(HomeFixture, CatalogueGivesOneThumbnailPerPictureInOrder) {
  UiObject* grid = gs.apps->tr_menu_lits_pic.get();
  ASSERT_EQ(grid->child_count(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(grid->child(i)->get_component<Thumb_Item>()->img_avatar->picture, gs.pics[i]->sp_avatar);
  }
  grid->child(2)->get_component<Thumb_Item>()->click();
  EXPECT_TRUE(gs.pics[2]->object().active_self());
  EXPECT_FALSE(gs.pics[0]->object().active_self());
  EXPECT_TRUE(gs.apps->panel_play->active_self());
  EXPECT_FALSE(gs.apps->panel_home->active_self());
  // Picture 2 was opened, and the progress slider ends at its five regions.
  EXPECT_EQ(gs.paint->slider_done->max_value(), 5);
}

TEST(HomeScreen, EmptyCatalogueGivesAnEmptyGridAndLevelZero) {
  testsupport::HeadlessApp app;
  testing::GameScene gs{app, {}};
  app.driver.step();
  EXPECT_EQ(gs.apps->tr_menu_lits_pic->child_count(), 0u);
  EXPECT_EQ(gs.apps->txt_level->text, "0");
  EXPECT_TRUE(gs.apps->panel_home->active_self());
  EXPECT_FALSE(gs.apps->panel_play->active_self());
  EXPECT_FALSE(gs.stage->active_self());
}

TEST_F(HomeFixture, BackKeyOnThePaintingPanelClosesAWindowFirstThenGoesHome) {
  gs.apps->btn_play(0);
  UiObject& tmpl = gs.hub_scene.plain_window_template("w");
  // The Ref turns false once the window is destroyed, which is how its closing is seen below.
  platform::Ref<UiObject> window(gs.hub.create_window(&tmpl));
  // A tap is handled in the next step, and each one undoes a single layer: first the window, then
  // the panel.
  app.platform.input.tap(platform::KeyCode::Escape);
  app.driver.step();
  EXPECT_FALSE(window);
  EXPECT_TRUE(gs.apps->panel_play->active_self()) << "the picture stays open under the window";
  app.platform.input.tap(platform::KeyCode::Escape);
  app.driver.step();
  EXPECT_TRUE(gs.apps->panel_home->active_self());
  EXPECT_FALSE(gs.apps->panel_play->active_self());
  EXPECT_EQ(gs.hub.window_count(), 0u) << "going home opened nothing";
}

TEST_F(HomeFixture, LevelRisesByOneAndIsStored) {
  gs.apps->add_level();
  gs.apps->add_level();
  EXPECT_EQ(gs.apps->txt_level->text, "2");
  EXPECT_EQ(app.platform.prefs.get_int("level"), 2);
}

TEST(HomeScreen, StoredLevelIsShownAtStart) {
  testsupport::HeadlessApp app;
  // Stored before the scene exists, since the level is read at start.
  app.platform.prefs.set_int("level", 41);
  testing::GameScene gs{app, {1}};
  app.driver.step();
  EXPECT_EQ(gs.apps->txt_level->text, "41");
  gs.apps->add_level();
  EXPECT_EQ(app.platform.prefs.get_int("level"), 42);
}

}  // namespace
}  // namespace colouring
