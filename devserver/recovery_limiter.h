#pragma once
// How often account recovery may be asked for: per account name as typed and per client address,
// each at most so many times in a window that starts with its first request. A request counts
// against both only when both allow it. The counts live in the database, so that every server
// sharing it counts the same requests.
#include <chrono>
#include <cstdint>
#include <string_view>

#include "devserver/db.h"

namespace devserver {

inline constexpr int kRecoveriesPerAccount = 3;
inline constexpr int kRecoveriesPerAddress = 10;
inline constexpr std::chrono::seconds kRecoveryWindow{3600};

enum class Recovery { Allowed, Limited, Failed };

// Allowed, and counted, when both `account` and `address` are within their limits at `now`
// (seconds since 1970); Failed when the database fails.
Recovery allow_recovery(Connection& connection, std::string_view account, std::string_view address,
                        std::int64_t now);

}  // namespace devserver
