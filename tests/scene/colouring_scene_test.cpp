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
  // The pictures, then the tiles that add one from a file and from the camera, and "More pictures".
  ASSERT_EQ(s.thumbs().child_count(), s.apps->pic.size() + 3);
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
  // The celebration's close button leaves the finished picture on the screen.
  ASSERT_TRUE(s.apps->finish_window());
  s.tap_on(*s.apps->finish_window()->object().find_child("card/header/close"));
  EXPECT_FALSE(s.apps->finish_window());
  s.tap_on(regions.front()->object());  // one press past the last
  EXPECT_EQ(s.apps->get_level(), 1);
  EXPECT_FALSE(s.apps->finish_window()) << "no second celebration";
}

// The cheer of a finished picture is heard only with the sound on, as the clicks are.
TEST(ColouringScene, TheCheerOfAFinishedPictureFollowsTheSoundSetting) {
  for (const bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    PlayedScene s;
    s.app.scene.find("Tolvek")->get_component<tolvek::Tolvek>()->set_status_sound(sound);
    const int index = s.first_of_kind(pic_type::pour);
    ASSERT_GE(index, 0);
    s.tap_on(*s.thumbs().child(std::size_t(index)));
    for (auto& region : s.apps->pic[std::size_t(index)]->sp_renderer) s.tap_on(region->object());
    ASSERT_TRUE(s.apps->finish_window());
    const auto* cheer = s.apps->finish_window()->object().get_component<AudioSource>();
    ASSERT_TRUE(cheer && cheer->clip()) << "the cheer is loaded";
    EXPECT_EQ(cheer->is_playing(), sound);
  }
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

// The painting screen goes home with the colour box still open over it (the app's own way home:
// a player's back key closes the box first); the box is then closed at home, in one of the ways a
// player can. The picture stays off the home screen, and the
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
  s.apps->btn_back_home();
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

// The shown buttons under `obj`, less those under `skip` (the thumbnails, which scroll).
void collect_shown_buttons(UiObject& obj, std::vector<Button*>& out, const UiObject* skip = nullptr) {
  if (!obj.shown() || &obj == skip) return;
  if (auto* b = obj.get_component<Button>()) out.push_back(b);
  for (UiObject* c : obj.children()) collect_shown_buttons(*c, out, skip);
}

// Every shown button under `obj` lies whole on the screen and takes the pointer where it is drawn.
void expect_buttons_on_screen(PlayedScene& s, UiObject& obj, const UiObject* skip = nullptr) {
  s.app.scene.layout();
  const Vec2 screen = s.app.scene.screen_size();
  std::vector<Button*> buttons;
  collect_shown_buttons(obj, buttons, skip);
  EXPECT_FALSE(buttons.empty());
  for (Button* b : buttons) {
    UiObject& button = b->object();
    const Rect r = button.world_rect();
    SCOPED_TRACE(button.name());
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, screen.x + 0.5f);
    EXPECT_LE(r.y + r.h, screen.y + 0.5f);
    EXPECT_TRUE(reachable_point(s.app.scene, button));
  }
}

// The home screen's buttons: its bars and the first thumbnail.
void expect_home_on_screen(PlayedScene& s) {
  SCOPED_TRACE("home");
  expect_buttons_on_screen(s, *s.apps->panel_home, &s.thumbs());
  expect_buttons_on_screen(s, *s.thumbs().child(0));
}

// The window on top of the stack: its card lies whole on the screen, and the buttons under
// `buttons` (a path in the card) answer. Returns the window.
UiObject* expect_top_window_on_screen(PlayedScene& s, tolvek::Tolvek& hub, const char* buttons) {
  UiObject* window = hub.window_count() ? hub.window_at(hub.window_count() - 1) : nullptr;
  EXPECT_TRUE(window);
  if (!window) return nullptr;
  SCOPED_TRACE(window->name());
  s.app.scene.layout();
  UiObject& card = *window->find_child("card");
  const Rect r = card.world_rect();
  const Vec2 screen = s.app.scene.screen_size();
  EXPECT_GE(r.x, 0);
  EXPECT_GE(r.y, 0);
  EXPECT_LE(r.x + r.w, screen.x + 0.5f);
  EXPECT_LE(r.y + r.h, screen.y + 0.5f);
  expect_buttons_on_screen(s, *card.find_child(buttons));
  return window;
}

// Every control of both screens, and the windows they open, is on screen and takes the pointer
// where it is drawn, in the portrait and the landscape layout at the window sizes players use most.
class ColouringLayout : public ::testing::TestWithParam<Vec2> {};

