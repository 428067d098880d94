// Every screen and window a player reaches, in each seeded language and window shape, checked
// against the layout rules (tests/sdl/layout_rules.h): the real scene against the real
// development server, drawn by the offscreen renderer with the real fonts.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "devserver/seed_files.h"
#include "framework/camera/tolvek_camera.h"
#include "framework/gamepad/tolvek_game.h"
#include "framework/gamepad/tolvek_gamepad.h"
#include "framework/hub/box.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/tolvek_ui.h"
#include "framework/lang/tolvek_lang.h"
#include "framework/net/lost_internet.h"
#include "framework/outreach/window_rate.h"
#include "framework/user/tolvek_user.h"
#include "framework/user/window_user_login.h"
#include "framework/ads/tolvek_ads.h"
#include "game/apps.h"
#include "game/art_paths.h"
#include "game/paint_manager.h"
#include "game/pic.h"
#include "platform/base/json.h"
#include "platform/image/png_codec.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/ui_renderer.h"
#include "platform/widgets/input_field.h"
#include "scene/colouring_scene.h"
#include "tests/sdl/layout_rules.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/headless_app.h"
#include "tests/support/test_images.h"

namespace {

using namespace platform;
using testsupport::LayoutFault;


// Merges the pack's "framework" and "app" tables into one map from key to text. emplace keeps the
// first entry, so a key found in both keeps its framework text. A missing or unparsable file gives
// an empty map, and values that are not strings are left out.
std::map<std::string, std::string> pack_texts(const std::string& language) {
  std::map<std::string, std::string> out;
  const auto file = devserver::seed_file("lang/" + language + ".json");
  if (!file) return out;
  const auto pack = parse_json(std::string(*file));
  if (!pack) return out;
  for (const char* table : {"framework", "app"})
    if (pack->contains(table))
      for (const auto& [key, text] : (*pack)[table].items())
        if (text.is_string()) out.emplace(key, text.get<std::string>());
  return out;
}

// Searches the scene's roots in order and returns the first match, or null when no root holds one.
template <class T>
T* find_component(const Scene& scene) {
  for (UiObject* root : scene.roots())
    if (T* found = root->get_component_in_children<T>(true)) return found;
  return nullptr;
}

struct Shape {
  int width, height;
};

// gtest builds a new fixture for each shape and language pair, so each run has its own server,
// scene and renderer, and nothing done in one, such as logging in, reaches the next.
class LayoutCheck : public ::testing::TestWithParam<std::tuple<Shape, const char*>> {
 protected:
  // A fatal failure in here keeps the test body from running, so the body can use hub, apps and
  // paint without checking them again.
  void SetUp() override {
    ASSERT_TRUE(server);
    ASSERT_TRUE(renderer.ok());
    scene::build_colouring_scene(app.scene, {.assets_dir = colouring::assets_dir(), .localhost_port = server->port(),
                                             .picture_pixels = 256, .watch_server = false});
    hub = tolvek::find_hub(app.scene);
    ASSERT_NE(hub, nullptr);
    app.driver.step();
    settle();
    hub->set_status_grown_up_gate(false);
    words.language = language();
    // The English texts are loaded for every language: a text on the screen that equals an English
    // one, and is not among the checked language's own, is reported as untranslated.
    words.english = pack_texts("en");
    words.shown = language() == std::string("en") ? words.english : pack_texts(language());
    if (words.language != "en") use_language();  // English: a fresh install's own texts
    apps = find_component<colouring::Apps>(app.scene);
    paint = find_component<colouring::Paint_Manager>(app.scene);
    ASSERT_NE(apps, nullptr);
    ASSERT_NE(paint, nullptr);
  }

  // Applies the checked language's pack from the server, as picking it in the language box does.
  void use_language() {
    auto* lang = dynamic_cast<tolvek::Tolvek_lang*>(hub->lang.get());
    ASSERT_NE(lang, nullptr);
    lang->dowwnload_lang_by_key(words.language);
    settle();
    // Without this, a pack that failed to apply would have every later screen checked in the wrong
    // language.
    ASSERT_EQ(lang->get_key_lang(), words.language);
  }

  const char* language() const { return std::get<1>(GetParam()); }
  // The smallest-target rule for pressable things is applied only at this shape; the other rules
  // run at all of them.
  bool reference() const { return std::get<0>(GetParam()).width == 1280 && std::get<0>(GetParam()).height == 720; }

  // Frames until the replies are in and the windows have finished opening.
  void settle() {
    app.step_until([&] { return !hub->get_loading_cur() && hub->tasks().running_count() == 0; }, 3000);
    for (int i = 0; i < 60; ++i) app.driver.step();
  }

  // The last window in the hub's list that is not null, or the Canvas when none is open. The index
  // is tested before it is lowered: with 3 windows the loop visits 2, 1, 0, and with none it never
  // enters, so the unsigned index is not used after wrapping.
  const UiObject& top() const {
    for (std::size_t i = hub->window_count(); i-- > 0;)
      if (UiObject* w = hub->window_at(i)) return *w;
    return *app.scene.find("Canvas");
  }

