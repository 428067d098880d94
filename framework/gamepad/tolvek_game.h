#pragma once
// The game services, on the hub's object: console focus navigation (defined in
// gamepad/console_navigation.cpp), the gamepads and their connection check (gamepad/gamepad_list.cpp);
// music and rankings join as they are built.
//
// A game's hub may start with `type_control` None and still be played with a gamepad or keys: the
// game services turn console control on (GamePad) the first time a controller is connected or a
// gamepad's key goes down, so a player who only uses the mouse never sees a focus frame.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/hub/enums.h"

#include "platform/base/color.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/scroll_rect.h"

namespace tolvek {

class Tolvek;

class Tolvek_Gamepad;

class Tolvek_game : public platform::ComponentOf<Tolvek_game, platform::Behaviour> {
 public:
  // Start-up of the game services (from the hub's start-up, for games).
  void load_tolvek_game(Tolvek& hub);

  // --- gamepads ---
  platform::Template obj_gamepad_template;
  std::vector<platform::Ref<Tolvek_Gamepad>> list_gamepad;
  std::function<void(bool)> act_handle_detection;

  Tolvek_Gamepad* create_gamepad(const std::string& s_id_gamepad);
  const std::vector<platform::Ref<Tolvek_Gamepad>>& get_list_gamepad() const { return list_gamepad; }
  void set_act_handle_detection(std::function<void(bool)> act) { act_handle_detection = std::move(act); }
  void check_connect_gamepad();
  platform::FrameTask try_check_gamepad_connect();
  // Console control on (the hub's type_control becomes GamePad when it was None): the connection
  // check starts and the top window's buttons go to the focus navigation.
  void use_console_control();
  // Watches the joysticks between connection checks: a controller plugged in turns console control
  // on, one unplugged ends an assignment its gamepad was waiting for.
  void update(float dt) override;

  // --- console focus navigation ---
  int index_gampad_item = 0;
  std::vector<platform::Ref<platform::UiObject>> list_obj_gamapad_console;
  bool has_focus_list = false;  // "no focus list" and an empty one differ
  platform::Ref<platform::ScrollRect> scrollRect_gamepad_console;
  platform::Rgba32 color_sel_item_btn_gamepad{255, 255, 255, 255};
  bool is_user_gampad_for_console = true;

  void set_list_button_gamepad_console(const std::vector<platform::UiObject*>& objs);
  void set_list_button_gamepad_console(const std::vector<platform::UiObject*>& objs, int fade_color_sel);
  void set_list_button_gamepad_console(const std::vector<platform::UiObject*>& objs, platform::ScrollRect* sr);
  void set_scrollRect_gamepad_consoles(platform::ScrollRect* sr) { scrollRect_gamepad_console = sr; }
  void clear_button_gamepad_console();
  void set_enable_gamepad_console(bool is_user_console) { is_user_gampad_for_console = is_user_console; }
  bool get_status_gamepad_console() const { return is_user_gampad_for_console; }
  void set_index_button_gamepad_console(int index_sel);
  void reset_btn_console();
  void gamepad_keydown_up_console();
  void gamepad_keydown_down_console();
  void gamepad_keydown_enter_console();
  void update_pos_scrollrect();

  void visit_refs(platform::RefVisitor& v) override {
    v(list_obj_gamapad_console, scrollRect_gamepad_console, hub_, focused_background_, obj_gamepad_template,
      list_gamepad);
  }

 private:
  void start_connection_check();
  bool is_checking_connection_ = false;
  std::vector<std::string> seen_joysticks_;
  bool navigating() const;
  void focus(int index);  // gives the element that had the focus its own colour back first
  void release_focus();
  void move_focus(int step);
  platform::Ref<Tolvek> hub_;
  platform::Ref<platform::Graphic> focused_background_;  // wears the focus colour
  platform::RgbaF focused_own_colour_;                   // the colour it had before
};

// The scroll position that brings a focused element into view (1 = top), from the layout
// quantities named in the focus navigation; nothing when they leave it undefined.
std::optional<float> focus_scroll_position(float lower_anchor, float anchored_y, int sibling_index,
                                           int child_count, float content_size_delta, float element_size_delta);

}  // namespace tolvek
