/*
 * Turns key and stick input into the game's callbacks and lets the player reassign the buttons.
 * The key map is the shared state: load_gamepad_data fills it from the store and the defaults,
 * update reads it, and a capture rewrites it together with the store. Each frame, update tries the
 * stick first, then a waiting assignment, then the mapped buttons. An assignment runs from
 * setup_button_gamepad through capture_key to act_done_edit_gamepad, which in an edit-all walk
 * starts the next button. The id has to be set before loading, since it is part of the stored
 * names.
 */
#include "framework/gamepad/tolvek_gamepad.h"

#include "framework/gamepad/key_labels.h"
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/box.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "platform/interfaces/input.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

using platform::KeyCode;

namespace {

// Seconds the stick stays locked after a direction fires, so a held stick fires about twice a
// second.
constexpr float kStickLock = 0.5f;
constexpr float kCapturePause = 0.3f;
constexpr int kFocusFade = 100;
constexpr platform::RgbaF kWhite{1, 1, 1, 1};
constexpr platform::RgbaF kBlack{0, 0, 0, 1};
constexpr platform::RgbaF kCapturedColour{1, 0, 0, 1};
constexpr platform::RgbaF kWaitingColour{0, 0, 1, 1};

void show(const platform::Ref<platform::UiObject>& obj, bool shown) {
  if (obj) obj->set_active(shown);
}

platform::TextLabel* label_of(const platform::Ref<platform::Button>& button) {
  return button ? button->object().get_component_in_children<platform::TextLabel>(true) : nullptr;
}

}  // namespace

// The order must follow Gamepad_Button, because a button's number is its index here: slot 4 is
// select on Joystick1Button0, slot 5 is start on Return.
const GamepadKeys& builtin_gamepad_keys() {
  static const GamepadKeys keys{KeyCode::UpArrow, KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::DownArrow,
                                KeyCode::Joystick1Button0, KeyCode::Return, KeyCode::W, KeyCode::D,
                                KeyCode::S, KeyCode::A};
  return keys;
}

// Sets the defaults only; the active map stays as it was until load_gamepad_data runs.
void Tolvek_Gamepad::set_tolvek(Tolvek& hub) {
  tolvek = &hub;
  KeyCode_default = builtin_gamepad_keys();
}

// Reloads at once, so buttons with nothing stored move to the new defaults while stored choices
// stay.
void Tolvek_Gamepad::set_KeyCode_default(const GamepadKeys& keys) {
  KeyCode_default = keys;
  load_gamepad_data();
}

void Tolvek_Gamepad::set_id_gamepad(const std::string& s_id_gamepad) {
  id_gamepad = s_id_gamepad;
  if (Text_id_gamepad) Text_id_gamepad->text = s_id_gamepad;
}

std::string Tolvek_Gamepad::stored_key(int index) const {
  return id_gamepad + std::string(pref_keys::gamepad_infix) + std::to_string(index);
}

// A stored name the key table does not know is damaged data, not a wish for no key: the button
// keeps its default until the player assigns it again, which writes a good name over it.
// A key drives at most one button: a button on its default loses it to a button the player gave
// it to (a store written before taken keys were kept as "None" holds such pairs).
void Tolvek_Gamepad::load_gamepad_data() {
  const platform::PrefStore* prefs = scene().services().prefs;
  // Marks the buttons whose key came from the store; the second pass needs this to tell a choice
  // from a default.
  std::array<bool, kGamepadButtons> chosen{};
  for (int i = 0; i < kGamepadButtons; ++i) {
    const std::string name = prefs ? prefs->get_string(stored_key(i)) : "";
    KeyCode key = KeyCode_default[std::size_t(i)];
    if (!name.empty()) {
      const KeyCode stored = get_key_code_by_name(name);
      // The lookup answers None both for the stored word for no key and for an unknown name, so
      // the text itself is compared to tell the two apart.
      if (stored != KeyCode::None || name == platform::key_code_name(KeyCode::None)) {
        key = stored;
        chosen[std::size_t(i)] = true;
      } else if (Tolvek* hub = tolvek.get()) {
        hub->log_failure("Gamepad " + id_gamepad + ": stored key \"" + name + "\" of button " + std::to_string(i) +
                         " is no key name; the default " + std::string(platform::key_code_name(key)) + " applies");
      }
    }
    key_code_gamepad[std::size_t(i)] = key;
  }
  // A second pass is needed because a later button may hold the chosen key. With the built-in
  // defaults, if button 6 is stored with UpArrow and button 0 has nothing stored, button 0 starts
  // on UpArrow and ends on None.
  for (int i = 0; i < kGamepadButtons; ++i) {
    const KeyCode key = key_code_gamepad[std::size_t(i)];
    if (chosen[std::size_t(i)] || key == KeyCode::None) continue;
    for (int j = 0; j < kGamepadButtons; ++j) {
      if (j != i && chosen[std::size_t(j)] && key_code_gamepad[std::size_t(j)] == key) {
        key_code_gamepad[std::size_t(i)] = KeyCode::None;
        break;
      }
    }
  }
}

