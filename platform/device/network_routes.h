#pragma once
// Reachability from the kernel's IPv4 routing table (/proc/net/route): a default route that is up
// on an interface other than loopback means the network is reachable. Mobile broadband
// interfaces (wwan*, wwp*, rmnet*) count as the carrier's data network, every other one as LAN.
#include <filesystem>
#include <string_view>

#include "platform/interfaces/device.h"

namespace platform {

NetworkReachability reachability_from_routes(std::string_view route_table);
// Reads the table file; NotReachable when it cannot be read.
NetworkReachability read_reachability(const std::filesystem::path& route_file);

}  // namespace platform
