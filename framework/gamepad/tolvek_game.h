#pragma once
// The game services, on the hub's object: console focus navigation (defined in
// gamepad/console_navigation.cpp) and player rankings (user/tolvek_game_rankings.cpp); gamepads and
// music join as they are built.
#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/image/image.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/scroll_rect.h"

namespace tolvek {

class Tolvek;

class Tolvek_game : public platform::ComponentOf<Tolvek_game> {
 public:
  // Start-up of the game services (from the hub's start-up, for games).
  void load_tolvek_game(Tolvek& hub);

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

  // --- player rankings ---
  platform::PictureRef icon_top_player;
  platform::Template item_top_player_template;
  std::vector<platform::PictureRef> icon_rank_player;  // badges of the first rows, in order

  void Show_List_Top_player();
  void act_success_list_top_player(const std::string& s_data);
  // Posts a score of the logged-in player, unseen; nothing when nobody is logged in.
  void update_scores_player(int scores, int type);

  void visit_refs(platform::RefVisitor& v) override {
    v(list_obj_gamapad_console, scrollRect_gamepad_console, hub_, focused_background_, item_top_player_template);
  }

 private:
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
