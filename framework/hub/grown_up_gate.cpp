// The grown-up gate of a children's app: before a link leaves the app or all data is erased, the
// player types a number shown in words, which a young child cannot read yet. A setting turns the
// gate off; turning it off asks first too.
#include <string>

#include "framework/hub/box.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/window_input.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "platform/interfaces/device.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

namespace {

constexpr int kDigits = 3;

// The digit's word in the current language.
std::string digit_word(const platform::Scene& scene, int digit) {
  // Nine shares the default case, so a value outside 0 to 9 would read as nine too.
  switch (digit) {
    case 0: return localized(scene, "gate_digit_0", "zero");
    case 1: return localized(scene, "gate_digit_1", "one");
    case 2: return localized(scene, "gate_digit_2", "two");
    case 3: return localized(scene, "gate_digit_3", "three");
    case 4: return localized(scene, "gate_digit_4", "four");
    case 5: return localized(scene, "gate_digit_5", "five");
    case 6: return localized(scene, "gate_digit_6", "six");
    case 7: return localized(scene, "gate_digit_7", "seven");
    case 8: return localized(scene, "gate_digit_8", "eight");
    default: return localized(scene, "gate_digit_9", "nine");
  }
}

}  // namespace

// With the setting hidden there is no gate, whatever is stored. The stored number is inverted, 0
// meaning on, so the gate is on when nothing is stored or there is no store.
bool Tolvek::get_status_grown_up_gate() const {
  if (setting_grown_up_gate != Setting_Option::Show) return false;
  const platform::PrefStore* prefs = scene().services().prefs;
  return !prefs || prefs->get_int(pref_keys::is_grown_up_gate, 0) == 0;
}

void Tolvek::set_status_grown_up_gate(bool is_on) {
  if (platform::PrefStore* prefs = scene().services().prefs) prefs->set_int(pref_keys::is_grown_up_gate, is_on ? 0 : 1);
}

// Runs the action at once when the gate is off, otherwise only after a right answer. If the input
// window does not open, the action does not run.
void Tolvek::ask_grown_up(Action act_passed) {
  if (!get_status_grown_up_gate()) {
    if (act_passed) act_passed();
    return;
  }
  platform::Device* device = scene().services().device;
  std::string digits, words;
  for (int i = 0; i < kDigits; ++i) {
    // With no device to draw from, the digits are fixed: 3, then 10 % 10 = 0, then 17 % 10 = 7.
    const int digit = device ? device->random_int(0, 9) : (i * 7 + 3) % 10;
    // The digits are kept as text, so a leading zero counts: for 0, 4, 2 the answer must be 042,
    // not 42.
    digits += char('0' + digit);
    words += (i ? ", " : "") + digit_word(scene(), digit);
  }
  Tolvek_Window_Input* input =
      show_input(localized(scene(), "gate_title", "Ask a grown-up"),
                 localized(scene(), "gate_tip", "Type these numbers as digits:") + " " + words, "");
  if (!input) return;
  input->set_type(Window_Input_Type::act_done);
  input->set_placeholder(localized(scene(), "gate_placeholder", "Type the digits"));
  platform::Ref<Tolvek_Window_Input> window(input);
  platform::Ref<Tolvek> self(this);
  // The answer comes later, when the window or the hub may be gone, so both are tested before use.
  input->set_act_done([self, window, digits, act_passed](const std::string& answer) {
    if (window) window->close();
    if (!self) return;
    if (answer == digits) {
      if (act_passed) act_passed();
      return;
    }
    self->show_msg(localized(self->scene(), "gate_title", "Ask a grown-up"),
                   localized(self->scene(), "gate_wrong", "That was not the number. Nothing was opened."),
                   Msg_Icon::Error);
  });
}

void Tolvek::change_status_grown_up_gate(Tolvek_Box_Item& item_gate) {
  play_sound_click();
  platform::Ref<Tolvek_Box_Item> row(&item_gate);
  // This holds a plain pointer to the hub, so call it only where the hub is known to exist:
  // directly below, or after the self test in the answer callback.
  auto show_state = [this, row] {
    if (!row) return;
    row->set_change_status(true);
    row->set_icon(get_status_grown_up_gate() ? sp_icon_gate_on : sp_icon_gate_off);
  };
  if (!get_status_grown_up_gate()) {
    set_status_grown_up_gate(true);
    show_state();
    return;
  }
  platform::Ref<Tolvek> self(this);
  ask_grown_up([self, show_state] {
    if (!self) return;
    self->set_status_grown_up_gate(false);
    show_state();
  });
}

}  // namespace tolvek
