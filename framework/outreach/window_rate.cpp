/*
 * Runs the rating window: sends the player to a store address chosen by the hub's store type, or
 * exchanges stars and a review with the server. The window works through the hub reference that
 * load stores, so load has to run before the other methods do anything useful. Opening the
 * feedback panel requests the earlier rating, whose reply fills in the stars and text. The
 * selected star index is the state shared by the star buttons, that reply and the submit step.
 */
#include "framework/outreach/window_rate.h"

#include <charconv>
#include <cmath>

#include "framework/hub/enums.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "framework/net/url_opener.h"
#include "framework/user/tolvek_user.h"
#include "framework/user/window_user_login.h"
#include "platform/base/json.h"
#include "platform/ui/scene.h"

namespace tolvek {

namespace {

// A login counts here when the user object holds a non-empty login record. A non-null result also
// proves that the hub is non-null, and callers rely on this when they use the hub without a test
// of its own.
Tolvek_User* logged_in_user(Tolvek* hub) {
  Tolvek_User* user = hub ? hub->user.get() : nullptr;
  return user && !user->s_data_user_login.empty() ? user : nullptr;
}

bool is_blank(const std::string& s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

}  // namespace

// The two store-specific schemes take the package id and the Windows one takes its product id. The
// share-link type leaves the switch and ends at the final return.
std::string rate_store_address(const Tolvek& hub) {
  switch (hub.type_rate) {
    case TypeRate::Market_Android: return "market://details?id=" + hub.app_package_id;
    case TypeRate::Ms_Windows_Store: return "ms-windows-store://review/?ProductId=" + hub.WindowUWP_ProductId;
    case TypeRate::Amazon_app_store: return "amzn://apps/android?p=" + hub.app_package_id;
    case TypeRate::Link_Share_TolvekApp: break;
  }
  return hub.link_share_app;
}

int star_index_of(const std::string& star, int star_count) {
  double value = 0;
  // The whole text must be a number: "4x" stops before its end and gives -1. from_chars also
  // accepts "inf" and "nan", hence the finite test.
  const auto [end, error] = std::from_chars(star.data(), star.data() + star.size(), value);
  if (error != std::errc() || end != star.data() + star.size() || !std::isfinite(value) || value < 1) return -1;
  // The cap is applied while the value is still a double, so a huge number cannot overflow the
  // conversion to int. With five stars, "4.5" becomes 4 and then index 3, and "9" becomes 5 and
  // then index 4.
  return int(std::min(std::floor(value), double(star_count))) - 1;
}

void Tolvek_Window_Rate::load(Tolvek& hub) {
  // The hub is stored first because btn_sel_rate takes the highlight colour from it and act_rate
  // needs it for the address.
  tolvek = &hub;
  btn_sel_rate(-1);
  if (panel_rate_rating) panel_rate_rating->set_active(true);
  if (panel_rate_feedback) panel_rate_feedback->set_active(false);
  if (button_rate_feeedback)
    button_rate_feeedback->set_active(!hub.Tolvekstore_AppId.empty() && logged_in_user(&hub));
  if (hub.auto_open_rate_store) act_rate();
  if (UI) UI->set_theme(hub.color_highlight);
}

// Stars up to and including the index are highlighted: index 2 colours the first three, and -1
// leaves them all white.
void Tolvek_Window_Rate::btn_sel_rate(int index_star) {
  index_star_feedback = index_star;
  const platform::RgbaF highlight = tolvek ? platform::to_rgbaf(tolvek->color_highlight) : platform::RgbaF{1, 1, 1, 1};
  for (std::size_t i = 0; i < img_star_feedback.size(); ++i)
    if (platform::ImageWidget* star = img_star_feedback[i].get())
      star->color = int(i) <= index_star ? highlight : platform::RgbaF{1, 1, 1, 1};
}

void Tolvek_Window_Rate::act_rate() {
  if (Tolvek* hub = tolvek.get()) open_address(scene(), rate_store_address(*hub));
}

void Tolvek_Window_Rate::btn_show_rate_feedback() {
  // The field is cleared before the request goes out, so an earlier review that arrives later is
  // not wiped.
  if (inp_review_feedback) inp_review_feedback->set_text("");
  load_rate_by_user();
  if (panel_rate_rating) panel_rate_rating->set_active(false);
  if (panel_rate_feedback) panel_rate_feedback->set_active(true);
}

void Tolvek_Window_Rate::btn_close_rate_feedback() {
  if (panel_rate_rating) panel_rate_rating->set_active(true);
  if (panel_rate_feedback) panel_rate_feedback->set_active(false);
}

void Tolvek_Window_Rate::load_rate_by_user() {
  Tolvek* hub = tolvek.get();
  Tolvek_User* user = logged_in_user(hub);
  if (!user || hub->Tolvekstore_AppId.empty()) return;
  platform::PostForm form = hub->frm_act("get_rate");
  form.add_field("user_id", user->get_id_user_login());
  form.add_field("user_lang", user->get_lang_user_login());
  form.add_field("app_id", hub->Tolvekstore_AppId);
  user->add_user_password(form);
  // The window may be closed before the reply comes, so the callback holds a reference and tests
  // it.
  platform::Ref<Tolvek_Window_Rate> self(this);
  hub->send_hide(std::move(form), [self](const std::string& data) { if (self) self->act_done_get_rate(data); }, nullptr);
}

void Tolvek_Window_Rate::act_done_get_rate(const std::string& s_data) {
  if (s_data.empty()) return;
  const auto reply = platform::parse_json(s_data);
  if (!reply || !reply->is_object()) return;
  // Comment and star are handled separately: a reply without one of them leaves that part of the
  // panel as it is.
  if (platform::member(*reply, "comment") && inp_review_feedback)
    inp_review_feedback->set_text(platform::member_text(*reply, "comment"));
  if (platform::member(*reply, "star"))
    btn_sel_rate(star_index_of(platform::member_text(*reply, "star"), int(img_star_feedback.size())));
  if (Tolvek* hub = tolvek.get()) hub->debug_line("Get rate:" + s_data);
}

void Tolvek_Window_Rate::btn_submit_rate_feedback() {
  Tolvek* hub = tolvek.get();
  Tolvek_User* user = logged_in_user(hub);
  const std::string review = inp_review_feedback ? inp_review_feedback->text() : "";
  // A star or a non-blank review is enough to submit; with neither, nothing is sent.
  if (!user || (index_star_feedback == -1 && is_blank(review))) return;
  platform::PostForm form = hub->frm_act("submit_rate");
  form.add_field("app_id", hub->Tolvekstore_AppId);
  form.add_field("inp_review", review);
  form.add_field("star_feedback", std::to_string(index_star_feedback));
  form.add_field("user_id", user->get_id_user_login());
  form.add_field("user_lang", user->get_lang_user_login());
  user->add_user_password(form);
  platform::Ref<Tolvek_Window_Rate> self(this);
  hub->send_hide(std::move(form), [self](const std::string& data) { if (self) self->done_sumbit_feedback(data); },
                 nullptr);
}

void Tolvek_Window_Rate::done_sumbit_feedback(const std::string&) {
  if (Tolvek* hub = tolvek.get())
    hub->show_msg(localized(scene(), "send_feedback", "Send review"),
                  localized(scene(), "rate_thanks",
                            "Thank you for your review!"),
                  Msg_Icon::Success);
}

void Tolvek_Window_Rate::close() {
  close_window(object(), UI.get());
}

void Tolvek_Window_Rate::set_enable_gamepad_console(bool is_user_console) {
  set_console_enabled(tolvek.get(), is_user_console);
}

void Tolvek::show_rate() {
  play_sound_click();
  platform::UiObject* obj = create_window(window_rate_template);
  auto* window = obj ? obj->get_component<Tolvek_Window_Rate>() : nullptr;
  if (!window) return;
  obj->set_name("Window Rate");
  window->load(*this);
}

}  // namespace tolvek
