/*
 * Checks an address against a short list of schemes and hands it to the device, directly or
 * through the hub's grown-up gate. The check comes before the device and the gate are looked at,
 * so a refused address reaches neither. A true result means that the address was handed on or is
 * waiting at the gate.
 */
#include "framework/net/url_opener.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "framework/hub/tolvek.h"
#include "framework/hub/tolvek_ui.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "platform/base/log.h"
#include "platform/interfaces/device.h"
#include "platform/ui/scene.h"

namespace tolvek {

bool is_openable_address(std::string_view url, Addresses allowed) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  // Schemes are compared in lower case, so "HTTPS" counts as "https". The lambda takes unsigned
  // char because std::tolower is undefined for negative values.
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool web = scheme == "http" || scheme == "https";
  if (web && (url.substr(colon + 1, 2) != "//" || url.size() <= colon + 3)) return false;
  if (!web && (allowed == Addresses::Web || (scheme != "mailto" && scheme != "tel" && scheme != "market")))
    return false;
  // Control characters never belong in an address the opener is handed.
  return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool open_address(const platform::Scene& scene, std::string_view url, Addresses allowed) {
  Tolvek* hub = find_hub(scene);
  if (!is_openable_address(url, allowed)) {
    platform::log_line("Not opening \"" + std::string(url.substr(0, 200)) + "\": " +
                       (allowed == Addresses::Web ? "not a web address" : "not a web, e-mail, telephone or store address"));
    // A press that opens nothing says why, so that nobody presses it again and again.
    if (hub)
      hub->show_msg(localized(scene, "link_refused", "This link cannot be opened"),
                    allowed == Addresses::Web
                        ? localized(scene, "link_refused_web", "Only web pages open from here, and this link is not one.")
                        : localized(scene, "link_refused_any",
                                    "Only web pages, e-mail, telephone and app store links open from this app, and "
                                    "this link is none of those."),
                    Msg_Icon::Error);
    return false;
  }
  platform::Device* device = scene.services().device;
  if (!device) return false;
  if (!hub || !hub->get_status_grown_up_gate()) {
    device->open_url(url);
    return true;
  }
  // The gate may answer after this function has returned, so the lambda owns a copy of the
  // address, whose view may be dangling by then, and checks the hub and the device anew.
  platform::Ref<Tolvek> hub_ref(hub);
  hub->ask_grown_up([hub_ref, address = std::string(url)] {
    if (!hub_ref) return;
    if (platform::Device* d = hub_ref->scene().services().device) d->open_url(address);
  });
  return true;
}

}  // namespace tolvek
