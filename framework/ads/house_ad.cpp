#include "framework/ads/house_ad.h"

#include <iterator>
#include <utility>

#include "framework/hub/tolvek.h"
#include "framework/net/url_opener.h"
#include "platform/base/json.h"
#include "platform/ui/scene.h"

namespace tolvek {

std::optional<HouseAd> read_house_ad(std::string_view reply) {
  // Read member by member: a reply of any size (up to the reply cap) builds nothing but the ad.
  HouseAd ad;
  const std::pair<const char*, std::string*> fields[] = {{"name", &ad.name}, {"tip", &ad.tip}, {"url", &ad.url}, {"icon", &ad.icon}};
  unsigned seen = 0;
  const bool object = platform::for_each_member(reply, [&](const std::string& name, const platform::Json* scalar) {
    for (unsigned i = 0; i < std::size(fields); ++i) {
      if (name != fields[i].first) continue;
      *fields[i].second = scalar ? platform::json_as_text(*scalar) : std::string();
      seen |= 1u << i;
    }
  });
  if (!object || seen != (1u << std::size(fields)) - 1) return std::nullopt;
  return ad;
}

void open_house_ad_link(Tolvek& hub, const std::string& url) {
  // The link comes from the server: only a web page is opened.
  if (!open_address(hub.scene(), url, Addresses::Web)) hub.log_failure("house ad: the link was not opened");
}

}  // namespace tolvek
