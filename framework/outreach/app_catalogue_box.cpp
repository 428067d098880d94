// The catalogue box: opened from the settings box, it always asks the server for the full list and
// offers the list of one category (apps or games) through its header buttons.
#include "framework/hub/box.h"
#include "framework/hub/tolvek.h"
#include "framework/lang/localized.h"
#include "framework/outreach/tolvek_list_app.h"
#include "platform/ui/scene.h"

namespace tolvek {

namespace {
constexpr platform::Rgba32 kOpaqueBlack{0, 0, 0, 255};
}  // namespace

void Tolvek_list_app::show_list_tolvek_app() {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  hub->play_sound_click();
  list_btn_gamepad.clear();
  if (hub->check_lost_server && hub->is_offline()) {
    // No loading window that can only fail: the stored list, and why it is the stored one.
    show_list_app_cache(true);
    hub->show_msg_server_unreachable();
    return;
  }
  hub->show_loading(act_get_list_app_tolvek(true));
}

void Tolvek_list_app::open_box(bool with_categories) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  Tolvek_Box* box = hub->Create_Box(localized(hub->scene(), "list_app_tolvek", "Our other apps"),
                                    hub->icon_tolvek);
  box_list_app = box;
  btn_header_all = btn_header_app = btn_header_game = nullptr;
  if (box && with_categories) {
    const std::weak_ptr<Tolvek_list_app*> alive = self;
    auto header = [&](platform::PictureRef icon, void (Tolvek_list_app::*act)()) {
      Tolvek_Box_Btn_Item* btn = box->create_btn_menu_header(std::move(icon));
      if (btn) btn->set_act([alive, act] { if (auto p = alive.lock()) ((**p).*act)(); });
      return btn;
    };
    btn_header_all = header(hub->icon_tolvek_all_category, &Tolvek_list_app::act_btn_header_all_category);
    if (btn_header_all) btn_header_all->set_icon_color(hub->color_highlight);
    btn_header_app = header(hub->icon_tolvek_app, &Tolvek_list_app::act_btn_header_app_category);
    btn_header_game = header(hub->icon_tolvek_game, &Tolvek_list_app::act_btn_header_game_category);
  }
  start_focus_list(true);
}

void Tolvek_list_app::act_btn_header_all_category() { send_category(btn_header_all.get(), ""); }
void Tolvek_list_app::act_btn_header_app_category() { send_category(btn_header_app.get(), "mobile_application"); }
void Tolvek_list_app::act_btn_header_game_category() { send_category(btn_header_game.get(), "mobile_game"); }

void Tolvek_list_app::send_category(Tolvek_Box_Btn_Item* pressed, const std::string& s_type) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  // The highlight moves at the click, while the old rows stay until the reply or the failure
  // arrives.
  reset_all_color_btn_header();
  if (pressed) pressed->set_icon_color(hub->color_highlight);
  const std::weak_ptr<Tolvek_list_app*> alive = self;
  hub->send(frm_list_app_tolvek_by_category(s_type),
            [alive](const std::string& data) { if (auto p = alive.lock()) (**p).act_list_app_category_success(data); },
            [alive](const std::string& error) { if (auto p = alive.lock()) (**p).act_list_app_category_fail(error); });
}

platform::PostForm Tolvek_list_app::frm_list_app_tolvek_by_category(const std::string& s_type) {
  platform::PostForm form = tolvek ? tolvek->frm_act("list_app_tolvek") : platform::PostForm();
  // An empty type adds no field, which makes the request the same as the one for the full list.
  if (!s_type.empty()) form.add_field("type", s_type);
  return form;
}

// A category's list is shown but not stored: the stored list is the full one, which the exit
// prompt and the offline box show.
void Tolvek_list_app::act_list_app_category_success(const std::string& s_data) {
  Tolvek* hub = tolvek.get();
  Tolvek_Box* box = box_list_app.get();
  // The box may have been closed during the request; the reply is then dropped.
  if (!hub || !box) return;
  // Takes the old rows out of the focus list before new ones are appended to it.
  start_focus_list(true);
  if (box->area_all_item) hub->clear_contain(*box->area_all_item);
  // The last argument is false for the "all" button too, so its reply is shown without being
  // stored.
  fill_from_reply(true, s_data, false);
}

void Tolvek_list_app::act_list_app_category_fail(const std::string&) {
  // The stored list is shown whole, whichever category was asked for. The test matters because
  // show_list_app_cache would open a new box if there were none.
  if (box_list_app) show_list_app_cache(true);
}

void Tolvek_list_app::reset_all_color_btn_header() {
  for (const auto& btn : {btn_header_all, btn_header_app, btn_header_game})
    if (btn) btn->set_icon_color(kOpaqueBlack);
}

}  // namespace tolvek
