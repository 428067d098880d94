#pragma once
// How often account recovery may be asked for: per account (its name and its e-mail address
// count as one; an unknown one is counted as typed) and per client network, each at most so many
// times in a window that starts with its first request. A request counts
// against both only when both allow it. The counts live in the database, so that every server
// sharing it counts the same requests.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "devserver/db.h"

namespace devserver {

inline constexpr int kRecoveriesPerAccount = 3;
inline constexpr int kRecoveriesPerNetwork = 10;
inline constexpr std::chrono::seconds kRecoveryWindow{3600};

enum class Recovery { Allowed, Limited, Failed };

// The network a client address belongs to, as one limit counts it: an IPv4 address's /24, an
// IPv6 address's /64 (an IPv4 address mapped into IPv6 as IPv4), and the whole loopback network
// as one, "loopback"; an address that is none of these as it stands.
std::string client_network(const std::string& address);

// Allowed, and counted, when both `account` and the network of `address` are within their
// limits at `now` (seconds since 1970); Failed when the database fails.
Recovery allow_recovery(Connection& connection, std::string_view account, const std::string& address,
                        std::int64_t now);

}  // namespace devserver
