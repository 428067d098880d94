#pragma once
// One gamepad: ten logical buttons mapped to key codes of the platform's input, the game's
// callback per button, the stick's four directions with a half-second repeat lock, and the
// customise window in which the player reassigns the buttons. The mapping is stored per gamepad id.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "framework/gamepad/gamepad_mapping_window.h"
#include "framework/hub/tolvek_ui.h"
#include "platform/interfaces/input.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

class Tolvek;
class Tolvek_Box_Btn_Item;
using Action = std::function<void()>;

inline constexpr int kGamepadButtons = 10;
using GamepadKeys = std::array<platform::KeyCode, kGamepadButtons>;

// The logical buttons, in index order.
enum class Gamepad_Button { up = 0, right, left, down, select, start, y, x, a, b };

// A game's listener of the ten buttons; a game that implements it binds each operation with the
// gamepad's setter of the same button.
class Tolvek_Gamepad_Event {
 public:
  virtual ~Tolvek_Gamepad_Event() = default;
  virtual void gamepad_keydown_down() = 0;
  virtual void gamepad_keydown_right() = 0;
  virtual void gamepad_keydown_left() = 0;
  virtual void gamepad_keydown_up() = 0;
  virtual void gamepad_keydown_select() = 0;
  virtual void gamepad_keydown_start() = 0;
  virtual void gamepad_keydown_y() = 0;
  virtual void gamepad_keydown_x() = 0;
  virtual void gamepad_keydown_a() = 0;
  virtual void gamepad_keydown_b() = 0;
};

// The ten built-in defaults: arrows, Joystick1Button0, Return, W, D, S, A.
const GamepadKeys& builtin_gamepad_keys();

class Tolvek_Gamepad : public platform::ComponentOf<Tolvek_Gamepad, GamepadMappingWindow> {
 public:
  platform::Ref<Tolvek> tolvek;
  std::string id_gamepad;
  platform::Ref<Tolvek_UI> UI;
  platform::Ref<platform::UiObject> panel_gamepad;
  platform::Ref<platform::UiObject> panel_setup_button_gamepad;
  platform::Ref<platform::UiObject> obj_btn_edit_all, obj_btn_edit_all_done, obj_btn_set_default;
  platform::Ref<platform::TextLabel> txt_gamepad_name;
  platform::Ref<platform::TextLabel> txt_gamepad_name_func_game, txt_gamepad_name_func_menu;
  std::vector<std::string> s_tip_gamepad_func_game, s_tip_gamepad_func_menu;
  std::vector<platform::Ref<platform::Button>> btn_gamepad;
  std::vector<platform::Ref<platform::ImageWidget>> img_gamepad_mapping;
  std::vector<platform::PictureRef> sp_icon_func_gamepad;
  platform::Ref<platform::ImageWidget> img_icon_func_gamepad;
  platform::Ref<platform::TextLabel> Text_set_gamepad_name;
  platform::Ref<platform::TextLabel> Text_id_gamepad;
  platform::Rgba32 color_no_set_gamepad{255, 255, 255, 255};
  std::array<Action, kGamepadButtons> on_button_gamepad;
  Action on_joystick_right, on_joystick_left, on_joystick_up, on_joystick_down;
  GamepadKeys key_code_gamepad{};
  bool is_use_gamepad = true;
  bool is_setup_gamepad = false;
  bool is_mapping = false;
  bool is_joystick = false;
  bool is_joystick_press = true;
  bool is_edit_all_gamepad = false;
  int index_setup_gamepad = 0;
  int index_button_setup_gamepad = 0;
  GamepadKeys KeyCode_default{};

  void set_tolvek(Tolvek& hub);
  void set_KeyCode_default(const GamepadKeys& keys);
  void set_id_gamepad(const std::string& s_id_gamepad);
  const std::string& get_id_gamepad() const { return id_gamepad; }
  void load_gamepad_data();
  platform::KeyCode get_key_code_by_name(const std::string& s_name_key) const;

  void set_gamepad_keydown_up(Action act) { on_button_gamepad[0] = std::move(act); }
  void set_gamepad_keydown_right(Action act) { on_button_gamepad[1] = std::move(act); }
  void set_gamepad_keydown_left(Action act) { on_button_gamepad[2] = std::move(act); }
  void set_gamepad_keydown_down(Action act) { on_button_gamepad[3] = std::move(act); }
  void set_gamepad_keydown_select(Action act) { on_button_gamepad[4] = std::move(act); }
  void set_gamepad_keydown_start(Action act) { on_button_gamepad[5] = std::move(act); }
  void set_gamepad_keydown_y(Action act) { on_button_gamepad[6] = std::move(act); }
  void set_gamepad_keydown_x(Action act) { on_button_gamepad[7] = std::move(act); }
  void set_gamepad_keydown_a(Action act) { on_button_gamepad[8] = std::move(act); }
  void set_gamepad_keydown_b(Action act) { on_button_gamepad[9] = std::move(act); }
  void set_gamepad_Joystick_right(Action act) { on_joystick_right = std::move(act); }
  void set_gamepad_Joystick_left(Action act) { on_joystick_left = std::move(act); }
  void set_gamepad_Joystick_up(Action act) { on_joystick_up = std::move(act); }
  void set_gamepad_Joystick_down(Action act) { on_joystick_down = std::move(act); }
  // Binds all ten buttons to a listener that outlives the gamepad.
  void set_gamepad_event(Tolvek_Gamepad_Event& listener);
  void set_list_tip_gamepad(const std::vector<std::string>& tips) { s_tip_gamepad_func_game = tips; }
  void set_joystick_enable_play(bool is_enable) { is_joystick = is_joystick_press = is_enable; }
  void delay_function(Action act_func, float timer);

  void show_setting_gamepad();
  void close_setting_gamepad();
  void setup_button_gamepad(int index_btn);
  void btn_edit_all_gamepad();
  void btn_set_default_gamepad();
  void act_done_edit_gamepad();
  void check_duplicate_buttons(platform::KeyCode key_new);
  void reset_status_gamepad();
  void reset_img_mapping();
  void change_status_use_gamepad(Tolvek_Box_Btn_Item& item_btn_extension);
  bool get_status_use_gampead() const { return is_use_gamepad; }
  // The joystick this gamepad reads went away: a key being waited for is not coming.
  void end_assignment();

  // The key a button is mapped to; None for an index outside 0..9.
  platform::KeyCode key_of(Gamepad_Button button) const;

  void update(float dt) override;
  void hide_mapping_panel() override;

  void visit_refs(platform::RefVisitor& v) override {
    v(tolvek, UI, panel_gamepad, panel_setup_button_gamepad, obj_btn_edit_all, obj_btn_edit_all_done,
      obj_btn_set_default, txt_gamepad_name, txt_gamepad_name_func_game, txt_gamepad_name_func_menu, btn_gamepad,
      img_gamepad_mapping, img_icon_func_gamepad, Text_set_gamepad_name, Text_id_gamepad);
  }

 private:
  std::string stored_key(int index) const;
  bool run_stick(const platform::Input& input);
  void capture_key(const platform::Input& input);
  void label_button(int index, std::string_view name);
  void show_walk_buttons(bool walking);
  // A key was captured and its 0.3-second pause runs: further presses wait for the next button.
  bool capture_pending_ = false;
};

}  // namespace tolvek