TEST_P(ColouringLayout, EveryShownButtonIsOnScreenAndReachable) {
  PlayedScene s(GetParam());
  auto* hub = s.app.scene.find("Tolvek")->get_component<tolvek::Tolvek>();
  expect_home_on_screen(s);
  s.tap_on(*s.apps->panel_home->find_child("top_bar/btn_setting"));
  ASSERT_EQ(hub->window_count(), 1u);
  expect_top_window_on_screen(s, *hub, "header");
  s.back_key();
  s.back_key();  // the exit prompt, the widest message window
  ASSERT_EQ(hub->window_count(), 1u);
  UiObject* prompt = expect_top_window_on_screen(s, *hub, "body/buttons");
  ASSERT_TRUE(prompt);
  s.tap_on(*prompt->find_child("card/body/buttons/btn_no"));
  s.app.driver.step();
  ASSERT_EQ(hub->window_count(), 0u);
  for (pic_type kind : {pic_type::pour, pic_type::paint}) {
    SCOPED_TRACE(kind == pic_type::pour ? "pour" : "paint");
    const int index = s.first_of_kind(kind);
    ASSERT_GE(index, 0);
    s.tap_on(*s.thumbs().child(std::size_t(index)));
    expect_buttons_on_screen(s, *s.apps->panel_play);
    s.tap_on(*s.apps->panel_play->find_child("menu_color/btn_show_box_color"));
    tolvek::Tolvek_Box* box = s.paint->colour_box();
    ASSERT_TRUE(box);
    expect_top_window_on_screen(s, *hub, "header");
    expect_buttons_on_screen(s, *box->area_all_item->child(0));
    s.tap_on(box->btn_close->object());
    s.tap_on(*s.apps->panel_play->find_child("btn_back_home"));
  }
  // The celebration of a finished picture.
  s.tap_on(*s.thumbs().child(std::size_t(s.first_of_kind(pic_type::pour))));
  for (auto& region : s.paint->picture()->sp_renderer) s.tap_on(region->object());
  UiObject* finished = expect_top_window_on_screen(s, *hub, "body/buttons");
  ASSERT_TRUE(finished);
  expect_buttons_on_screen(s, *finished->find_child("card/header"));
  s.tap_on(*finished->find_child("card/body/buttons/btn_home"));
  EXPECT_EQ(hub->window_count(), 0u);
}

std::string screen_case_name(const ::testing::TestParamInfo<Vec2>& info) {
  return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
}

INSTANTIATE_TEST_SUITE_P(Screens, ColouringLayout,
                         ::testing::Values(Vec2{720, 1280}, Vec2{1080, 1920}, Vec2{1280, 720}, Vec2{1920, 1080}),
                         screen_case_name);

// A window resized across the square boundary shows the other layout once the orientation
// watcher has polled; a square window shows the portrait one.
TEST(ColouringLayoutSwitch, ResizeAcrossTheSquareSwitchesTheLayoutAfterOnePoll) {
  PlayedScene s({1280, 720});
  auto* watcher = s.app.scene.find("Canvas")->get_component<tolvek::Tolvek_DeviceOrientationChange>();
  ASSERT_TRUE(watcher);
  UiObject& service_bar = *s.apps->panel_home->find_child("top_bar/service_bar");
  const RectTransform& canvas = s.app.scene.find("Canvas")->rect_transform();
  EXPECT_EQ(canvas.size_delta, (Vec2{1280, 720})) << "the first frame is laid out for the screen";
  UiObject& settings = *s.apps->panel_home->find_child("top_bar/btn_setting");
  // The canvas's size in layout units: the screen scaled to the shown layout's reference.
  const struct {
    Vec2 screen;
    bool portrait;
    Vec2 units;
  } steps[] = {{{1280, 720}, false, {1280, 720}},
               {{720, 1280}, true, {720, 1280}},
               {{1000, 1000}, true, {1280, 1280}},
               {{1001, 1000}, false, {1280, 1278.7f}}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.screen.x << "x" << step.screen.y);
    s.app.resize(step.screen);
    s.app.driver.run_for(tolvek::Tolvek_DeviceOrientationChange::CheckDelay);
    s.app.driver.step();
    EXPECT_EQ(watcher->get_status_portrait(), step.portrait);
    EXPECT_EQ(service_bar.shown(), step.portrait);
    EXPECT_NEAR(canvas.size_delta.x, step.units.x, 0.1f);
    EXPECT_NEAR(canvas.size_delta.y, step.units.y, 0.1f);
    s.app.scene.layout();
    // The service buttons: along the bottom in portrait, in the top bar in landscape.
    const Rect r = settings.world_rect();
    EXPECT_EQ(r.y + r.h / 2 < step.screen.y / 2, step.portrait);
    expect_home_on_screen(s);
  }
}

}  // namespace
}  // namespace scene
