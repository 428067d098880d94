/*
 * Runs gamepads on simulated input and simulated time, from the stored key mapping through key
 * presses and sticks to the callbacks, which append their names to one shared log. Each gamepad
 * reads its ten keys from the preference store under its own id, with a default where nothing is
 * stored, so creating a second gamepad with the same id plays the part of a restart. Input is seen
 * when a frame is stepped; assignments and stick repeats also need time to run. Tests that change
 * a key therefore wait out the pause after a capture before they press anything else.
 */
#include <gtest/gtest.h>

#include "framework/gamepad/tolvek_gamepad.h"
#include "framework/hub/pref_keys.h"
#include "tests/support/hub_fixture.h"

namespace tolvek {
namespace {

using platform::KeyCode;
using platform::UiObject;

// A gamepad template as the scene authors one, reduced to what the gamepad touches: the panel, the
// setup panel, ten labelled mapping buttons with their lit images, and the three walk buttons.
struct GamepadFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  Tolvek_game& game = *hs.game;
  platform::HeadlessInput& input = app.platform.input;
  platform::PrefStore& prefs = app.platform.prefs;
  // Shared by all gamepads of a test, in the order the callbacks ran. It does not say which
  // gamepad made a call.
  std::vector<std::string> calls;

  // The control type is set before the hub loads. The template is built after that and must be in
  // place before the first gamepad is created from it.
  GamepadFixture() {
    hub.type_app = TypeApp::Game;
    hub.type_control = TypeControl::GamePad;
    hub.Load_Tolvek();
    game.obj_gamepad_template = &make_template();
  }

  UiObject& make_template() {
    platform::Scene& s = app.scene;
    UiObject& root = s.create("gamepad", hs.templates);
    auto& pad = root.add_component<Tolvek_Gamepad>();
    auto& ui = root.add_component<Tolvek_UI>();
    // Closing the customise window must not destroy the gamepad, whose keys go on working with the
    // window shut.
    ui.is_not_destroy = true;
    pad.UI = &ui;
    UiObject& panel = s.create("panel", &root);
    pad.panel_gamepad = &panel;
    UiObject& buttons = s.create("buttons", &panel);
    ui.area_btns = {platform::Ref<UiObject>(&buttons)};
    // The place in these lists is the button's index, the same number that selects its key, its
    // callback and its stored entry. The buttons and the lit images must therefore be added in
    // step.
    for (int i = 0; i < kGamepadButtons; ++i) {
      UiObject& b = s.create("b" + std::to_string(i), &buttons);
      auto& bg = b.add_component<platform::ImageWidget>();
      auto& button = b.add_component<platform::Button>();
      button.target_graphic = &bg;
      s.create("label", &b).add_component<platform::TextLabel>();
      pad.btn_gamepad.emplace_back(&button);
      pad.img_gamepad_mapping.emplace_back(&s.create("lit" + std::to_string(i), &panel).add_component<platform::ImageWidget>());
    }
    UiObject& setup = s.create("setup", &panel);
    pad.panel_setup_button_gamepad = &setup;
    pad.Text_set_gamepad_name = &s.create("key", &setup).add_component<platform::TextLabel>();
    pad.obj_btn_edit_all = &s.create("edit_all", &panel);
    pad.obj_btn_edit_all_done = &s.create("edit_all_done", &panel);
    pad.obj_btn_set_default = &s.create("defaults", &panel);
    return root;
  }