KeyCode Tolvek_Gamepad::get_key_code_by_name(const std::string& s_name_key) const {
  return platform::get_key_code_by_name(s_name_key);
}

KeyCode Tolvek_Gamepad::key_of(Gamepad_Button button) const {
  const int i = int(button);
  return i >= 0 && i < kGamepadButtons ? key_code_gamepad[std::size_t(i)] : KeyCode::None;
}

// Replaces callbacks set earlier for these ten buttons; the four stick callbacks are left alone.
void Tolvek_Gamepad::set_gamepad_event(Tolvek_Gamepad_Event& listener) {
  Tolvek_Gamepad_Event* l = &listener;
  set_gamepad_keydown_up([l] { l->gamepad_keydown_up(); });
  set_gamepad_keydown_right([l] { l->gamepad_keydown_right(); });
  set_gamepad_keydown_left([l] { l->gamepad_keydown_left(); });
  set_gamepad_keydown_down([l] { l->gamepad_keydown_down(); });
  set_gamepad_keydown_select([l] { l->gamepad_keydown_select(); });
  set_gamepad_keydown_start([l] { l->gamepad_keydown_start(); });
  set_gamepad_keydown_y([l] { l->gamepad_keydown_y(); });
  set_gamepad_keydown_x([l] { l->gamepad_keydown_x(); });
  set_gamepad_keydown_a([l] { l->gamepad_keydown_a(); });
  set_gamepad_keydown_b([l] { l->gamepad_keydown_b(); });
}

// Runs the action at once; the delay applies only to the release of the stick lock. Taking the
// lock is the caller's part, as run_stick does.
void Tolvek_Gamepad::delay_function(Action act_func, float timer) {
  if (act_func) act_func();
  // The coroutine takes its values as parameters because those are copied into its frame; lambda
  // captures would live in the temporary closure, which is gone when the wait ends.
  tasks().start([](Tolvek_Gamepad* self, float seconds) -> platform::FrameTask {
    co_await platform::wait_seconds(seconds);
    self->is_joystick_press = true;
  }(this, timer));
}

// --- each frame ----------------------------------------------------------------------------------

bool Tolvek_Gamepad::run_stick(const platform::Input& input) {
  const float h = input.get_axis(platform::kHorizontalAxis);
  const float v = input.get_axis(platform::kVerticalAxis);
  // Only full deflection counts, and the first match with a callback wins. A stick at h = 1, v = 1
  // fires right; if right has no callback, up fires instead.
  const std::pair<bool, Action*> tests[] = {
      {h >= 1, &on_joystick_right}, {h <= -1, &on_joystick_left}, {v >= 1, &on_joystick_up}, {v <= -1, &on_joystick_down}};
  for (const auto& [holds, callback] : tests) {
    if (!holds || !*callback) continue;
    is_joystick_press = false;
    delay_function(*callback, kStickLock);
    return true;
  }
  return false;
}