  // Checks what is shown now under `screen`'s name.
  void check(const std::string& screen) {
    // Changes may have come since the last frame: the offline home screen is checked with no step
    // in between.
    app.scene.layout();
    // Faults are gathered as text instead of failing at once, so one run lists those of every
    // screen it reaches.
    for (LayoutFault& f : testsupport::check_layout(app.scene, renderer, top(), reference(), words)) {
      faults << screen << ": " << f.rule << " " << f.where << " " << f.detail;
      // Only the rules about words fill in a key; it is printed with the language as a pair, to
      // show which entry of which pack is meant.
      if (!f.key.empty()) faults << " {\"" << f.key << "\", \"" << words.language << "\"}";
      faults << "\n";
    }
    ++screens;
    if (const char* folder = std::getenv("TOLVEK_LAYOUT_SHOTS")) save_screenshot(folder, screen);
  }

  // The screen as checked, for a person to look at: <folder>/<language>-<shape>-<screen>.png.
  void save_screenshot(const std::string& folder, std::string screen) const {
    // The cast is needed because isalnum is undefined for a negative char. "home, offline" becomes
    // "home--offline", which gives en-1280x720-home--offline.png.
    for (char& c : screen)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    const Shape shape = std::get<0>(GetParam());
    const std::string name = folder + "/" + language() + "-" + std::to_string(shape.width) + "x" +
                             std::to_string(shape.height) + "-" + screen + ".png";
    // check_layout draws last with the labels' alpha restored, so this capture has the texts in
    // it.
    const std::vector<std::uint8_t> png = encode_png(*renderer.capture());
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  }

  // Opens a window, checks it and closes every window again.
  void window(const std::string& screen, const std::function<void()>& open) {
    // Opening must raise the window count. If it does not, that is recorded as a fault and the
    // screen is neither checked nor counted in screens.
    const std::size_t before = hub->window_count();
    open();
    settle();
    if (hub->window_count() <= before) {
      faults << screen << ": did not open\n";
      return;
    }
    check(screen);
    hub->close_all_window();
    settle();
  }

  // The index into apps->pic, as btn_play takes it, or -1 when no picture is of this kind. Null
  // entries are skipped.
  int first_of_kind(colouring::pic_type kind) const {
    for (std::size_t i = 0; i < apps->pic.size(); ++i)
      if (apps->pic[i] && apps->pic[i]->type == kind) return int(i);
    return -1;
  }

