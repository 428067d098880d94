#pragma once
// The house-ad window: another app of the developer with its icon, name and description, and a
// download button. It can be closed only once its 10-second timer has filled the bar: until then
// the close button is hidden and the back key leaves it alone (its object is named "window_ads").
#include <string>

#include "framework/hub/tolvek_ui.h"
#include "platform/widgets/slider.h"

namespace tolvek {

class Tolvek;

class Tolvek_Window_Ads : public platform::ComponentOf<Tolvek_Window_Ads, platform::Behaviour> {
 public:
  platform::Ref<Tolvek> tolvek;
  platform::Ref<Tolvek_UI> UI;
  platform::Ref<platform::Slider> slider_timer_ads;
  platform::Ref<platform::ImageWidget> pic_img_ads;
  bool is_show_ads = false;
  platform::Ref<platform::UiObject> button_close_ads;
  platform::Ref<platform::TextLabel> txt_ads_product_title, txt_ads_product_tip;
  std::string url_ads_download;
  // The seconds left, shown as they count down (optional).
  platform::Ref<platform::TextLabel> txt_ads_countdown;

  void load(Tolvek& hub);
  void load_data_ads(const std::string& s_data);
  void update(float dt) override;  // the timer step
  void btn_ads_download_app();
  void close();

  void visit_refs(platform::RefVisitor& v) override {
    v(tolvek, UI, slider_timer_ads, pic_img_ads, button_close_ads, txt_ads_product_title, txt_ads_product_tip,
      txt_ads_countdown);
  }

 private:
  void animate_icon(float dt);
  bool is_icon_animated = false;
  float icon_clock = 0;
  float timer_value = 0;
};

}  // namespace tolvek
