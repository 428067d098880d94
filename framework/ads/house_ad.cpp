#include "framework/ads/house_ad.h"

#include "framework/hub/tolvek.h"
#include "platform/base/json.h"
#include "platform/device/url_schemes.h"
#include "platform/ui/scene.h"

namespace tolvek {

std::optional<HouseAd> read_house_ad(std::string_view reply) {
  const auto data = platform::parse_json(reply);
  if (!data || !data->is_object()) return std::nullopt;
  for (const char* key : {"name", "tip", "url", "icon"})
    if (!data->contains(key)) return std::nullopt;
  return HouseAd{platform::member_text(*data, "name"), platform::member_text(*data, "tip"),
                 platform::member_text(*data, "url"), platform::member_text(*data, "icon")};
}

void open_house_ad_link(Tolvek& hub, const std::string& url) {
  platform::Device* device = hub.scene().services().device;
  if (!device) return;
  // The link comes from the server: only a web page is opened.
  if (!platform::open_url_if_scheme(*device, url, platform::kWebSchemes))
    hub.log_failure("house ad: not opening \"" + url + "\", not a web link");
}

}  // namespace tolvek