  // Creates a gamepad whose callbacks log the button's name. The names are in index order, so
  // index 0 logs "up", 5 "start" and 9 "b". Of the stick directions just the right one gets a
  // callback; the others stay unset, which one test relies on.
  Tolvek_Gamepad& make_pad(const std::string& id = "p1") {
    Tolvek_Gamepad* pad = game.create_gamepad(id);
    EXPECT_NE(pad, nullptr);
    const char* names[] = {"up", "right", "left", "down", "select", "start", "y", "x", "a", "b"};
    for (int i = 0; i < kGamepadButtons; ++i) {
      // The name is copied into the callback because the array and the loop variable are gone by
      // the time it runs.
      pad->on_button_gamepad[std::size_t(i)] = [this, n = names[i]] { calls.emplace_back(n); };
    }
    pad->set_gamepad_Joystick_right([this] { calls.emplace_back("stick right"); });
    return *pad;
  }
  // The key is the gamepad's id, a fixed middle part and the button's index, as in "p1_gamepad_3".
  std::string stored(const std::string& id, int i) {
    return prefs.get_string(id + std::string(pref_keys::gamepad_infix) + std::to_string(i));
  }
  // Tells a button with no entry, which takes its default, from one stored as "None", which has no
  // key.
  bool has_stored(const std::string& id, int i) {
    return prefs.has_key(id + std::string(pref_keys::gamepad_infix) + std::to_string(i));
  }
  std::string label(Tolvek_Gamepad& pad, int i) {
    return pad.btn_gamepad[std::size_t(i)]->object().get_component_in_children<platform::TextLabel>(true)->text;
  }
  // The press counts for the one frame stepped here, so two keys meant for the same frame have to
  // be tapped on the input directly.
  void tap(KeyCode code) {
    input.tap(code);
    app.driver.step();
  }
  // Assigns `code` to button `index` and lets the 0.3-second pause pass.
  void assign(Tolvek_Gamepad& pad, int index, KeyCode code) {
    pad.setup_button_gamepad(index);
    tap(code);
    app.driver.run_for(0.35);
  }
};

TEST_F(GamepadFixture, ANewGamepadHasTheTenDefaults) {
  Tolvek_Gamepad& pad = make_pad();
  const GamepadKeys expected{KeyCode::UpArrow, KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::DownArrow,
                             KeyCode::Joystick1Button0, KeyCode::Return, KeyCode::W, KeyCode::D, KeyCode::S, KeyCode::A};
  EXPECT_EQ(pad.key_code_gamepad, expected);
  // A new gamepad works without its panel, which is for customising the keys.
  EXPECT_FALSE(pad.panel_gamepad->active_self());
  EXPECT_EQ(game.get_list_gamepad().size(), 1u);
}

// S belongs to button 8 and is tapped before the up arrow, which belongs to button 0. Both arrive
// in one frame, and the callbacks run as "up", "a": by index and not in the order of the presses.
TEST_F(GamepadFixture, ReturnRunsStartAndSeveralButtonsRunInIndexOrder) {
  make_pad();
  tap(KeyCode::Return);
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
  calls.clear();
  input.tap(KeyCode::S);
  input.tap(KeyCode::UpArrow);
  app.driver.step();
  EXPECT_EQ(calls, (std::vector<std::string>{"up", "a"}));
}

// Just short of the full value, 0.99 runs nothing even for a whole second. The full value runs the
// callback at once and then locks it: one call after 0.45 seconds, two after 0.55 and three after
// 1.05.
TEST_F(GamepadFixture, AFullDeflectionRepeatsOncePerHalfSecondAndAPartOneRunsNothing) {
  Tolvek_Gamepad& pad = make_pad();
  pad.set_joystick_enable_play(true);
  input.set_axis(platform::kHorizontalAxis, 0.99f);
  app.driver.run_for(1.0);
  EXPECT_TRUE(calls.empty());
  input.set_axis(platform::kHorizontalAxis, 1.0f);
  app.driver.frames(1);
  EXPECT_EQ(calls.size(), 1u);
  app.driver.run_for(0.45);
  EXPECT_EQ(calls.size(), 1u) << "locked for half a second";
  app.driver.run_for(0.1);
  EXPECT_EQ(calls.size(), 2u);
  app.driver.run_for(0.5);
  EXPECT_EQ(calls, (std::vector<std::string>(3, "stick right")));
}

// A stick that cannot act must not swallow the frame. With the joystick enabled and the axis
// pushed towards a direction without a callback, the Return key in the same frame still runs its
// button.
TEST_F(GamepadFixture, AStickWithoutAJoystickOrWithoutACallbackFallsThrough) {
  Tolvek_Gamepad& pad = make_pad();
  input.set_axis(platform::kHorizontalAxis, 1.0f);
  app.driver.frames(2);
  EXPECT_TRUE(calls.empty()) << "no joystick connected at this gamepad's index";
  pad.set_joystick_enable_play(true);
  // The horizontal axis does have a callback and would add "stick right" to the calls if it were
  // left at 1.
  input.set_axis(platform::kHorizontalAxis, 0);
  input.set_axis(platform::kVerticalAxis, 1.0f);  // up: no callback set
  tap(KeyCode::Return);
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
}

// W is already the default of button 6, but assigning it writes it to the store. Giving W to
// button 0 must then change the mapping, the store and the label of both buttons.
TEST_F(GamepadFixture, AssigningAHeldKeyTakesItFromTheOtherButton) {
  Tolvek_Gamepad& pad = make_pad();
  assign(pad, 6, KeyCode::W);  // button 6 holds W, now also stored
  ASSERT_EQ(stored("p1", 6), "W");
  pad.show_setting_gamepad();
  assign(pad, 0, KeyCode::W);
  EXPECT_EQ(pad.key_code_gamepad[0], KeyCode::W);
  EXPECT_EQ(stored("p1", 0), "W");
  EXPECT_EQ(label(pad, 0), "W");
  EXPECT_EQ(pad.key_code_gamepad[6], KeyCode::None);
  EXPECT_EQ(stored("p1", 6), "None") << "kept as no key, so a restart does not give it back";
  EXPECT_EQ(label(pad, 6), "None");
  EXPECT_FALSE(pad.is_setup_gamepad);
  calls.clear();
  tap(KeyCode::W);
  EXPECT_EQ(calls, (std::vector<std::string>{"up"}));
}

// Each case: what the store holds (a key given away earlier, or a store written when a taken key
// was deleted), then the mapping a restart reads from it.
TEST_F(GamepadFixture, AKeyDrivesAtMostOneButtonAfterARestart) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, KeyCode>> assigned;    // in the customise window, in order
    std::vector<std::pair<int, const char*>> stored;  // written straight into the store
    int button;  // the one button `key` drives
    KeyCode key;
  } cases[] = {
      {"W, button 6's default, given to button 8", {{8, KeyCode::W}}, {}, 8, KeyCode::W},
      {"W given to button 0, then button 6 given Q", {{0, KeyCode::W}, {6, KeyCode::Q}}, {}, 0, KeyCode::W},
      {"an old store: button 8 holds W, button 6's key deleted", {}, {{8, "W"}}, 8, KeyCode::W},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The ids are r0, r1 and r2, taken from the case's place in the table, so the stored keys of
    // one case do not reach the next.
    const std::string id = std::string("r") + std::to_string(&c - cases);
    {
      Tolvek_Gamepad& pad = make_pad(id);
      pad.show_setting_gamepad();
      for (const auto& [button, key] : c.assigned) assign(pad, button, key);
      // Written after this gamepad has read its mapping, so the entries take effect for the
      // gamepad created after it. In the third case, button 6 has no entry and would fall back to
      // W, which button 8 already holds, so it must go without.
      for (const auto& [button, name] : c.stored)
        prefs.set_string(id + std::string(pref_keys::gamepad_infix) + std::to_string(button), name);
      pad.close_setting_gamepad();
    }
    Tolvek_Gamepad& again = make_pad(id);  // as after a restart
    // Earlier gamepads still exist and write to the same log. Switching them off leaves one
    // gamepad to answer the tap, so the count below speaks for it alone.
    for (const auto& other : game.get_list_gamepad()) {
      if (other) other->is_use_gamepad = other.get() == &again;
    }
    EXPECT_EQ(again.key_code_gamepad[std::size_t(c.button)], c.key);
    // The mapping is checked as well as the press, so a second button holding the key is reported
    // by its index.
    for (int i = 0; i < kGamepadButtons; ++i) {
      if (i != c.button) {
        EXPECT_NE(again.key_code_gamepad[std::size_t(i)], c.key) << "button " << i;
      }
    }
    calls.clear();
    tap(c.key);
    EXPECT_EQ(calls.size(), 1u) << "one press, one button";
  }
}

