// The authored scene with the shipped art, played on the headless platform.
#include <gtest/gtest.h>

#include "framework/hub/tolvek.h"
#include "game/apps.h"
#include "game/art_paths.h"
#include "game/paint_manager.h"
#include "platform/interfaces/audio_source.h"
#include "platform/ui/pointer.h"
#include "platform/store/pref_store.h"
#include "platform/widgets/button.h"
#include "platform/widgets/text_label.h"
#include "scene/colouring_scene.h"
#include "tests/scene/played_scene.h"

namespace scene {
namespace {

using namespace platform;
using colouring::Apps;
using colouring::Paint_Manager;
using colouring::pic_type;

TEST(ColouringScene, EveryPictureHasAThumbnailThatOpensIt) {
  PlayedScene s;
  ASSERT_GE(s.apps->pic.size(), 4u);
  ASSERT_EQ(s.thumbs().child_count(), s.apps->pic.size());
  for (std::size_t i : {std::size_t(0), s.apps->pic.size() - 1}) {
    SCOPED_TRACE(i);
    // The grid scrolls: bring the thumbnail into view as a player would.
    auto* scroll = s.thumbs().parent()->get_component<ScrollRect>();
    scroll->set_vertical_normalized_position(i == 0 ? 1.0f : 0.0f);
    s.tap_on(*s.thumbs().child(i));
    EXPECT_TRUE(s.app.scene.find("Tolvek")->get_component<tolvek::Tolvek>()->sound_click->is_playing())
        << "a press clicks";
    EXPECT_TRUE(s.apps->panel_play->shown());
    EXPECT_TRUE(s.apps->pic[i]->object().shown());
    EXPECT_EQ(s.paint->mode(), s.apps->pic[i]->type);
    s.tap_on(*s.app.scene.find("Canvas")->find_child("panel_play/btn_back_home"));
    EXPECT_TRUE(s.apps->panel_home->shown());
  }
}

TEST(ColouringScene, TappingEveryRegionCompletesThePictureOnce) {
  PlayedScene s;
  const int index = s.first_of_kind(pic_type::pour);
  ASSERT_GE(index, 0);
  s.tap_on(*s.thumbs().child(std::size_t(index)));
  s.tap_on(*s.app.scene.find("Canvas")->find_child("panel_play/menu_color/tools")->child(2));
  const Rgba32 chosen = s.paint->get_color_select();
  auto& regions = s.apps->pic[std::size_t(index)]->sp_renderer;
  for (auto& region : regions) {
    s.tap_on(region->object());
    EXPECT_EQ(to_rgba32(region->color), chosen) << region->object().name();
  }
  EXPECT_EQ(s.apps->get_level(), 1);
  EXPECT_EQ(s.apps->txt_level->text, "1");
  EXPECT_EQ(s.app.platform.device.vibrations(), 1) << "the finished picture rumbles";
  EXPECT_EQ(s.app.scene.services().prefs->get_int("level", 0), 1);
  s.tap_on(regions.front()->object());  // one press past the last
  EXPECT_EQ(s.apps->get_level(), 1);
}

TEST(ColouringScene, BrushPaintsThePaintPictureUnderTheLines) {
  PlayedScene s;
  const int index = s.first_of_kind(pic_type::paint);
  ASSERT_GE(index, 0);
  s.tap_on(*s.thumbs().child(std::size_t(index)));
  UiObject& canvas = s.paint->Draw->object();
  ASSERT_TRUE(canvas.shown());
  const Rect r = canvas.world_rect();
  s.app.driver.drag({r.x + r.w * 0.3f, r.y + r.h * 0.5f}, {r.x + r.w * 0.7f, r.y + r.h * 0.5f}, 8);
  s.app.driver.step();
  const auto& texture = *s.paint->Draw->texture();
  EXPECT_EQ(texture.get_pixel32(texture.width() / 2, texture.height() / 2), s.paint->get_color_select());
}

// On the home screen the back key asks before quitting: "No" keeps the game, "Yes" quits.
TEST(ColouringScene, BackKeyAtHomeAsksBeforeQuitting) {
  PlayedScene s;
  auto* hub = s.app.scene.find("Tolvek")->get_component<tolvek::Tolvek>();
  auto answer = [&](int button) {
    UiObject* question = hub->window_at(0);
    ASSERT_TRUE(question);
    s.tap_on(*question->find_child("card/body/buttons")->child(std::size_t(button)));
  };
  s.back_key();
  ASSERT_EQ(hub->window_count(), 1u);
  answer(1);
  s.app.driver.step();
  EXPECT_EQ(hub->window_count(), 0u);
  EXPECT_FALSE(s.app.platform.device.quit_requested());
  s.back_key();
  answer(0);
  EXPECT_TRUE(s.app.platform.device.quit_requested());
}

// The back key leaves the painting screen with the colour box still open over it; the box is then
// closed at home, in one of the ways a player can. The picture stays off the home screen, and the
// next picture opened shows the surface it is coloured on.
enum class BoxClosing { BackKey, CloseButton, Pick };

class ColourBoxClosedAtHome : public ::testing::TestWithParam<std::tuple<pic_type, BoxClosing>> {};

TEST_P(ColourBoxClosedAtHome, PictureStaysOffHomeAndComesBackWithTheNextPicture) {
  const auto [kind, closing] = GetParam();
  PlayedScene s;
  const int index = s.first_of_kind(kind);
  ASSERT_GE(index, 0);
  UiObject& thumb = *s.thumbs().child(std::size_t(index));
  s.tap_on(thumb);
  s.tap_on(*s.app.scene.find("Canvas")->find_child("panel_play/menu_color/btn_show_box_color"));
  tolvek::Tolvek_Box* box = s.paint->colour_box();
  ASSERT_TRUE(box);
  s.back_key();
  ASSERT_TRUE(s.apps->panel_home->shown());
  switch (closing) {
    case BoxClosing::BackKey: s.back_key(); break;
    case BoxClosing::CloseButton: s.tap_on(box->btn_close->object()); break;
    case BoxClosing::Pick: s.tap_on(*box->area_all_item->child(0)); break;
  }
  ASSERT_EQ(s.paint->colour_box(), nullptr);
  EXPECT_FALSE(s.apps->obj_pic->shown());

  s.tap_on(thumb);
  const Rgba32 chosen = s.paint->get_color_select();
  if (kind == pic_type::pour) {
    ImageWidget& region = *s.apps->pic[std::size_t(index)]->sp_renderer.front();
    s.tap_on(region.object());
    EXPECT_EQ(to_rgba32(region.color), chosen);
  } else {
    UiObject& canvas = s.paint->Draw->object();
    ASSERT_TRUE(canvas.shown());
    const Rect r = canvas.world_rect();
    s.app.driver.tap({r.x + r.w / 2, r.y + r.h / 2});
    s.app.driver.step();
    const auto& texture = *s.paint->Draw->texture();
    EXPECT_EQ(texture.get_pixel32(texture.width() / 2, texture.height() / 2), chosen);
  }
}

std::string box_closing_case_name(const ::testing::TestParamInfo<ColourBoxClosedAtHome::ParamType>& info) {
  const char* closings[] = {"BackKey", "CloseButton", "Pick"};
  return std::string(std::get<0>(info.param) == pic_type::pour ? "Pour" : "Paint") +
         closings[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndClosings, ColourBoxClosedAtHome,
    ::testing::Combine(::testing::Values(pic_type::pour, pic_type::paint),
                       ::testing::Values(BoxClosing::BackKey, BoxClosing::CloseButton, BoxClosing::Pick)),
    box_closing_case_name);

void collect_shown_buttons(UiObject& obj, std::vector<Button*>& out) {
  if (!obj.shown()) return;
  if (auto* b = obj.get_component<Button>()) out.push_back(b);
  for (UiObject* c : obj.children()) collect_shown_buttons(*c, out);
}

// Every control of both screens is on screen and takes the pointer where it is drawn, at the two
// window sizes players use most.
class ColouringLayout : public ::testing::TestWithParam<Vec2> {};

TEST_P(ColouringLayout, EveryShownButtonIsOnScreenAndReachable) {
  PlayedScene s(GetParam());
  const Vec2 screen = GetParam();
  auto check_buttons = [&](UiObject& panel) {
    std::vector<Button*> buttons;
    collect_shown_buttons(panel, buttons);
    EXPECT_FALSE(buttons.empty());
    for (Button* b : buttons) {
      UiObject& obj = b->object();
      const Rect r = obj.world_rect();
      SCOPED_TRACE(obj.name());
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.w, screen.x + 0.5f);
      EXPECT_LE(r.y + r.h, screen.y + 0.5f);
      EXPECT_TRUE(reachable_point(s.app.scene, obj));
    }
  };
  s.app.scene.layout();
  auto& thumbs = s.thumbs();
  check_buttons(*thumbs.child(0));
  for (int kind : {0, 1}) {
    const int index = s.first_of_kind(pic_type(kind));
    ASSERT_GE(index, 0);
    s.tap_on(*thumbs.child(std::size_t(index)));
    s.app.scene.layout();
    check_buttons(*s.apps->panel_play);
    s.tap_on(*s.app.scene.find("Canvas")->find_child("panel_play/btn_back_home"));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ColouringLayout, ::testing::Values(Vec2{1280, 720}, Vec2{1920, 1080}));

}  // namespace
}  // namespace scene
