#pragma once
// The rating window: a panel that sends the player to the app's store page, and, for a logged-in
// player of an app the server knows, a feedback panel with stars and a review sent to the server.
#include <string>
#include <vector>

#include "framework/hub/tolvek_ui.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/input_field.h"

namespace tolvek {

class Tolvek;
enum class TypeRate;

// The store address "rate" opens for `type`.
std::string rate_store_address(const Tolvek& hub);
// The star index a "star" text of the server selects, counted from 0: a fraction selects the whole
// stars it covers ("4.5" is four stars), a value past the last star selects all; none (-1) for a
// text that is no number or below one star.
int star_index_of(const std::string& star, int star_count);

class Tolvek_Window_Rate : public platform::ComponentOf<Tolvek_Window_Rate> {
 public:
  platform::Ref<Tolvek> tolvek;
  platform::Ref<Tolvek_UI> UI;
  platform::Ref<platform::UiObject> panel_rate_rating;
  platform::Ref<platform::UiObject> panel_rate_feedback;
  platform::Ref<platform::UiObject> button_rate_feeedback;
  std::vector<platform::Ref<platform::ImageWidget>> img_star_feedback;
  platform::Ref<platform::InputField> inp_review_feedback;
  int index_star_feedback = -1;

  void load(Tolvek& hub);
  void btn_sel_rate(int index_star);
  void app_rate() { act_rate(); }
  void act_rate();
  void btn_show_rate_feedback();
  void btn_close_rate_feedback();
  void btn_submit_rate_feedback();
  void load_rate_by_user();
  void act_done_get_rate(const std::string& s_data);
  void done_sumbit_feedback(const std::string& s_data);
  void close();
  void set_enable_gamepad_console(bool is_user_console);

  void visit_refs(platform::RefVisitor& v) override {
    v(tolvek, UI, panel_rate_rating, panel_rate_feedback, button_rate_feeedback, img_star_feedback,
      inp_review_feedback);
  }
};

}  // namespace tolvek
