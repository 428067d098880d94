// The game services' gamepads: made from the gamepad template, checked every 2.5 seconds for a
// connected joystick at their index, and the switch to console control when a player picks one up.
#include "framework/gamepad/tolvek_game.h"
#include "framework/gamepad/tolvek_gamepad.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/tolvek_ui.h"
#include "platform/base/log.h"
#include "platform/interfaces/input.h"
#include "platform/ui/scene.h"

namespace tolvek {

using platform::UiObject;

namespace {
constexpr double kConnectionCheckSeconds = 2.5;
constexpr int kFocusFade = 100;

bool any_connected(const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    if (!n.empty()) return true;
  }
  return false;
}
}  // namespace

Tolvek_Gamepad* Tolvek_game::create_gamepad(const std::string& s_id_gamepad) {
  UiObject* canvas = scene().find("Canvas");
  Tolvek* hub = tolvek.get();
  if (!canvas || !hub) {
    platform::log_line("create_gamepad: needs the \"Canvas\" and the started hub");
    return nullptr;
  }
  UiObject* obj = scene().instantiate(obj_gamepad_template, canvas);
  auto* gamepad = obj ? obj->get_component<Tolvek_Gamepad>() : nullptr;
  if (!gamepad) {
    platform::log_line("create_gamepad: the gamepad template has no gamepad component");
    if (obj) obj->destroy();
    return nullptr;
  }
  auto& t = obj->rect_transform();
  t.local_scale = {1, 1, 1};
  t.stretch_full();
  gamepad->set_tolvek(*hub);
  gamepad->set_id_gamepad(s_id_gamepad);
  gamepad->load_gamepad_data();
  if (gamepad->panel_gamepad) gamepad->panel_gamepad->set_active(false);
  list_gamepad.emplace_back(gamepad);
  return gamepad;
}

void Tolvek_game::check_connect_gamepad() { tasks().start(try_check_gamepad_connect()); }

void Tolvek_game::start_connection_check() {
  if (is_checking_connection_) return;
  is_checking_connection_ = true;
  check_connect_gamepad();
}

// A gamepad past the last name the platform reports is left as it is: the keyboard's gamepad
// keeps working beside a single controller. The platform reports an unplugged slot as "", which
// counts as present, so no name in the list is ever missing.
platform::FrameTask Tolvek_game::try_check_gamepad_connect() {
  co_await platform::wait_seconds(kConnectionCheckSeconds);
  const platform::Input* input = scene().services().input;
  const std::vector<std::string> names = input ? input->joystick_names() : std::vector<std::string>{};
  if (!names.empty()) {
    for (std::size_t i = list_gamepad.size(); i-- > 0;) {
      Tolvek_Gamepad* gamepad = list_gamepad[i].get();
      if (!gamepad || i >= names.size()) continue;
      if (gamepad->txt_gamepad_name) gamepad->txt_gamepad_name->text = names[i];
      gamepad->set_joystick_enable_play(true);
    }
  }
  if (act_handle_detection) act_handle_detection(!names.empty());
  check_connect_gamepad();
}

bool Tolvek_game::use_console_control() {
  Tolvek* hub = tolvek.get();
  if (!hub || hub->type_control != TypeControl::None) return false;
  hub->type_control = TypeControl::GamePad;
  start_connection_check();
  if (hub->window_count() == 0) return true;
  UiObject* top = hub->window_at(hub->window_count() - 1);
  auto* ui = top ? top->get_component<Tolvek_UI>() : nullptr;
  if (!ui) return true;
  set_list_button_gamepad_console(ui->get_list_btn(), kFocusFade);
  if (ui->scrollRect) scrollRect_gamepad_console = ui->scrollRect;
  return true;
}

void Tolvek_game::update(float) {
  const platform::Input* input = scene().services().input;
  if (!input || !tolvek) return;
  std::vector<std::string> names = input->joystick_names();
  if (names == seen_joysticks_) return;
  for (std::size_t i = 0; i < list_gamepad.size() && i < seen_joysticks_.size(); ++i) {
    const bool gone = !seen_joysticks_[i].empty() && (i >= names.size() || names[i].empty());
    if (gone && list_gamepad[i]) list_gamepad[i]->end_assignment();
  }
  if (any_connected(names)) use_console_control();
  seen_joysticks_ = std::move(names);
}

}  // namespace tolvek
