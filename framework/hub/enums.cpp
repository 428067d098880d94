/*
 * Turns a platform or store value into the fixed lower-case text that the hub reads at start-up. A
 * value outside the listed cases falls out of its switch and becomes android or google_play.
 */
#include "framework/hub/enums.h"

namespace tolvek {

std::string lowered_name(OS os) {
  switch (os) {
    case OS::Android: return "android";
    case OS::Window: return "window";
    case OS::Ios: return "ios";
    case OS::Web: return "web";
  }
  return "android";
}

std::string lowered_name(Store store) {
  switch (store) {
    case Store::Google_Play: return "google_play";
    case Store::Samsung_Galaxy_Store: return "samsung_galaxy_store";
    case Store::Microsoft_Store: return "microsoft_store";
    case Store::Amazon_app_store: return "amazon_app_store";
    case Store::Tolvek_store: return "tolvek_store";
  }
  return "google_play";
}

}  // namespace tolvek
