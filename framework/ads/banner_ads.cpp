/*
 * Fills the banner's labels, icon and link from one house ad, and keeps the hub and link that a
 * later click needs.
 */
#include "framework/ads/banner_ads.h"

#include "framework/hub/tolvek.h"

namespace tolvek {

void Tolvek_Banner_Ads::load_data(Tolvek& hub, const HouseAd& ad) {
  tolvek = &hub;
  if (txt_title) txt_title->text = ad.name;
  if (txt_tip) txt_tip->text = ad.tip;
  url_ads = ad.url;
  if (!ad.icon.empty()) hub.get_img(ad.icon, img_icon);
}

void Tolvek_Banner_Ads::click() {
  if (Tolvek* hub = tolvek.get()) {
    hub->play_sound_click();
    open_house_ad_link(*hub, url_ads);
  }
}

}  // namespace tolvek
