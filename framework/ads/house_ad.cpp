#include "framework/ads/house_ad.h"

#include "framework/hub/tolvek.h"
#include "framework/net/url_opener.h"
#include "platform/base/json.h"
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
  // The link comes from the server: only a web page is opened.
  if (!open_address(hub.scene(), url, Addresses::Web)) hub.log_failure("house ad: the link was not opened");
}

}  // namespace tolvek