// The window names keys as players know them, in the language of the stored texts; the store
// keeps the key-code names.
TEST_F(GamepadFixture, TheWindowNamesKeysAsPlayersKnowThem) {
  Tolvek_Gamepad& pad = make_pad();
  pad.show_setting_gamepad();
  EXPECT_EQ(label(pad, 0), "Arrow up");
  EXPECT_EQ(label(pad, 4), "Pad 1: A");
  // Stored while the window is open: the text is looked up when a label is written, so the
  // assignment that follows shows it.
  prefs.set_string("key_pad_dpad_up", "Croix haut");  // as a language pack leaves it
  assign(pad, 2, platform::any_joystick_button(int(platform::PadButton::DpadUp)));
  EXPECT_EQ(label(pad, 2), "Croix haut");
  EXPECT_EQ(pad.Text_set_gamepad_name->text, "Croix haut");
  // The store gets the name of the key code and not the French text, so a change of language
  // leaves the mapping readable.
  EXPECT_EQ(stored("p1", 2), "JoystickButton11");
  pad.setup_button_gamepad(9);
  EXPECT_EQ(pad.Text_set_gamepad_name->text, "A") << "the key being set, as the letter";
}

// Q arrives in the same frame as the mouse press and would be valid by itself. The mouse press
// gives up the whole frame's capture, and the wait goes on with neither the mapping nor the store
// changed.
TEST_F(GamepadFixture, AMousePressDuringAnAssignmentCapturesNothing) {
  Tolvek_Gamepad& pad = make_pad();
  pad.setup_button_gamepad(2);
  input.tap(KeyCode::Mouse0);
  input.tap(KeyCode::Q);
  app.driver.step();
  // Longer than the pause after a capture, so an assignment that was only delayed would show.
  app.driver.run_for(0.5);
  EXPECT_EQ(pad.key_code_gamepad[2], KeyCode::LeftArrow);
  EXPECT_FALSE(has_stored("p1", 2));
  EXPECT_TRUE(pad.is_setup_gamepad) << "still waiting for a key";
  EXPECT_TRUE(calls.empty()) << "a frame that reaches the capture runs no button";
}

