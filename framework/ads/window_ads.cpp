#include "framework/ads/window_ads.h"

#include <cmath>

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "platform/base/json.h"
#include "platform/device/url_schemes.h"
#include "platform/ui/scene.h"

namespace tolvek {

namespace {

constexpr float kTimerSeconds = 10;
constexpr float kPulsePerSecond = 1.2f;
constexpr float kPulseScale = 0.06f;

}  // namespace

void Tolvek_Window_Ads::load(Tolvek& hub) {
  tolvek = &hub;
  if (UI) UI->set_theme(hub.color_highlight);
}

void Tolvek_Window_Ads::load_data_ads(const std::string& s_data) {
  const auto data = platform::parse_json(s_data);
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
  const bool is_ad = data && data->is_object() && data->contains("name") && data->contains("tip") &&
                     data->contains("url") && data->contains("icon");
  if (!is_ad) {
    if (Tolvek* hub = tolvek.get()) hub->log_failure("house ad: the reply is not an ad; the window keeps its own texts");
    return;
  }
  if (txt_ads_product_title) txt_ads_product_title->text = platform::member_text(*data, "name");
  if (txt_ads_product_tip) txt_ads_product_tip->text = platform::member_text(*data, "tip");
  url_ads_download = platform::member_text(*data, "url");
  if (Tolvek* hub = tolvek.get()) {
    const std::string icon = platform::member_text(*data, "icon");
    if (!icon.empty()) hub->get_img(icon, pic_img_ads);
  }
}

void Tolvek_Window_Ads::update(float dt) {
  animate_icon(dt);
  if (!is_show_ads) return;
  // The bar is the timer; a window authored without one still runs it, on the value it would show.
  platform::Slider* slider = slider_timer_ads.get();
  timer_value = (slider ? slider->value() : timer_value) + dt / kTimerSeconds;
  if (slider) {
    slider->set_value(timer_value);
    timer_value = slider->value();
  }
  if (txt_ads_countdown)
    txt_ads_countdown->text = std::to_string(int(std::ceil(std::max(0.0f, 1 - timer_value) * kTimerSeconds)));
  if (timer_value < 1) return;
  object().set_name("window_ads_doe");
  is_icon_animated = false;
  if (pic_img_ads) pic_img_ads->object().rect_transform().local_scale = {1, 1, 1};
  if (button_close_ads) button_close_ads->set_active(true);
  if (txt_ads_countdown) txt_ads_countdown->object().set_active(false);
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
  platform::Device* device = scene().services().device;
  if (!device) return;
  // The link comes from the server: only a web page is opened.
  if (!platform::open_url_if_scheme(*device, url_ads_download, platform::kWebSchemes)) {
    if (Tolvek* hub = tolvek.get()) hub->log_failure("house ad: not opening \"" + url_ads_download + "\", not a web link");
  }
}

void Tolvek_Window_Ads::close() {
  if (Tolvek* hub = tolvek.get()) hub->play_sound_click();
  if (UI) {
    UI->close();
  } else {
    object().destroy();
  }
}

}  // namespace tolvek