void Tolvek_Gamepad::capture_key(const platform::Input& input) {
  // Mouse0 is left out so that a click in the window is not taken as the new key.
  if (capture_pending_ || !input.any_key_down() || input.get_key_down(KeyCode::Mouse0)) return;
  for (KeyCode code : platform::all_key_codes()) {
    if (!input.get_key_down(code)) continue;
    // One key a button: a second key in the same frame would end the assignment twice and skip
    // the next button of an edit-all walk.
    check_duplicate_buttons(code);
    const std::string name(platform::key_code_name(code));
    const std::string shown = key_label(scene(), code);
    if (Text_set_gamepad_name) {
      Text_set_gamepad_name->text = shown;
      Text_set_gamepad_name->color = kCapturedColour;
    }
    const int i = index_setup_gamepad;
    if (i < 0 || i >= kGamepadButtons) return;
    label_button(i, shown);
    // Written after check_duplicate_buttons, which clears each button holding the key, this one
    // included: pressing the button's present key again sets it to None first, and this puts it
    // back.
    key_code_gamepad[std::size_t(i)] = code;
    if (platform::PrefStore* prefs = scene().services().prefs) prefs->set_string(stored_key(i), name);
    reset_status_gamepad();
    // is_setup_gamepad stays true during the pause, so this flag is what keeps a further press
    // from replacing the key just captured.
    capture_pending_ = true;
    platform::Ref<Tolvek_Gamepad> self(this);
    auto done = [self] {
      if (!self) return;
      self->capture_pending_ = false;
      self->act_done_edit_gamepad();
    };
    // Without a hub there is no timer, and the assignment finishes in the same frame.
    if (Tolvek* hub = tolvek.get()) {
      hub->delay_function(kCapturePause, done);
    } else {
      done();
    }
    return;
  }
}

void Tolvek_Gamepad::update(float) {
  if (!is_use_gamepad) return;
  const platform::Input* input = scene().services().input;
  if (!input) return;
  // A direction that fires ends the frame here, so buttons pressed in that frame are not looked
  // at.
  if (is_joystick && is_joystick_press && run_stick(*input)) return;
  // Tested ahead of the stick lock below, so a key can be captured while the lock runs.
  if (is_setup_gamepad) return capture_key(*input);
  if (!input->any_key_down() || !is_joystick_press) return;
  if (is_mapping) {
    // A new press clears the marks of the one before it, so a picture stays black after its key is
    // released.
    for (auto& img : img_gamepad_mapping) {
      if (img) img->color = kWhite;
    }
    for (std::size_t i = 0; i < img_gamepad_mapping.size() && i < key_code_gamepad.size(); ++i) {
      if (img_gamepad_mapping[i] && input->get_key_down(key_code_gamepad[i])) img_gamepad_mapping[i]->color = kBlack;
    }
  }
  // The callbacks may open windows or change the mapping: they run over a copy of what went down.
  std::array<bool, kGamepadButtons> down{};
  bool pressed = false;
  for (int i = 0; i < kGamepadButtons; ++i) {
    down[std::size_t(i)] = input->get_key_down(key_code_gamepad[std::size_t(i)]);
    pressed = pressed || down[std::size_t(i)];
  }
  if (!pressed) return;
  bool woke = false;
  if (Tolvek* hub = tolvek.get()) {
    if (Tolvek_game* game = hub->game.get()) woke = game->use_console_control();
  }
  // The press that turns console control on shows the focus where it is: a direction in it
  // would move a frame the player has not seen yet.
  if (woke) {
    for (Gamepad_Button b : {Gamepad_Button::up, Gamepad_Button::right, Gamepad_Button::left, Gamepad_Button::down})
      down[std::size_t(b)] = false;
  }
  // Several buttons down in one frame each fire, in index order. If up and a go down together on a
  // waking press, only a fires.
  for (int i = 0; i < kGamepadButtons; ++i) {
    if (down[std::size_t(i)] && on_button_gamepad[std::size_t(i)]) on_button_gamepad[std::size_t(i)]();
  }
}