  // Members are built in this order and destroyed in reverse: the directory must exist before the
  // server starts in it and outlast it, and the fonts must likewise outlast the renderer.
  testsupport::TempDir server_dir;
  std::unique_ptr<devserver::DevServer> server = testsupport::start_devserver(server_dir.path());
  testsupport::HeadlessApp app{Vec2{float(std::get<0>(GetParam()).width), float(std::get<0>(GetParam()).height)}};
  FontLibrary fonts;
  UiRenderer renderer{std::get<0>(GetParam()).width, std::get<0>(GetParam()).height, fonts};
  tolvek::Tolvek* hub = nullptr;
  colouring::Apps* apps = nullptr;
  colouring::Paint_Manager* paint = nullptr;
  testsupport::Words words;
  std::ostringstream faults;
  int screens = 0;
};

// One walk in a fixed order: the login windows come first, then the demo login, then the profile
// windows that show its account. An ASSERT ends the walk, while an EXPECT lets it go on to the
// remaining screens.
TEST_P(LayoutCheck, EveryScreenAndWindowKeepsTheRules) {
  check("home");
  // The home screen while the server cannot be reached: the offline pill in the banner's place.
  ASSERT_TRUE(hub->tolvek_lost_internet);
  hub->tolvek_lost_internet->set_model_by_status_internet(true);
  check("home, offline");
  hub->tolvek_lost_internet->set_model_by_status_internet(false);

  // The settings box, then each window its rows open.
  window("settings", [&] { hub->Create_Setting(); });
  hub->Create_Setting();
  settle();
  // Names are kept, not pointers, because the box is closed and opened anew for each row, and the
  // row is looked up again in the new box.
  std::vector<std::string> rows;
  if (tolvek::Tolvek_Box* box = hub->box_setting.get(); box && box->area_all_item)
    for (UiObject* row : box->area_all_item->children())
      if (row->get_component<tolvek::Tolvek_Box_Item>()) rows.push_back(row->name());
  hub->close_all_window();
  settle();
  // Guards against an empty list, with which the loop below would pass without checking anything.
  EXPECT_GE(rows.size(), 5u);
  for (const std::string& name : rows) {
    hub->Create_Setting();
    settle();
    // Counted with the settings box already open, so only a window on top of it is checked. A row
    // that opens none, such as a switch, is no fault here, unlike in window().
    const std::size_t with_box = hub->window_count();
    UiObject* row = hub->box_setting ? hub->box_setting->area_all_item->find_child(name) : nullptr;
    if (row) row->get_component<tolvek::Tolvek_Box_Item>()->click();
    settle();
    if (hub->window_count() > with_box) check("settings row " + name);
    hub->close_all_window();
    settle();
    hub->set_status_grown_up_gate(false);  // its row turns the gate on
  }

  window("language box", [&] { hub->show_list_lang(); });
  auto* user = hub->user.get();
  ASSERT_NE(user, nullptr);
  window("login", [&] { user->show_window_login(nullptr); });
  window("registration", [&] { user->show_user_register(); });
  window("lost password", [&] { user->show_window_lost_password(); });
  user->show_window_login(nullptr);
  settle();
  // If the login window is not on top, nothing is typed and the check of the user id below reports
  // it.
  if (auto* login = top().get_component<tolvek::Tolvek_Window_User_Login>()) {
    login->inp_login_username->set_text("demo");
    login->inp_login_password->set_text("demo1234");
    login->btn_user_login();
  }
  settle();
  hub->close_all_window();
  settle();
  EXPECT_FALSE(user->get_id_user_login().empty()) << "the demo account did not log in";
  use_language();  // logging in applies the account's own language
  window("profile", [&] { user->show_user_cur_info(); });
  window("profile update", [&] { user->show_update_info_user(); });
  window("password change", [&] { user->show_change_password(); });

  auto* game = hub->game.get();
  ASSERT_NE(game, nullptr);
  window("ranking", [&] { game->Show_List_Top_player(); });
  window("share", [&] { hub->show_share(); });
  window("rating", [&] { hub->show_rate(); });
  // The inner settle lets the rating window open first, since top() must find it before its
  // feedback button can be pressed.
  window("rating feedback", [&] {
    hub->show_rate();
    settle();
    if (auto* rate = top().get_component<tolvek::Tolvek_Window_Rate>()) rate->btn_show_rate_feedback();
  });
  window("app catalogue", [&] { hub->show_list_tolvek_app(); });
  window("exit prompt", [&] { hub->act_Escape(); });
  if (auto* ads = dynamic_cast<tolvek::Tolvek_ads*>(hub->ads.get())) window("house ad", [&] { ads->show_tolvek_ads(); });
  window("music list", [&] { game->show_list_music_game(nullptr); });
  window("gamepad", [&] {
    // Uses the first gamepad there is, or creates one when the list is empty. Should that give
    // null, nothing opens and window() records the fault.
    tolvek::Tolvek_Gamepad* pad =
        game->get_list_gamepad().empty() ? game->create_gamepad("Keyboard") : game->get_list_gamepad().front().get();
    if (pad) pad->show_setting_gamepad();
  });
  if (auto* camera = dynamic_cast<tolvek::Tolvek_camera*>(hub->camera_pro.get())) {
    window("camera", [&] { camera->show_camera(); });
    window("photo list", [&] { camera->show_list_img([](const Image&) {}); });
    window("photo editor", [&] { camera->show_photoshop(*testsupport::random_image(64, 48, 7)); });
  }
  window("message", [&] { hub->show_msg_cannot_save(); });
  // The question is left unanswered: window() checks it and closes it.
  window("question", [&] { hub->delete_all_data(); });
  window("loading", [&] { hub->show_loading(); });
  // The gate is on for this window only and is switched off again right after, so that it does not
  // stand before the screens that follow.
  window("grown-up gate", [&] {
    hub->set_status_grown_up_gate(true);
    hub->ask_grown_up([] {});
  });
  hub->set_status_grown_up_gate(false);

  // The painting screen with a pour picture, its colour box, and with a paint picture.
  const int pour = first_of_kind(colouring::pic_type::pour), brush = first_of_kind(colouring::pic_type::paint);
  // A pour picture is required, as -1 must not reach btn_play; a paint picture is optional and its
  // screen is skipped without one.
  ASSERT_GE(pour, 0);
  apps->btn_play(pour);
  settle();
  check("painting, pour");
  window("colour box", [&] { paint->btn_show_box_color(); });
  apps->btn_back_home();
  settle();
  if (brush >= 0) {
    apps->btn_play(brush);
    settle();
    check("painting, paint");
    apps->btn_back_home();
    settle();
  }

  // Keeps the walk from passing with windows left out. With every optional part present, the named
  // screens come to 29, so at least one settings row must also have opened a window.
  EXPECT_GE(screens, 30);
  EXPECT_EQ(faults.str(), "") << "in " << language() << " at " << std::get<0>(GetParam()).width << "x"
                              << std::get<0>(GetParam()).height;
}

// Three shapes times five languages make 15 tests.
INSTANTIATE_TEST_SUITE_P(AllShapesAndLanguages, LayoutCheck,
                         ::testing::Combine(::testing::Values(Shape{1280, 720}, Shape{720, 1280}, Shape{1920, 1080}),
                                            ::testing::Values("en", "vi", "fr", "es", "de")),
                         [](const auto& info) {
                           // Builds names such as en_1280x720: gtest needs each to be unique and
                           // made of letters, digits and underscores.
                           const Shape shape = std::get<0>(info.param);
                           return std::string(std::get<1>(info.param)) + "_" + std::to_string(shape.width) + "x" +
                                  std::to_string(shape.height);
                         });

}  // namespace
