#pragma once
// The house banner: with no ad network, the banner at start shows one of the developer's other
// apps (icon, name, description); a tap opens its link.
#include <string>

#include "framework/ads/house_ad.h"
#include "platform/ui/ref.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

class Tolvek;

class Tolvek_Banner_Ads : public platform::ComponentOf<Tolvek_Banner_Ads> {
 public:
  platform::Ref<platform::ImageWidget> img_icon;
  platform::Ref<platform::TextLabel> txt_title, txt_tip;
  std::string url_ads;

  void load_data(Tolvek& hub, const HouseAd& ad);
  void click();

  void visit_refs(platform::RefVisitor& v) override { v(img_icon, txt_title, txt_tip, tolvek); }

 private:
  platform::Ref<Tolvek> tolvek;
};

}  // namespace tolvek
