/*
 * Judges reachability by scanning the text of a routing table for default routes.
 * read_reachability loads the whole file and passes it on, so the parsing works on any text and
 * needs no real network. No packet is sent: the result tells that a route exists, not that a host
 * answers.
 */
#include "platform/device/network_routes.h"

#include <fstream>
#include <sstream>
#include <string>

namespace platform {

namespace {

constexpr unsigned kRouteUp = 0x1;  // RTF_UP

bool is_carrier(std::string_view iface) {
  return iface.starts_with("wwan") || iface.starts_with("wwp") || iface.starts_with("rmnet");
}

}  // namespace

NetworkReachability reachability_from_routes(std::string_view route_table) {
  std::istringstream lines{std::string(route_table)};
  std::string line;
  std::getline(lines, line);  // the header
  NetworkReachability best = NetworkReachability::NotReachable;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags_hex;
    // A line with fewer than four fields is skipped.
    if (!(fields >> iface >> destination >> gateway >> flags_hex)) continue;
    unsigned flags = 0;
    // The flags are hexadecimal without a prefix: "0003" gives 3, which has the up bit set. Text
    // that does not parse gives 0, so the route counts as down.
    std::istringstream(flags_hex) >> std::hex >> flags;
    if (destination != "00000000" || !(flags & kRouteUp) || iface == "lo") continue;
    // A LAN route settles the answer at once, while a carrier route is only remembered, since a
    // later line may still name a LAN. The order of the lines thus does not matter.
    if (!is_carrier(iface)) return NetworkReachability::ViaLocalAreaNetwork;
    best = NetworkReachability::ViaCarrierDataNetwork;
  }
  return best;
}

NetworkReachability read_reachability(const std::filesystem::path& route_file) {
  std::ifstream in(route_file);
  if (!in) return NetworkReachability::NotReachable;
  std::stringstream text;
  text << in.rdbuf();
  return reachability_from_routes(text.str());
}

}  // namespace platform
