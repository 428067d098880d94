#include "game/game_controls.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "framework/lang/localized.h"
#include "framework/lang/tolvek_lang_show.h"
#include "game/apps.h"
#include "game/direction_step.h"
#include "game/paint_manager.h"
#include "platform/interfaces/input.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/scroll_rect.h"

namespace colouring {

using platform::KeyCode;
using platform::UiObject;
using platform::Vec2;
using tolvek::Gamepad_Button;
using tolvek::localized;

namespace {

constexpr float kScrollMargin = 16;
// The slope limit for sideways steps at home: a neighbour 200 away may lie less than 20 higher or
// lower.
constexpr float kRowSlope = 0.1f;

// A controller in the usual pad layout (the platform's controller button numbers) on any
// joystick: the d-pad, back and start, Y, X, A, B.
const tolvek::GamepadKeys kPadKeys{
    platform::any_joystick_button(11), platform::any_joystick_button(14), platform::any_joystick_button(13),
    platform::any_joystick_button(12), platform::any_joystick_button(6),  platform::any_joystick_button(7),
    platform::any_joystick_button(3),  platform::any_joystick_button(2),  platform::any_joystick_button(0),
    platform::any_joystick_button(1)};
// The keyboard: arrows, Tab for the colour box, Return for the view, Q and E through the colours,
// Space to fill and click, Backspace to go back.
const tolvek::GamepadKeys kKeyboardKeys{KeyCode::UpArrow, KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::DownArrow,
                                        KeyCode::Tab,     KeyCode::Return,     KeyCode::E,         KeyCode::Q,
                                        KeyCode::Space,   KeyCode::Backspace};

// Uses world rectangles, so that the centres of objects under different parents can be compared.
Vec2 centre(const UiObject& obj) {
  const platform::Rect r = obj.world_rect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// Calls set_active() only on a real change, as the frames are updated again and again.
void show(const platform::Ref<UiObject>& obj, bool shown) {
  if (obj && obj->active_self() != shown) obj->set_active(shown);
}

}  // namespace

void Game_Controls::load_controls() {
  tolvek::Tolvek* hub = app ? app->tolvek.get() : nullptr;
  tolvek::Tolvek_game* game = hub ? hub->game.get() : nullptr;
  // Once pad_ exists a second call ends here, so the gamepads are not made and bound twice.
  if (!game || pad_) return;
  pad_ = game->create_gamepad("Gamepad");
  keyboard_ = game->create_gamepad("Keyboard");
  if (pad_) {
    pad_->set_KeyCode_default(kPadKeys);
    bind(*pad_);
    pad_->set_gamepad_Joystick_right([this] { gamepad_keydown_right(); });
    pad_->set_gamepad_Joystick_left([this] { gamepad_keydown_left(); });
    pad_->set_gamepad_Joystick_up([this] { gamepad_keydown_up(); });
    pad_->set_gamepad_Joystick_down([this] { gamepad_keydown_down(); });
  }
  if (keyboard_) {
    keyboard_->set_KeyCode_default(kKeyboardKeys);
    bind(*keyboard_);
  }
}

// What each button does here, for the customise window; read again when the language changes.
void Game_Controls::set_tips(tolvek::Tolvek_Gamepad& gamepad) const {
  const platform::Scene& s = scene();
  const std::string move_game = localized(s, "gamepad_tip_move", "Moves the frame to the next picture or region in that direction, or moves the brush");
  const std::string none = localized(s, "gamepad_tip_none", "Nothing here");
  gamepad.set_list_tip_gamepad({
      move_game, move_game, move_game, move_game,
      localized(s, "gamepad_tip_select", "Opens the colour box"),
      localized(s, "gamepad_tip_start", "Opens the picture; hides or shows the toolbars"),
      localized(s, "gamepad_tip_y", "Next colour in the tray"),
      localized(s, "gamepad_tip_x", "Previous colour in the tray"),
      localized(s, "gamepad_tip_a", "Opens the picture; fills the region; paints while held"),
      localized(s, "gamepad_tip_b", "Goes back"),
  });
  const std::string previous = localized(s, "gamepad_tip_menu_previous", "Moves the focus to the previous button");
  const std::string next = localized(s, "gamepad_tip_menu_next", "Moves the focus to the next button");
  const std::string press = localized(s, "gamepad_tip_menu_press", "Presses the button that has the focus");
  gamepad.s_tip_gamepad_func_menu = {previous, next, previous, next, none, press, none, none, press,
                                     localized(s, "gamepad_tip_menu_close", "Closes the window")};
}

void Game_Controls::bind(tolvek::Tolvek_Gamepad& gamepad) {
  gamepad.set_gamepad_event(*this);
  set_tips(gamepad);
  if (auto* texts = gamepad.object().get_component<tolvek::Tolvek_lang_show>()) {
    platform::Ref<tolvek::Tolvek_Gamepad> ref(&gamepad);
    texts->on_refresh = [this, ref] {
      if (ref) set_tips(*ref);
    };
  }
}

bool Game_Controls::console_on() const {
  return app && app->tolvek && app->tolvek->type_control != tolvek::TypeControl::None;
}

// An open window wins over the screen beneath it. The painting screen counts as brush unless a
// pour picture is up, even with no Paint_Manager, so the handlers test app->paint themselves.
Game_Controls::Screen Game_Controls::screen() const {
  tolvek::Tolvek* hub = app ? app->tolvek.get() : nullptr;
  if (hub && hub->window_count() > 0) return Screen::window;
  if (!app || !app->painting_shown()) return Screen::home;
  const Paint_Manager* paint = app->paint.get();
  return paint && paint->mode() == pic_type::pour ? Screen::pour : Screen::brush;
}

// --- the buttons ---------------------------------------------------------------------------------

void Game_Controls::direction(Vec2 step) {
  switch (screen()) {
    case Screen::window:
      // Screen::window is returned only when app and its hub exist, so neither is tested again
      // here.
      if (tolvek::Tolvek_game* game = app->tolvek->game.get()) {
        if (step.y > 0 || step.x < 0) {
          game->gamepad_keydown_up_console();
        } else {
          game->gamepad_keydown_down_console();
        }
      }
      return;
    case Screen::home: return move_thumb(step);
    case Screen::pour:
    case Screen::brush: return move_paint_focus(step);
  }
}

void Game_Controls::gamepad_keydown_a() {
  switch (screen()) {
    case Screen::window:
      if (tolvek::Tolvek_game* game = app->tolvek->game.get()) game->gamepad_keydown_enter_console();
      return;
    case Screen::home: return open_focused();
    case Screen::pour:
    case Screen::brush: {
      // A focused toolbar button takes the press before the picture does.
      if (UiObject* b = focused_button_.get()) {
        if (auto* button = b->get_component<platform::Button>()) button->click();
        return;
      }
      const Pic* pic = app->paint ? app->paint->picture() : nullptr;
      // region_ is reset for a new picture only when show_region_frame() next runs, so it is
      // checked against the current list before use.
      if (screen() == Screen::brush || !pic || region_ >= pic->sp_renderer.size() || !pic->sp_renderer[region_]) return;
      if (auto* region = pic->sp_renderer[region_]->object().get_component<Item_Pic>()) region->fill();
      return;  // on the canvas A paints while held, each frame
    }
  }
}

void Game_Controls::gamepad_keydown_start() {
  switch (screen()) {
    case Screen::window: return gamepad_keydown_a();
    case Screen::home: return open_focused();
    case Screen::pour:
    case Screen::brush:
      if (app->paint) app->paint->btn_view_pic();
      return;
  }
}

void Game_Controls::gamepad_keydown_select() {
  const Screen s = screen();
  // screen() gives pour or brush only when app is set, so app needs no test of its own.
  if ((s == Screen::pour || s == Screen::brush) && app->paint) app->paint->btn_show_box_color();
}

void Game_Controls::gamepad_keydown_b() {
  if (app && app->tolvek) app->tolvek->act_Escape();
}

void Game_Controls::cycle_colour(int step) {
  const Screen s = screen();
  Paint_Manager* paint = app ? app->paint.get() : nullptr;
  // An empty tray returns here, before the remainder by n below could divide by zero.
  if ((s != Screen::pour && s != Screen::brush) || !paint || paint->color_tool_paint.empty()) return;
  const auto& colours = paint->color_tool_paint;
  const auto at = std::find(colours.begin(), colours.end(), paint->get_color_select());
  const int n = int(colours.size());
  // From a colour of the box, the first step lands on the tray's first or last colour.
  const int current = at == colours.end() ? (step > 0 ? -1 : 0) : int(at - colours.begin());
  // In C++ the remainder keeps the sign, hence the added n and the second remainder. With 5
  // colours, a step back from 0 gives -1 and then 4, and a step on from 4 gives 0. From a box
  // colour, on gives -1 + 1 = 0 and back gives 4.
  const int next = ((current + step) % n + n) % n;
  // Where the tray has a button for the colour, it is clicked as a tap would do; otherwise the
  // colour is selected by its index.
  if (next < int(paint->tray().size()) && paint->tray()[std::size_t(next)]) {
    paint->tray()[std::size_t(next)]->click();
  } else {
    paint->select_tool_color(next);
  }
}

// On top of everything in `panel`, `frame_margin` out around `target`.
void Game_Controls::frame_around(UiObject& frame, UiObject& panel, const UiObject& target) const {
  if (frame.parent() != &panel) frame.set_parent(&panel);
  if (frame.sibling_index() != int(panel.child_count()) - 1) frame.set_as_last_sibling();
  const platform::Rect t = target.world_rect(), v = panel.world_rect();
  auto& place = frame.rect_transform();
  // With anchors and pivot at 0, 0 the position and size follow directly from the world
  // rectangles. A target 100 wide with a margin of 6 gets a frame 112 wide that starts 6 to its
  // left.
  place.anchor_min = place.anchor_max = place.pivot = {0, 0};
  place.anchored_position = {t.x - v.x - frame_margin, t.y - v.y - frame_margin};
  place.size_delta = {t.w + 2 * frame_margin, t.h + 2 * frame_margin};
}

// --- home: the thumbnail grid and the top bar's buttons --------------------------------------------

std::vector<UiObject*> Game_Controls::home_targets() const {
  std::vector<UiObject*> targets;
  if (UiObject* grid = app->tr_menu_lits_pic.get()) targets = grid->children();
  for (const auto& b : obj_home_buttons) {
    if (!b || !b->shown()) continue;
    if (b->get_component<platform::Button>()) {
      targets.push_back(b.get());
      continue;
    }
    for (UiObject* child : b->children()) {  // an area that holds its button, as the house banner's
      if (child->shown() && child->get_component<platform::Button>()) targets.push_back(child);
    }
  }
  return targets;
}

void Game_Controls::move_thumb(Vec2 step) {
  const std::vector<UiObject*> targets = home_targets();
  if (targets.empty()) return;
  std::vector<Vec2> centres;
  for (UiObject* t : targets) centres.push_back(centre(*t));
  thumb_ = std::min(thumb_, targets.size() - 1);
  // Sideways along a row only: at the end of a row the focus stays rather than climbing a row.
  const float slope = step.x != 0 ? kRowSlope : 1;
  auto next = step_in_direction(centres, thumb_, step, slope);
  // The top bar's buttons stand above a few columns only: up from the others reaches the nearest.
  if (!next && step.y != 0) next = nearest_ahead(centres, thumb_, step);
  if (next) thumb_ = *next;
  if (app->tolvek) app->tolvek->play_sound_click();
  // Into view: the grid's scroll view moves by what the thumbnail sticks out, and a margin.
  UiObject* grid = app->tr_menu_lits_pic.get();
  UiObject* view = grid ? grid->parent() : nullptr;
  auto* scroll = view ? view->get_component<platform::ScrollRect>() : nullptr;
  if (!scroll || targets[thumb_]->parent() != grid) return;
  const platform::Rect t = targets[thumb_]->world_rect(), v = view->world_rect();
  if (t.y + t.h > v.y + v.h) {
    scroll->scroll_by(-(t.y + t.h - (v.y + v.h) + kScrollMargin));
  } else if (t.y < v.y) {
    scroll->scroll_by(v.y - t.y + kScrollMargin);
  }
}

void Game_Controls::open_focused() {
  const std::vector<UiObject*> targets = home_targets();
  if (thumb_ >= targets.size()) return;
  UiObject* grid = app->tr_menu_lits_pic.get();
  if (targets[thumb_]->parent() == grid) return app->btn_play(int(thumb_));
  if (auto* button = targets[thumb_]->get_component<platform::Button>()) button->click();
}

// The frame lies over the home panel, not in the grid: the grid's cells are rebuilt with the
// catalogue, and the frame also goes round the top bar's buttons.
void Game_Controls::show_thumb_frame() {
  UiObject* frame = obj_focus_thumb.get();
  UiObject* home = app->panel_home.get();
  if (!frame || !home) return;
  const std::vector<UiObject*> targets = home_targets();
  // With no targets the frame is hidden and the method returns before targets.size() - 1 could
  // wrap round.
  const bool shown = console_on() && screen() == Screen::home && !targets.empty();
  show(obj_focus_thumb, shown);
  if (!shown) return;
  thumb_ = std::min(thumb_, targets.size() - 1);
  frame_around(*frame, *home, *targets[thumb_]);
}

// --- pour pictures: region to region -------------------------------------------------------------

std::vector<UiObject*> Game_Controls::painting_buttons() const {
  std::vector<UiObject*> out;
  auto walk = [&out](auto& self, UiObject& obj) -> void {
    if (!obj.active_self()) return;
    if (auto* b = obj.get_component<platform::Button>(); b && b->interactable) out.push_back(&obj);
    for (UiObject* child : obj.children()) self(self, *child);
  };
  if (UiObject* panel = app->panel_play.get()) walk(walk, *panel);
  return out;
}

// One plane of targets: the regions (or, with the brush, the cursor) and the painting screen's
// buttons around them. The regions fill the stage and the buttons lie outside it, so a step that
// has a region that way stays on the picture; at its edge the step reaches the toolbars.
void Game_Controls::move_paint_focus(Vec2 step) {
  const Pic* pic = app->paint ? app->paint->picture() : nullptr;
  DrawOnImage* canvas = app->paint ? app->paint->Draw.get() : nullptr;
  const bool brush = screen() == Screen::brush;
  if (!pic || (brush && !canvas)) return;
  if (brush && !focused_button_) {
    // On the canvas the arrows move the cursor; pushed again at its edge, they leave it.
    const bool at_edge = (step.x > 0 && cursor_.x >= 1) || (step.x < 0 && cursor_.x <= 0) ||
                         (step.y > 0 && cursor_.y >= 1) || (step.y < 0 && cursor_.y <= 0);
    if (!at_edge) return;
  }
  std::vector<Vec2> centres;
  if (brush) {
    // From a button, the canvas is as near as its nearest point: it is one large target.
    const platform::Rect r = canvas->object().world_rect();
    Vec2 point{r.x + cursor_.x * r.w, r.y + cursor_.y * r.h};
    if (UiObject* b = focused_button_.get()) {
      const Vec2 c = centre(*b);
      point = {std::clamp(c.x, r.x, r.x + r.w), std::clamp(c.y, r.y, r.y + r.h)};
    }
    centres.push_back(point);
  } else {
    centres = region_centres(*pic);
    // A zoomed picture hides the regions beyond its frame: the frame steps over them.
    for (std::size_t i = 0; i < centres.size(); ++i) {
      if (i != region_ && !platform::seen_through_masks(pic->object(), centres[i])) centres[i].x = std::numeric_limits<float>::quiet_NaN();
    }
  }
  const std::size_t on_picture = centres.size();
  const std::vector<UiObject*> buttons = painting_buttons();
  for (UiObject* b : buttons) centres.push_back(centre(*b));
  if (centres.empty()) return;
  std::size_t from = brush ? 0 : std::min(region_, on_picture ? on_picture - 1 : 0);
  if (UiObject* b = focused_button_.get()) {
    const auto at = std::find(buttons.begin(), buttons.end(), b);
    if (at != buttons.end()) from = on_picture + std::size_t(at - buttons.begin());
  }
  const auto next = step_in_direction(centres, from, step);
  if (!next) return;
  if (*next < on_picture) {
    focused_button_ = nullptr;
    if (!brush) region_ = *next;
  } else {
    focused_button_ = buttons[*next - on_picture];
  }
  if (app->tolvek) app->tolvek->play_sound_click();
  show_region_frame();
}

void Game_Controls::show_region_frame() {
  UiObject* frame = obj_focus_region.get();
  Pic* pic = app && app->paint ? app->paint->picture() : nullptr;
  if (!frame) return;
  // Comparing with the last picture seen finds a change without anyone announcing it. It comes
  // before the test of what is shown, so the focus is reset even while the frame is hidden.
  if (pic != region_picture_.get()) {  // a new picture starts at its first region
    region_ = 0;
    focused_button_ = nullptr;
    region_picture_ = pic;
  }
  const bool shown = console_on() && screen() == Screen::pour && !focused_button_ && pic &&
                     region_ < pic->sp_renderer.size() && pic->sp_renderer[region_];
  show(obj_focus_region, shown);
  if (!shown) return;
  // Over everything of the picture, over the region's own place, so it zooms with the picture.
  UiObject& region = pic->sp_renderer[region_]->object();
  if (frame->parent() != region.parent()) frame->set_parent(region.parent());
  if (frame->sibling_index() != int(frame->parent()->child_count()) - 1) frame->set_as_last_sibling();
  auto& t = frame->rect_transform();
  // Copying the anchors gives the frame the region's share of their common parent; the frame's own
  // offsets are left as they are.
  t.anchor_min = region.rect_transform().anchor_min;
  t.anchor_max = region.rect_transform().anchor_max;
}

void Game_Controls::show_button_frame() {
  UiObject* frame = obj_focus_button.get();
  UiObject* panel = app->panel_play.get();
  if (!frame || !panel) return;
  UiObject* button = focused_button_.get();
  const Screen s = screen();
  // The button can be hidden while it has the focus, so shown() is asked each time. The frame then
  // disappears, but focused_button_ stays set.
  const bool shown = console_on() && (s == Screen::pour || s == Screen::brush) && button && button->shown();
  show(obj_focus_button, shown);
  if (!shown) return;
  frame_around(*frame, *panel, *button);
}

// --- paint pictures: the brush cursor ------------------------------------------------------------

void Game_Controls::move_brush(float dt) {
  Paint_Manager* paint = app->paint.get();
  DrawOnImage* canvas = paint ? paint->Draw.get() : nullptr;
  const platform::Input* input = scene().services().input;
  const bool shown = console_on() && screen() == Screen::brush && canvas && canvas->object().shown() && input;
  show(obj_brush_cursor, shown);
  if (!shown || focused_button_) {
    if (std::exchange(brush_down_, false) && canvas) canvas->end_stroke();
    return;
  }
  Vec2 push{input->get_axis(platform::kHorizontalAxis), input->get_axis(platform::kVerticalAxis)};
  bool painting = false;
  for (const tolvek::Tolvek_Gamepad* g : {pad_.get(), keyboard_.get()}) {
    if (!g || !g->is_use_gamepad) continue;
    auto held = [&](Gamepad_Button b) { return input->get_key(g->key_of(b)); };
    push.x += float(held(Gamepad_Button::right)) - float(held(Gamepad_Button::left));
    push.y += float(held(Gamepad_Button::up)) - float(held(Gamepad_Button::down));
    painting = painting || held(Gamepad_Button::a);
  }
  push.x = std::clamp(push.x, -1.0f, 1.0f);
  push.y = std::clamp(push.y, -1.0f, 1.0f);
  cursor_.x = std::clamp(cursor_.x + push.x * brush_speed * dt, 0.0f, 1.0f);
  cursor_.y = std::clamp(cursor_.y + push.y * brush_speed * dt, 0.0f, 1.0f);
  if (UiObject* cursor = obj_brush_cursor.get()) {
    if (cursor->parent() != &canvas->object()) cursor->set_parent(&canvas->object());
    cursor->rect_transform().anchor_min = cursor->rect_transform().anchor_max = cursor_;
  }
  if (!painting) {
    if (std::exchange(brush_down_, false)) canvas->end_stroke();
    return;
  }
  // The canvas joins this frame's dab to the last one of the stroke.
  const platform::Rect r = canvas->object().world_rect();
  platform::PointerEvent e;
  e.position = e.press_position = {r.x + cursor_.x * r.w, r.y + cursor_.y * r.h};
  canvas->Draw(e);
  brush_down_ = true;
}

void Game_Controls::update(float dt) {
  if (!app) return;
  show_thumb_frame();
  // Runs before the next two calls, which read focused_button_: a new picture clears it here, so
  // neither works with a button focused on the previous picture.
  show_region_frame();
  show_button_frame();
  move_brush(dt);
}

}  // namespace colouring
