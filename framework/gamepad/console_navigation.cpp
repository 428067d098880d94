// Console focus navigation: one element of the top window has the focus, shown by a frame around
// it; up and down move it in a ring, enter clicks it, and the window's list scrolls along.
#include <algorithm>
#include <optional>

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/tolvek_ui.h"
#include "platform/base/log.h"
#include "platform/ui/layout.h"
#include "platform/ui/scene.h"
#include "platform/widgets/button.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/slider.h"

namespace tolvek {

using platform::UiObject;

namespace {

constexpr int kFocusFade = 100;

// A slider has no press: enter moves it on by a tenth of its range, and from its end back to its
// start, so a gamepad reaches every part of it.
void step_slider(platform::Slider& slider) {
  const float lo = slider.min_value(), hi = slider.max_value();
  const float step = std::max((hi - lo) / 10.0f, slider.whole_numbers() ? 1.0f : 0.0f);
  slider.set_value(slider.value() >= hi ? lo : std::min(hi, slider.value() + step));
}

platform::FrameTask click_after(Tolvek_game* game, double seconds) {
  co_await platform::wait_seconds(seconds);
  const auto& list = game->list_obj_gamapad_console;
  const int i = game->index_gampad_item;
  if (i < 0 || i >= int(list.size())) co_return;
  UiObject* element = list[std::size_t(i)].get();
  if (!element) co_return;
  if (auto* button = element->get_component<platform::Button>()) {
    button->click();
  } else if (auto* field = element->get_component<platform::InputField>()) {
    field->force_label_update();
  } else if (auto* slider = element->get_component<platform::Slider>()) {
    step_slider(*slider);
  }
}

}  // namespace

void hand_window_to_console(const Tolvek& hub, const Tolvek_UI* ui) {
  if (!ui || hub.type_control == TypeControl::None) return;
  if (Tolvek_game* game = hub.game.get()) game->set_list_button_gamepad_console(ui->get_list_btn(), kFocusFade);
}

void Tolvek_game::load_tolvek_game(Tolvek& hub) {
  tolvek = &hub;
  if (hub.type_control != TypeControl::None) start_connection_check();
  color_sel_item_btn_gamepad = hub.get_color_highlight_blur(kFocusFade);
  if (!obj_focus_frame_template) platform::log_line("Tolvek_game: no obj_focus_frame_template, so the console focus is not shown");
}

bool Tolvek_game::navigating() const { return has_focus_list && is_user_gampad_for_console; }

void Tolvek_game::set_list_button_gamepad_console(const std::vector<UiObject*>& objs) {
  list_obj_gamapad_console.clear();
  for (UiObject* o : objs) {
    if (o && o->shown()) list_obj_gamapad_console.emplace_back(o);
  }
  has_focus_list = true;
  is_user_gampad_for_console = true;
  scrollRect_gamepad_console = nullptr;
  set_index_button_gamepad_console(0);
}

void Tolvek_game::set_list_button_gamepad_console(const std::vector<UiObject*>& objs, int fade_color_sel) {
  if (Tolvek* hub = tolvek.get()) color_sel_item_btn_gamepad = hub->get_color_highlight_blur(fade_color_sel);
  set_list_button_gamepad_console(objs);
}

void Tolvek_game::set_list_button_gamepad_console(const std::vector<UiObject*>& objs, platform::ScrollRect* sr) {
  set_list_button_gamepad_console(objs, kFocusFade);
  scrollRect_gamepad_console = sr;
}

void Tolvek_game::clear_button_gamepad_console() {
  list_obj_gamapad_console.clear();
  has_focus_list = false;
  scrollRect_gamepad_console = nullptr;
}

void Tolvek_game::reset_btn_console() {
  if (navigating()) release_focus();
}

// A fill in the focus colour would hide the element's own colours and make a button look
// disabled: the focus is a frame over the element instead, and only the focused one has it.
void Tolvek_game::release_focus() {
  if (UiObject* frame = focus_frame_.get()) frame->destroy();
  focus_frame_ = nullptr;
}

void Tolvek_game::focus(int index) {
  release_focus();
  index_gampad_item = index;
  if (index < 0 || index >= int(list_obj_gamapad_console.size())) return;  // nothing to focus
  UiObject* element = list_obj_gamapad_console[std::size_t(index)].get();
  if (!element) return;
  if (obj_focus_frame_template) focus_frame_ = scene().instantiate(obj_focus_frame_template, element);
  scene().set_selected(element);
}

void Tolvek_game::set_index_button_gamepad_console(int index_sel) { focus(index_sel); }

void Tolvek_game::move_focus(int step) {
  if (!navigating() || list_obj_gamapad_console.empty()) return;
  const int n = int(list_obj_gamapad_console.size());
  int next = index_gampad_item + step;
  if (next < 0) next = n - 1;
  if (next >= n) next = 0;
  focus(next);
  if (scrollRect_gamepad_console) update_pos_scrollrect();
}

void Tolvek_game::gamepad_keydown_up_console() { move_focus(-1); }
void Tolvek_game::gamepad_keydown_down_console() { move_focus(+1); }

void Tolvek_game::gamepad_keydown_enter_console() {
  if (!navigating()) return;
  tasks().start(click_after(this, 0.3));
}

std::optional<float> focus_scroll_position(float A, float B, int s, int n, float C, float H) {
  if (n <= 0 || C == H) return std::nullopt;
  const float p = 1.0f - ((A - B) + float(s) / float(n)) / (C - H);
  return std::clamp(p, 0.0f, 1.0f);
}

namespace {
// The first object, depth-first from `obj` itself, that sizes itself to fit its children.
UiObject* first_fitter(UiObject& obj) {
  if (obj.get_component<platform::ContentSizeFitter>()) return &obj;
  for (UiObject* child : obj.children()) {
    if (UiObject* hit = first_fitter(*child)) return hit;
  }
  return nullptr;
}

// The child of `content` that holds `element` (itself when it is one): a row's extension button
// scrolls its row into view.
UiObject* row_of(UiObject* element, const UiObject* content) {
  UiObject* row = element;
  while (row && row->parent() && row->parent() != content) row = row->parent();
  return row && row->parent() == content ? row : element;
}
}  // namespace

void Tolvek_game::update_pos_scrollrect() {
  platform::ScrollRect* sr = scrollRect_gamepad_console.get();
  const int i = index_gampad_item;
  if (!sr || i < 0 || i >= int(list_obj_gamapad_console.size())) return;
  UiObject* content = sr->content.get();
  UiObject* element = row_of(list_obj_gamapad_console[std::size_t(i)].get(), content);
  UiObject* fitter = first_fitter(sr->object());
  if (!element || !content || !fitter) return;
  const auto p = focus_scroll_position(sr->object().rect_transform().anchor_min.y,
                                       element->rect_transform().anchored_position.y, element->sibling_index(),
                                       int(content->child_count()), fitter->rect_transform().size_delta.y,
                                       element->rect_transform().size_delta.y);
  if (p) sr->set_vertical_normalized_position(*p);
}

}  // namespace tolvek
