/*
 * Fills a house-ad window from a reply string and holds its close button back until a timer has
 * run. load_data_ads resets the timer, the bar, the countdown and the icon pulse before it looks
 * at the reply; update then advances the timer, and on completion reveals the close button and
 * ends the pulse. The widgets are optional and are tested before use. load stores the hub, without
 * which logging, the icon request, the download link and the click sound are skipped.
 */
#include "framework/ads/window_ads.h"

#include <cmath>

#include "framework/ads/house_ad.h"
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "platform/ui/scene.h"

namespace tolvek {

namespace {

constexpr float kTimerSeconds = 10;
constexpr float kPulsePerSecond = 1.2f;
// The icon swings between 0.94 and 1.06 of its size.
constexpr float kPulseScale = 0.06f;

}  // namespace

void Tolvek_Window_Ads::load(Tolvek& hub) {
  tolvek = &hub;
  if (UI) UI->set_theme(hub.color_highlight);
}

void Tolvek_Window_Ads::load_data_ads(const std::string& s_data) {
  const auto ad = read_house_ad(s_data);
  is_icon_animated = true;
  icon_clock = 0;
  is_show_ads = true;
  timer_value = 0;
  if (slider_timer_ads) slider_timer_ads->set_value(0);
  if (button_close_ads) button_close_ads->set_active(false);
  if (txt_ads_countdown) {
    txt_ads_countdown->object().set_active(true);
    txt_ads_countdown->text = std::to_string(int(kTimerSeconds));
  }
  // By now the timer is already running, so an unreadable reply still leads to a window that can
  // be closed.
  if (!ad) {
    if (Tolvek* hub = tolvek.get()) hub->log_failure("house ad: the reply is not an ad; the window keeps its own texts");
    return;
  }
  if (txt_ads_product_title) txt_ads_product_title->text = ad->name;
  if (txt_ads_product_tip) txt_ads_product_tip->text = ad->tip;
  url_ads_download = ad->url;
  if (Tolvek* hub = tolvek.get(); hub && !ad->icon.empty()) hub->get_img(ad->icon, pic_img_ads);
}

void Tolvek_Window_Ads::update(float dt) {
  animate_icon(dt);
  if (!is_show_ads) return;
  // The bar is the timer; a window authored without one still runs it, on the value it would show.
  platform::Slider* slider = slider_timer_ads.get();
  // The timer is a fraction of the whole wait: a dt of 0.5 adds 0.05.
  timer_value = (slider ? slider->value() : timer_value) + dt / kTimerSeconds;
  if (slider) {
    slider->set_value(timer_value);
    timer_value = slider->value();
  }
  // Rounded up, so a timer at 0.25 has 7.5 seconds left and shows 8; the max stops an overshoot
  // from showing a negative number.
  if (txt_ads_countdown)
    txt_ads_countdown->text = std::to_string(int(std::ceil(std::max(0.0f, 1 - timer_value) * kTimerSeconds)));
  if (timer_value < 1) return;
  object().set_name("window_ads_doe");
  is_icon_animated = false;
  // The pulse can stop in mid-swing, so the icon is put back to its plain size.
  if (pic_img_ads) pic_img_ads->object().rect_transform().local_scale = {1, 1, 1};
  if (button_close_ads) button_close_ads->set_active(true);
  if (txt_ads_countdown) txt_ads_countdown->object().set_active(false);
  // Makes the completion steps run once for each load_data_ads.
  is_show_ads = false;
  Tolvek* hub = tolvek.get();
  if (hub && hub->type_control != TypeControl::None && UI) {
    if (Tolvek_game* game = hub->game.get()) game->set_list_button_gamepad_console(UI->get_list_btn(), 100);
  }
}

// A gentle pulse of the icon while the timer runs.
void Tolvek_Window_Ads::animate_icon(float dt) {
  if (!is_icon_animated || !pic_img_ads) return;
  icon_clock += dt;
  const float scale = 1 + kPulseScale * std::sin(icon_clock * kPulsePerSecond * 2 * float(M_PI));
  pic_img_ads->object().rect_transform().local_scale = {scale, scale, 1};
}

void Tolvek_Window_Ads::btn_ads_download_app() {
  if (Tolvek* hub = tolvek.get()) open_house_ad_link(*hub, url_ads_download);
}

void Tolvek_Window_Ads::close() {
  if (Tolvek* hub = tolvek.get()) hub->play_sound_click();
  close_window(object(), UI.get());
}

}  // namespace tolvek