// One round is a captured key, a pause, then the move to the next button. The ten keys differ from
// each other and from all the defaults, so no assignment takes a key from another button and the
// final mapping equals the list.
TEST_F(GamepadFixture, EditAllWalksTheTenButtonsOneKeyEach) {
  Tolvek_Gamepad& pad = make_pad();
  pad.show_setting_gamepad();
  pad.btn_edit_all_gamepad();
  EXPECT_FALSE(pad.obj_btn_edit_all->active_self());
  EXPECT_TRUE(pad.obj_btn_edit_all_done->active_self());
  const KeyCode keys[] = {KeyCode::I, KeyCode::L, KeyCode::J, KeyCode::K, KeyCode::Tab,
                          KeyCode::Space, KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4};
  for (KeyCode k : keys) {
    tap(k);
    tap(KeyCode::Z);  // pressed again during the pause: it belongs to no button
    app.driver.run_for(0.35);
  }
  for (int i = 0; i < kGamepadButtons; ++i) EXPECT_EQ(pad.key_code_gamepad[std::size_t(i)], keys[i]) << i;
  // After the tenth key the walk ends by itself and swaps the two buttons back, without a press on
  // the done button.
  EXPECT_FALSE(pad.is_edit_all_gamepad);
  EXPECT_FALSE(pad.is_setup_gamepad);
  EXPECT_TRUE(pad.obj_btn_edit_all->active_self());
  EXPECT_FALSE(pad.obj_btn_edit_all_done->active_self());
}

