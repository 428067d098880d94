#pragma once
// A house ad as the server's "load_ads" reply gives it, and how its link is opened: through the
// device's URL opener, and only when it is a web page.
#include <optional>
#include <string>
#include <string_view>

namespace tolvek {

class Tolvek;

struct HouseAd {
  std::string name, tip, url, icon;
};

// nullopt when the reply is not a JSON object with the four members "name", "tip", "url", "icon"
// (each read as text; an object or array there reads as "").
std::optional<HouseAd> read_house_ad(std::string_view reply);

// Opens an http or https link; anything else is logged and not opened.
void open_house_ad_link(Tolvek& hub, const std::string& url);

}  // namespace tolvek
