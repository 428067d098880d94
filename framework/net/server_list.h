#pragma once
// A list in a reply of the framework's server, read at a cost bounded by what is shown: only the
// first entries are read, and what is left out or unreadable is logged.
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/base/json.h"

namespace tolvek {

class Tolvek;

// How many entries of each list are read: the ranking shows the server's top 100.
inline constexpr std::size_t kMaxRankingRows = 100;
inline constexpr std::size_t kMaxLanguageRows = 300;
inline constexpr std::size_t kMaxTrackRows = 200;

// The first `max_entries` entries of the JSON array `reply`; nothing when it is not one, logged as
// "<list>: the reply is not a list of <entries>". Entries past the cap are left out, logged with
// their number.
std::optional<platform::Json> read_server_list(Tolvek& hub, std::string_view list, std::string_view entries,
                                               std::string_view reply, std::size_t max_entries);

}  // namespace tolvek