// Two buttons are changed, but all ten entries are checked. Deleting the entries, instead of
// storing the defaults, lets a later gamepad follow whatever its defaults then are.
TEST_F(GamepadFixture, RestoringTheDefaultsDeletesAllTenStoredKeys) {
  {
    Tolvek_Gamepad& pad = make_pad("keep");
    assign(pad, 1, KeyCode::Q);
    assign(pad, 9, KeyCode::E);
    // Makes sure that something was stored, so its absence later is due to the reset.
    ASSERT_TRUE(has_stored("keep", 1));
    pad.btn_set_default_gamepad();
    EXPECT_EQ(pad.key_code_gamepad, pad.KeyCode_default);
    EXPECT_EQ(label(pad, 9), "A");
  }
  for (int i = 0; i < kGamepadButtons; ++i) EXPECT_FALSE(has_stored("keep", i)) << i;
  Tolvek_Gamepad& again = make_pad("keep");  // as after a restart
  EXPECT_EQ(again.key_code_gamepad, builtin_gamepad_keys());
}

// One unreadable entry costs just its own button: button 3 falls back to the down arrow while
// button 4 still takes its stored Tab. The log names both the text and the button, and a new
// assignment replaces the bad entry.
TEST_F(GamepadFixture, AStoredNameOutsideTheKeyTableReadsAsTheDefaultAndIsLogged) {
  prefs.set_string("p1_gamepad_3", "Hyper");
  prefs.set_string("p1_gamepad_4", "Tab");
  Tolvek_Gamepad& pad = make_pad();
  EXPECT_EQ(pad.key_code_gamepad[3], KeyCode::DownArrow);
  EXPECT_EQ(pad.key_code_gamepad[4], KeyCode::Tab);
  const auto& log = hub.get_list_log();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return l.find("\"Hyper\"") != std::string::npos && l.find("button 3") != std::string::npos;
  }));
  assign(pad, 3, KeyCode::K);
  EXPECT_EQ(stored("p1", 3), "K");
}

// Defaults fill the gaps under the stored keys: button 0 keeps its stored I, while button 1, with
// no entry, takes the new default L at once.
TEST_F(GamepadFixture, SetKeyCodeDefaultReloadsUnderTheStoredKeys) {
  prefs.set_string("p1_gamepad_0", "I");
  Tolvek_Gamepad& pad = make_pad();
  GamepadKeys keys = builtin_gamepad_keys();
  keys[1] = KeyCode::L;
  pad.set_KeyCode_default(keys);
  EXPECT_EQ(pad.key_code_gamepad[0], KeyCode::I);
  EXPECT_EQ(pad.key_code_gamepad[1], KeyCode::L);
}

// The waits add up to 2.6, 5.1 and 7.6 seconds and must give one, two and three reports. The extra
// 0.1 keeps each look clear of the moment of the check.
TEST_F(GamepadFixture, TheConnectionCheckWithAndWithoutJoystickNames) {
  Tolvek_Gamepad& first = make_pad("p1");
  Tolvek_Gamepad& second = make_pad("p2");
  std::vector<bool> detections;
  game.set_act_handle_detection([&](bool found) { detections.push_back(found); });
  app.driver.run_for(2.6);
  EXPECT_EQ(detections, (std::vector<bool>{false}));
  EXPECT_FALSE(first.is_joystick) << "no joystick at all leaves the gamepads as they are";
  EXPECT_TRUE(first.is_joystick_press);

  input.set_joystick_names({""});  // a slot whose pad was unplugged counts as present
  // Cleared by hand because it starts out true; otherwise it could not show that the check passed
  // over the second gamepad.
  second.is_joystick_press = false;
  app.driver.run_for(2.5);
  EXPECT_EQ(detections, (std::vector<bool>{false, true}));
  EXPECT_TRUE(first.is_joystick);
  EXPECT_TRUE(first.is_joystick_press);
  EXPECT_FALSE(second.is_joystick) << "past the reported names: left as it is";
  EXPECT_FALSE(second.is_joystick_press);

  // Names go to gamepads by position, so a second name is what brings in the second gamepad and
  // sets both its flags.
  input.set_joystick_names({"Pad A", "Pad B"});
  app.driver.run_for(2.5);
  EXPECT_TRUE(second.is_joystick);
  EXPECT_TRUE(second.is_joystick_press);
  EXPECT_EQ(detections.size(), 3u);
}