// --- the customise window ------------------------------------------------------------------------

void Tolvek_Gamepad::label_button(int index, std::string_view name) {
  // The window may hold fewer button widgets than kGamepadButtons, so the vector's own size is the
  // bound.
  if (index < 0 || index >= int(btn_gamepad.size())) return;
  if (platform::TextLabel* label = label_of(btn_gamepad[std::size_t(index)])) label->text = std::string(name);
}

void Tolvek_Gamepad::show_walk_buttons(bool walking) {
  show(obj_btn_edit_all, !walking);
  show(obj_btn_edit_all_done, walking);
  show(obj_btn_set_default, !walking);
}

// Opening the window also switches the gamepad back on: update does nothing while is_use_gamepad
// is false, so no key could be captured.
void Tolvek_Gamepad::show_setting_gamepad() {
  is_use_gamepad = true;
  object().set_as_last_sibling();
  show(panel_gamepad, true);
  show(panel_setup_button_gamepad, false);
  reset_status_gamepad();
  for (int i = 0; i < kGamepadButtons; ++i) label_button(i, key_label(scene(), key_code_gamepad[std::size_t(i)]));
  is_setup_gamepad = false;
  show_walk_buttons(false);
  const platform::Input* input = scene().services().input;
  const std::vector<std::string> names = input ? input->joystick_names() : std::vector<std::string>{};
  if (txt_gamepad_name) {
    txt_gamepad_name->object().set_active(!names.empty());
    if (!names.empty()) txt_gamepad_name->text = names.back();
  }
  object().set_name("Window_Gamepad");
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  if (!hub->is_on_stack(object())) hub->add_window(object());  // once, however often it is opened
  is_mapping = true;
  if (hub->type_control != TypeControl::None && UI) {
    if (Tolvek_game* game = hub->game.get()) game->set_list_button_gamepad_console(UI->get_list_btn(), kFocusFade);
  }
}

void Tolvek_Gamepad::close_setting_gamepad() {
  is_mapping = false;
  show(panel_gamepad, false);
  if (UI) UI->close();
}

// Closed while a button waits for its key, the window takes the wait with it: a key pressed later
// would otherwise be assigned unseen.
void Tolvek_Gamepad::hide_mapping_panel() {
  // Must come before is_mapping is cleared, because end_assignment sets it again when the panel is
  // still shown.
  end_assignment();
  is_mapping = false;
  show(panel_gamepad, false);
}

// Puts one button into the waiting state that capture_key ends. Widgets, tips and icons may be
// absent or fewer than ten, so each is tested; the wait starts without them.
void Tolvek_Gamepad::setup_button_gamepad(int index_btn) {
  if (index_btn < 0 || index_btn >= kGamepadButtons) return;
  is_mapping = false;
  // Clears the mark on the button set before, so it has to precede the highlight below.
  reset_status_gamepad();
  index_setup_gamepad = index_btn;
  const std::size_t i = std::size_t(index_btn);
  if (i < btn_gamepad.size() && btn_gamepad[i] && btn_gamepad[i]->target_graphic && tolvek) {
    btn_gamepad[i]->target_graphic->color = platform::to_rgbaf(tolvek->color_highlight);
  }
  if (txt_gamepad_name_func_game && i < s_tip_gamepad_func_game.size()) txt_gamepad_name_func_game->text = s_tip_gamepad_func_game[i];
  if (txt_gamepad_name_func_menu && i < s_tip_gamepad_func_menu.size()) txt_gamepad_name_func_menu->text = s_tip_gamepad_func_menu[i];
  if (img_icon_func_gamepad && i < sp_icon_func_gamepad.size()) img_icon_func_gamepad->picture = sp_icon_func_gamepad[i];
  if (Text_set_gamepad_name) {
    Text_set_gamepad_name->text = key_label(scene(), key_code_gamepad[i]);
    Text_set_gamepad_name->color = kWaitingColour;
  }
  is_setup_gamepad = true;
  show(panel_setup_button_gamepad, true);
}

