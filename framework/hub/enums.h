#pragma once
// The hub's configuration enumerations. The value names are data too: `OS` and `Store` names go to
// the server lower-cased.
#include <string>

namespace tolvek {

enum class Host { Tolvekstore = 0, Localhost = 1 };
enum class ModelApp { Publish = 0, Develope = 1 };
enum class OS { Android = 0, Window = 1, Ios = 2, Web = 3 };
enum class Store {
  Google_Play = 0,
  Samsung_Galaxy_Store = 1,
  Microsoft_Store = 2,
  Amazon_app_store = 3,
  Tolvek_store = 4,
};
enum class TypeApp { App = 0, Game = 1 };
enum class TypeRate { Market_Android = 0, Ms_Windows_Store = 1, Amazon_app_store = 2, Link_Share_TolvekApp = 3 };
enum class TypeAds { Admob_Ads = 0, Vungle_Ads = 1, Tolvek_Ads = 2, all_ads = 3 };
enum class TypeControl { None = 0, GamePad = 1, D_pad = 2 };
enum class Setting_Option { Show = 0, Hide = 1 };

// The lower-cased value names: "android", "google_play", ...
std::string lowered_name(OS os);
std::string lowered_name(Store store);

}  // namespace tolvek