// Two ways lead from no console control to gamepad control: a controller appearing, or the press
// of a mapped key. The first step, with no controller, shows that a frame alone changes nothing.
TEST_F(GamepadFixture, AControllerPluggedInTurnsConsoleControlOnAndAKeyToo) {
  hub.type_control = TypeControl::None;
  make_pad();
  app.driver.step();
  EXPECT_EQ(hub.type_control, TypeControl::None);
  input.set_joystick_names({"Pad"});
  app.driver.step();
  EXPECT_EQ(hub.type_control, TypeControl::GamePad);

  // The controller is still connected, yet the control type stays off when Q is pressed: it is the
  // arrival of a controller that counts, and after that a key from the mapping, here the down
  // arrow of button 3.
  hub.type_control = TypeControl::None;
  tap(KeyCode::Q);  // no gamepad key
  EXPECT_EQ(hub.type_control, TypeControl::None);
  tap(KeyCode::DownArrow);
  EXPECT_EQ(hub.type_control, TypeControl::GamePad);
}

TEST_F(GamepadFixture, AControllerUnpluggedMidAssignmentEndsItCleanly) {
  input.set_joystick_names({"Pad"});
  Tolvek_Gamepad& pad = make_pad();
  // The controller has to be seen as connected in one frame for its absence in a later one to
  // count as unplugging.
  app.driver.step();
  pad.show_setting_gamepad();
  pad.btn_edit_all_gamepad();
  ASSERT_TRUE(pad.panel_setup_button_gamepad->active_self());
  // An empty name means unplugged here, although the timed connection check counts such a slot as
  // present.
  input.set_joystick_names({""});
  app.driver.step();
  EXPECT_FALSE(pad.is_setup_gamepad);
  EXPECT_FALSE(pad.is_edit_all_gamepad);
  EXPECT_FALSE(pad.panel_setup_button_gamepad->active_self());
  EXPECT_TRUE(pad.obj_btn_edit_all->active_self());
  // Leaving the assignment must hand the keys back to play, with no half-made change in the
  // mapping; otherwise the gamepad would keep waiting for a key with its panel gone.
  EXPECT_TRUE(pad.is_mapping);
  EXPECT_EQ(pad.key_code_gamepad, builtin_gamepad_keys());
  tap(KeyCode::Return);
  EXPECT_EQ(calls, (std::vector<std::string>{"start"})) << "keys work again";
}

TEST_F(GamepadFixture, TheCustomiseWindowIsOnTheStackOnceAndClosingKeepsTheGamepad) {
  Tolvek_Gamepad& pad = make_pad();
  pad.show_setting_gamepad();
  // Opening it again while it is open must not stack it twice, or closing it once would leave an
  // entry behind.
  pad.show_setting_gamepad();
  EXPECT_EQ(hub.window_count(), 1u);
  EXPECT_EQ(pad.object().name(), "Window_Gamepad");
  EXPECT_EQ(app.scene.selected(), &pad.btn_gamepad[0]->object()) << "its buttons go to the focus navigation";
  EXPECT_EQ(label(pad, 5), "Enter") << "the key as players call it";
  pad.setup_button_gamepad(3);
  hub.act_Escape();  // the back key closes it, and the wait for a key with it
  EXPECT_FALSE(pad.is_setup_gamepad);
  EXPECT_EQ(hub.window_count(), 0u);
  // Closing hides the panel but leaves the gamepad's own object active, and that is why Return
  // still runs its button afterwards.
  EXPECT_FALSE(pad.panel_gamepad->active_self());
  EXPECT_TRUE(pad.object().active_self());
  tap(KeyCode::Return);
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
  // The assignment cut short for button 3 leaves its key as it was.
  EXPECT_EQ(pad.key_code_gamepad[3], KeyCode::DownArrow);
}

}  // namespace
}  // namespace tolvek
