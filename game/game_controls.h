#pragma once
// The game played with a gamepad or the keyboard alone. Two gamepads of the game services: one
// for a controller, one for the keyboard, each with its own defaults and customise window. Their
// buttons do what the screen in front of the player offers: on the home screen they move a focus
// frame across the thumbnails and open the picture; on a pour picture they move a frame from region
// to region and fill it; on a paint picture the stick or the arrows move a brush cursor that paints
// while A is held; past the picture's edge the focus goes on to the painting screen's buttons; over
// a window they drive the console focus navigation.
#include <cstddef>
#include <vector>

#include "framework/gamepad/tolvek_gamepad.h"
#include "game/pic.h"
#include "platform/base/geometry.h"
#include "platform/ui/ui_object.h"

namespace colouring {

class Apps;

class Game_Controls : public platform::ComponentOf<Game_Controls, platform::Behaviour>,
                      public tolvek::Tolvek_Gamepad_Event {
 public:
  platform::Ref<Apps> app;
  // Focus frames, shown only while console control is on: around the focused thumbnail, around the
  // highlighted region, and the brush cursor on the canvas.
  platform::Ref<platform::UiObject> obj_focus_thumb;
  platform::Ref<platform::UiObject> obj_focus_region;
  platform::Ref<platform::UiObject> obj_brush_cursor;
  // Around the painting screen's button the focus is on, when it has left the picture.
  platform::Ref<platform::UiObject> obj_focus_button;
  // Buttons of the home screen the focus reaches besides the thumbnails, or areas whose shown
  // children are such buttons (the house banner's).
  std::vector<platform::Ref<platform::UiObject>> obj_home_buttons;
  // How far the brush cursor goes in a second at full deflection, as a share of the canvas.
  float brush_speed = 0.5f;
  // How far the thumbnail's frame stands out around it, in layout units.
  float frame_margin = 8;

  // Makes and binds the two gamepads; from the home screen's start, once the hub has started.
  void load_controls();
  // The controller's and the keyboard's gamepads; nullptr until made.
  tolvek::Tolvek_Gamepad* pad() const { return pad_.get(); }
  tolvek::Tolvek_Gamepad* keyboard() const { return keyboard_.get(); }

  // On the home screen: a thumbnail's index, or past them one of obj_home_buttons.
  std::size_t focused_thumb() const { return thumb_; }
  std::size_t focused_region() const { return region_; }
  // The painting screen's button the focus is on; nullptr while it is on the picture.
  platform::UiObject* focused_button() const { return focused_button_.get(); }
  platform::Vec2 brush_position() const { return cursor_; }

  void gamepad_keydown_down() override { direction({0, -1}); }
  void gamepad_keydown_right() override { direction({1, 0}); }
  void gamepad_keydown_left() override { direction({-1, 0}); }
  void gamepad_keydown_up() override { direction({0, 1}); }
  void gamepad_keydown_select() override;
  void gamepad_keydown_start() override;
  void gamepad_keydown_y() override { cycle_colour(+1); }
  void gamepad_keydown_x() override { cycle_colour(-1); }
  void gamepad_keydown_a() override;
  void gamepad_keydown_b() override;

  void update(float dt) override;

  void visit_refs(platform::RefVisitor& v) override {
    v(app, obj_focus_thumb, obj_focus_region, obj_brush_cursor, obj_focus_button, obj_home_buttons, pad_, keyboard_,
      focused_button_, region_picture_);
  }

 private:
  enum class Screen { home, window, pour, brush };
  Screen screen() const;
  bool console_on() const;
  void direction(platform::Vec2 step);
  void cycle_colour(int step);
  std::vector<platform::UiObject*> home_targets() const;
  void move_thumb(platform::Vec2 step);
  void open_focused();
  std::vector<platform::UiObject*> painting_buttons() const;
  void move_paint_focus(platform::Vec2 step);
  void show_button_frame();
  void frame_around(platform::UiObject& frame, platform::UiObject& panel, const platform::UiObject& target) const;
  void show_thumb_frame();
  void show_region_frame();
  void move_brush(float dt);
  void bind(tolvek::Tolvek_Gamepad& gamepad);
  void set_tips(tolvek::Tolvek_Gamepad& gamepad) const;

  platform::Ref<tolvek::Tolvek_Gamepad> pad_;
  platform::Ref<tolvek::Tolvek_Gamepad> keyboard_;
  std::size_t thumb_ = 0;
  std::size_t region_ = 0;
  platform::Ref<platform::UiObject> focused_button_;
  platform::Ref<Pic> region_picture_;  // the picture region_ belongs to
  platform::Vec2 cursor_{0.5f, 0.5f};     // on the canvas, 0..1 each way
  bool brush_down_ = false;  // A is held over the canvas: a stroke is under way
};

}  // namespace colouring
