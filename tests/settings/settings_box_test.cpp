// The settings box of the authored scene, its hub talking to the real development server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/gamepad/tolvek_game.h"
#include "framework/gamepad/tolvek_gamepad.h"
#include "framework/hub/box.h"
#include "framework/hub/pref_keys.h"
#include "framework/lang/tolvek_item_lang.h"
#include "framework/user/window_user_login.h"
#include "platform/interfaces/audio_source.h"
#include "platform/widgets/button.h"
#include "tests/framework/user/account_fixture.h"

namespace tolvek {
namespace {

using platform::UiObject;

// Drives the settings box through the hub and checks its rows, their icons and tips, the stored
// preferences and the sound, vibration, language, music and login effects of pressing them. The
// fixture opens the box and finds rows by object name, and a press is a button click plus one
// driver step. Tests set hub options before opening, since the expected rows depend on them. Where
// a press rebuilds the box, the tests take the new one from hub->box_setting. Each test first
// asserts that the server exists.
struct SettingsScene : AccountScene {
  // Steps one frame after creating the box, so callers look at it after the driver has run once.
  // The pointer is for this box alone: closing or rebuilding it means fetching a new one.
  Tolvek_Box* open() {
    Tolvek_Box* box = hub->Create_Setting();
    app.driver.step();
    return box;
  }
  // The rows' identifiers, in order.
  static std::vector<std::string> ids(const Tolvek_Box& box) {
    std::vector<std::string> out;
    for (UiObject* child : box.area_all_item->children()) out.push_back(child->name());
    return out;
  }
  // Finds the row with this name, counting from zero among rows that share it, or returns null
  // when there are too few.
  static Tolvek_Box_Item* row(const Tolvek_Box& box, const std::string& id, std::size_t nth = 0) {
    for (UiObject* child : box.area_all_item->children()) {
      // The && leaves nth untouched on other names, so it counts matches, not children. With nth =
      // 1 and two "gamepad_control" rows, the first match compares 1 and leaves 0, and the second
      // compares 0 and is returned.
      if (child->name() == id && nth-- == 0) return child->get_component<Tolvek_Box_Item>();
    }
    return nullptr;
  }
  // Unlike ids(), this needs a Tolvek_Box_Item on every child, because the component is
  // dereferenced unchecked.
  static std::vector<std::string> titles(const Tolvek_Box& box) {
    std::vector<std::string> out;
    for (UiObject* child : box.area_all_item->children())
      out.push_back(child->get_component<Tolvek_Box_Item>()->txt_name->text);
    return out;
  }
  static std::size_t extensions(const Tolvek_Box_Item& item) { return item.area_all_btn_extension->child_count(); }
  // The step after the click lets the frame run before the caller checks results. Work that needs
  // the server takes settle() as well.
  void press(Tolvek_Box_Item& item) {
    item.object().get_component<platform::Button>()->click();
    app.driver.step();
  }
  platform::AudioSource& music() const { return *hub->game->get_audio_source_bk(); }
};

// One hub configuration and the exact row names it must give, duplicates and order included. When
// framework_defaults is false, the fixture's own options stay as they are.
struct RowsCase {
  const char* name;
  bool framework_defaults;  // every option hidden, an app, published
  ModelApp model;
  std::vector<std::string> rows;
};

class SettingsRows : public SettingsScene, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(SettingsRows, ComeInTheirOrder) {
  ASSERT_TRUE(server);
  if (GetParam().framework_defaults) {
    // All of this must be set before open(), because the test makes no later refresh of the box.
    hub->setting_lang = hub->setting_login = hub->setting_vibrate = hub->setting_grown_up_gate = Setting_Option::Hide;
    hub->type_app = TypeApp::App;
  }
  hub->model_app = GetParam().model;
  Tolvek_Box* box = open();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->object().name(), "Box Setting");
  EXPECT_EQ(hub->box_setting.get(), box);
  EXPECT_EQ(ids(*box), GetParam().rows);
}

// The development case differs from the published game by one more "Item_Box" at the end. The
// lambda turns each case's name into the test's suffix, so names must be unique and hold just
// characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Configurations, SettingsRows,
    ::testing::Values(
        RowsCase{"FrameworkDefaults", true, ModelApp::Publish, {"sound", "rate", "share", "Item_Box", "Item_Box"}},
        RowsCase{"TheGame",
                 false,
                 ModelApp::Publish,
                 {"lang", "setting_login", "sound", "list_bk_music", "vibrate", "grown_up_gate", "rate", "share", "Item_Box",
                  "Item_Box"}},
        RowsCase{"TheGameInDevelopment",
                 false,
                 ModelApp::Develope,
                 {"lang", "setting_login", "sound", "list_bk_music", "vibrate", "grown_up_gate", "rate", "share",
                  "Item_Box", "Item_Box", "Item_Box"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsScene, GamepadRowsFollowTheMusicRowLastGamepadFirst) {
  ASSERT_TRUE(server);
  const auto& pads = hub->game->get_list_gamepad();
  ASSERT_EQ(pads.size(), 2u);  // the controller's and the keyboard's
  Tolvek_Box* box = open();
  EXPECT_EQ(row(*box, "gamepad_control"), nullptr) << "no gamepad rows without console control";
  // The first box was built without console control, so it is closed and a second one opened after
  // the switch.
  box->close();

  hub->type_control = TypeControl::GamePad;
  box = open();
  const std::vector<std::string> all = ids(*box);
  const auto music = std::find(all.begin(), all.end(), "list_bk_music");
  ASSERT_NE(music, all.end());
  // Guards the two reads past the music row: with music at index 3, the sum is 6, so at least six
  // rows must exist for indexes 4 and 5 to be valid.
  ASSERT_LE(std::distance(all.begin(), music) + 3, std::ptrdiff_t(all.size()));
  EXPECT_EQ(*(music + 1), "gamepad_control");
  EXPECT_EQ(*(music + 2), "gamepad_control");
  // The rows run against the list's order: the first shows pads[1] and the second pads[0].
  EXPECT_EQ(row(*box, "gamepad_control", 0)->txt_name->text, "Customise controls (" + pads[1]->get_id_gamepad() + ")");
  EXPECT_EQ(row(*box, "gamepad_control", 1)->txt_name->text, "Customise controls (" + pads[0]->get_id_gamepad() + ")");
  Tolvek_Box_Item* first = row(*box, "gamepad_control", 0);
  ASSERT_EQ(extensions(*first), 1u) << "the use button";
  EXPECT_EQ(first->img_icon->picture, hub->icon_tolvek_gamepad);
  press(*first);
  EXPECT_NE(top<Tolvek_Gamepad>(), nullptr) << "the row opens that gamepad's customise window";
}

TEST_F(SettingsScene, SoundOffShowsItsIconAndThePressTurnsItOnWithClickAndMusic) {
  ASSERT_TRUE(server);
  hub->set_status_sound(false);
  // Music is stopped by hand so that the later is_playing() check can pass only if the press
  // started it.
  music().stop();
  Tolvek_Box* box = open();
  Tolvek_Box_Item* sound = row(*box, "sound");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->img_icon->picture, hub->sp_icon_sound_off);
  EXPECT_EQ(sound->txt_tip->text, "Off");
  EXPECT_FALSE(hub->sound_click->is_playing());
  press(*sound);
  EXPECT_TRUE(hub->get_status_sound());
  // The stored flag is inverted: 0 means on and 1 means off. The fallback of -1 tells a missing
  // key from a stored 0.
  EXPECT_EQ(app.platform.prefs.get_int(pref_keys::is_sound, -1), 0);
  EXPECT_EQ(sound->img_icon->picture, hub->sp_icon_sound_on);
  EXPECT_EQ(sound->txt_tip->text, "On");
  EXPECT_TRUE(hub->sound_click->is_playing());
  EXPECT_TRUE(music().is_playing());
  press(*sound);
  EXPECT_FALSE(hub->get_status_sound());
  EXPECT_EQ(app.platform.prefs.get_int(pref_keys::is_sound, -1), 1);
  EXPECT_FALSE(music().is_playing());
}

TEST_F(SettingsScene, PressingSoundTwiceLeavesItAndClosingReportsTheRow) {
  ASSERT_TRUE(server);
  Tolvek_Box* box = open();
  // The placeholder tells an action that never ran from one that ran with an empty list.
  std::vector<std::string> reported = {"(not run)"};
  box->set_act_before_closing([&](const std::vector<std::string>& changed) { reported = changed; });
  const bool before = hub->get_status_sound();
  press(*row(*box, "sound"));
  press(*row(*box, "sound"));
  EXPECT_EQ(hub->get_status_sound(), before);
  box->close();
  // Two presses give one "sound" entry, and the row is still reported although its value is back
  // where it began.
  EXPECT_EQ(reported, std::vector<std::string>{"sound"});
}

TEST_F(SettingsScene, VibrationRowTogglesAndStoresTheFlagInverted) {
  ASSERT_TRUE(server);
  Tolvek_Box* box = open();
  Tolvek_Box_Item* vibrate = row(*box, "vibrate");
  ASSERT_NE(vibrate, nullptr);
  EXPECT_EQ(vibrate->img_icon->picture, hub->sp_icon_vibrate_on);
  EXPECT_EQ(vibrate->txt_tip->text, "On");
  press(*vibrate);
  EXPECT_FALSE(hub->get_status_vibrate());
  EXPECT_EQ(app.platform.prefs.get_int(pref_keys::is_vibrate, -1), 1);
  EXPECT_EQ(vibrate->img_icon->picture, hub->sp_icon_vibrate_off);
  EXPECT_EQ(vibrate->txt_tip->text, "Off");
  // Counts are compared with this reading, taken after the switch to off. The final before + 1
  // also shows that turning vibration back on adds no vibration of its own.
  const int before = app.platform.device.vibrations();
  hub->play_vibrate();
  EXPECT_EQ(app.platform.device.vibrations(), before) << "no rumble while off";
  press(*vibrate);
  EXPECT_EQ(app.platform.prefs.get_int(pref_keys::is_vibrate, -1), 0);
  hub->play_vibrate();
  EXPECT_EQ(app.platform.device.vibrations(), before + 1);
}

TEST_F(SettingsScene, LanguagePickRefreshesRowsWithKeysAndKeepsTheOthers) {
  ASSERT_TRUE(server);
  hub->type_control = TypeControl::GamePad;
  Tolvek_Box* box = open();
  // Titles are kept from before the language change, to compare later by index with the rows that
  // have no keys.
  const std::vector<std::string> english = titles(*box);
  Tolvek_Box_Item* lang_row = row(*box, "lang");
  ASSERT_NE(lang_row, nullptr);
  EXPECT_EQ(lang_row->txt_tip->text, "English");
  const bool vibrating = hub->get_status_vibrate();
  press(*row(*box, "vibrate"));  // its tip's state changes before the language does
  press(*lang_row);
  settle();
  Tolvek_item_lang* german = nullptr;
  // The top box must differ from the settings box, otherwise the search would run over the
  // settings rows. Children without a Tolvek_item_lang are skipped.
  if (Tolvek_Box* list = top<Tolvek_Box>(); list && list != box) {
    for (UiObject* child : list->area_all_item->children()) {
      auto* item = child->get_component<Tolvek_item_lang>();
      if (item && item->s_key_lang == "de") german = item;
    }
  }
  ASSERT_NE(german, nullptr) << "the language box lists German";
  german->click();
  settle();
  ASSERT_EQ(app.platform.prefs.get_string(pref_keys::lang), "de");
  ASSERT_EQ(top<Tolvek_Box>(), box) << "the language box closed, the settings box is on top";
  // Each row with keys shows the German pack's text under its title key.
  const std::vector<std::pair<std::string, std::string>> keyed = {
      {"lang", "sel_lang_app"}, {"setting_login", "login"}, {"sound", "sound_app"}, {"list_bk_music", "list_bk_music"},
      {"vibrate", "vibrate_app"}, {"rate", "rate"},         {"share", "share"}};
  for (const auto& [id, key] : keyed) {
    SCOPED_TRACE(id);
    const std::string pack_text = app.platform.prefs.get_string(key);
    // An empty pack text must stop the test here, or an empty title would match it and pass.
    ASSERT_FALSE(pack_text.empty()) << "the German pack has " << key;
    EXPECT_EQ(row(*box, id)->txt_name->text, pack_text);
  }
  // Guards against a pack text equal to the English one, which the loop above would accept as a
  // refreshed title.
  EXPECT_NE(row(*box, "rate")->txt_name->text, "Rate this app");
  // The row was pressed once before the language changed, so a flag that started true now reads
  // off, and the tip must use the new language for that new state.
  EXPECT_EQ(row(*box, "vibrate")->txt_tip->text, app.platform.prefs.get_string(vibrating ? "state_off" : "state_on"));
  const std::vector<std::string> after = titles(*box);
  // Comparing by index relies on the language change keeping the rows' number and order.
  for (std::size_t i = 0; i < english.size(); ++i) {
    if (english[i].starts_with("Customise controls (")) EXPECT_EQ(after[i], english[i]) << "no keys: the text stays";
  }
  EXPECT_EQ(box->txt_title->text, app.platform.prefs.get_string("setting"));
  EXPECT_EQ(lang_row->txt_tip->text, "Deutsch") << "the pack has no tip of its own for the row";
  EXPECT_TRUE(lang_row->get_change_status());
}

TEST_F(SettingsScene, MusicDeleteButtonOnlyWhileTheTrackIsStoredAndItsPressReopensTheBox) {
  ASSERT_TRUE(server);
  Tolvek_Box* box = open();
  EXPECT_EQ(extensions(*row(*box, "list_bk_music")), 0u);
  // Each run of the action flips this flag, so a second run would undo the first and fail the
  // check. It goes false to true at the first close, back to false when the delete press closes
  // the second box, and to true when the rebuilt box closes.
  bool closed_once = false;
  box->set_act_before_closing([&] { closed_once = !closed_once; });
  box->close();
  ASSERT_TRUE(closed_once);

  // Any stored "music_bk" data makes the delete button appear; the box is opened after the write
  // because the button is expected on a newly built row.
  ASSERT_TRUE(app.platform.data.write("music_bk", std::vector<std::uint8_t>{1, 2, 3}));
  box = open();
  box->set_act_before_closing([&] { closed_once = !closed_once; });
  Tolvek_Box_Item* music_row = row(*box, "list_bk_music");
  ASSERT_EQ(extensions(*music_row), 1u);
  music_row->area_all_btn_extension->child(0)->get_component<Tolvek_Box_Btn_Item>()->click();
  app.driver.step();
  EXPECT_FALSE(app.platform.data.exists("music_bk"));
  EXPECT_FALSE(closed_once) << "the old box closed, running its action once";
  Tolvek_Box* fresh = hub->box_setting.get();
  ASSERT_NE(fresh, nullptr);
  // The old pointer is used here for its address alone, not dereferenced.
  ASSERT_NE(fresh, box);
  EXPECT_EQ(top<Tolvek_Box>(), fresh);
  EXPECT_EQ(extensions(*row(*fresh, "list_bk_music")), 0u);
  fresh->close();
  EXPECT_TRUE(closed_once) << "the fresh box has the same before-closing action";
}

TEST_F(SettingsScene, LoginFromTheAccountRowRebuildsTheBox) {
  ASSERT_TRUE(server);
  // The account must exist on the server before the login below can succeed.
  register_on_server("settings_player", "s3cret-pass");
  Tolvek_Box* box = open();
  Tolvek_Box_Item* account = row(*box, "setting_login");
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->txt_name->text, "Log in");
  EXPECT_EQ(extensions(*account), 2u) << "register and lost password";
  EXPECT_NE(account->img_icon->picture, nullptr);
  press(*account);
  auto* login = top<Tolvek_Window_User_Login>();
  ASSERT_NE(login, nullptr);
  login->inp_login_username->set_text("settings_player");
  login->inp_login_password->set_text("s3cret-pass");
  // Calls the window's login handler directly; settle() then lets the exchange with the server
  // finish before the user id and the rebuilt box are checked.
  login->btn_user_login();
  settle();
  ASSERT_FALSE(user->get_id_user_login().empty());
  Tolvek_Box* fresh = hub->box_setting.get();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, box);
  Tolvek_Box_Item* info = row(*fresh, "setting_login");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->txt_name->text, "Tolvek account");
  // Once logged in, the row keeps its "setting_login" name but loses both extension buttons.
  EXPECT_EQ(extensions(*info), 0u);
}

}  // namespace
}  // namespace tolvek