void Tolvek_Gamepad::act_done_edit_gamepad() {
  is_mapping = true;
  show(panel_setup_button_gamepad, false);
  if (!is_edit_all_gamepad) {
    is_setup_gamepad = false;
    return;
  }
  // The walk keeps its own position beside index_setup_gamepad. After button 9 it becomes 10, no
  // further setup starts and the walk ends.
  ++index_button_setup_gamepad;
  if (index_button_setup_gamepad < kGamepadButtons) return setup_button_gamepad(index_button_setup_gamepad);
  is_edit_all_gamepad = false;
  is_setup_gamepad = false;
  show_walk_buttons(false);
}

// Abandons the wait without touching the map or the store; keys already assigned in a walk stay.
void Tolvek_Gamepad::end_assignment() {
  if (!is_setup_gamepad) return;
  is_edit_all_gamepad = false;
  is_setup_gamepad = false;
  capture_pending_ = false;
  is_mapping = panel_gamepad && panel_gamepad->shown();
  show(panel_setup_button_gamepad, false);
  show_walk_buttons(false);
  reset_status_gamepad();
}

void Tolvek_Gamepad::btn_edit_all_gamepad() {
  is_edit_all_gamepad = true;
  show_walk_buttons(true);
  index_button_setup_gamepad = 0;
  setup_button_gamepad(0);
}

void Tolvek_Gamepad::btn_set_default_gamepad() {
  reset_status_gamepad();
  key_code_gamepad = KeyCode_default;
  platform::PrefStore* prefs = scene().services().prefs;
  for (int i = 0; i < kGamepadButtons; ++i) {
    // Deleting the entry, rather than storing the default, lets a later load follow
    // KeyCode_default even if the game has changed it since.
    if (prefs) prefs->delete_key(stored_key(i));
    label_button(i, key_label(scene(), KeyCode_default[std::size_t(i)]));
  }
  show(panel_setup_button_gamepad, false);
}

// The button that loses its key keeps "None" in the store: with its key deleted it would come
// back on its default after a restart, which may be the very key taken from it.
void Tolvek_Gamepad::check_duplicate_buttons(KeyCode key_new) {
  platform::PrefStore* prefs = scene().services().prefs;
  for (int i = 0; i < kGamepadButtons; ++i) {
    // The loop goes on after a match, so a key held by several buttons is taken from each of them.
    if (key_code_gamepad[std::size_t(i)] != key_new) continue;
    key_code_gamepad[std::size_t(i)] = KeyCode::None;
    if (prefs) prefs->set_string(stored_key(i), std::string(platform::key_code_name(KeyCode::None)));
    label_button(i, key_label(scene(), KeyCode::None));
  }
}

void Tolvek_Gamepad::reset_status_gamepad() {
  const platform::RgbaF normal = platform::to_rgbaf(color_no_set_gamepad);
  for (auto& button : btn_gamepad) {
    if (button && button->target_graphic) button->target_graphic->color = normal;
  }
  reset_img_mapping();
}

void Tolvek_Gamepad::reset_img_mapping() {
  for (auto& img : img_gamepad_mapping) {
    if (img) img->color = kWhite;
  }
}

// The icon shows what the next press will do: a gamepad just switched off gets the on icon, the
// same choice Create_Setting makes for its row.
void Tolvek_Gamepad::change_status_use_gamepad(Tolvek_Box_Btn_Item& item_btn_extension) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  is_use_gamepad = !is_use_gamepad;
  const std::string title = localized(scene(), "gamepad", "Gamepad");
  if (!is_use_gamepad) {
    hub->show_msg(title, localized(scene(), "gamepad_disabled", "This gamepad is switched off."), Msg_Icon::Alert);
    item_btn_extension.set_icon(hub->icon_tolvek_gamepad_on);
  } else {
    hub->show_msg(title, localized(scene(), "gamepad_enabled", "This gamepad is switched on."), Msg_Icon::Alert);
    item_btn_extension.set_icon(hub->icon_tolvek_gamepad_off);
  }
}

}  // namespace tolvek
