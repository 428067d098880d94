/*
 * Parses a server reply as a JSON array with a cap on its entries, and tells the hub's failure log
 * when the reply is no array or when entries were cut off.
 */
#include "framework/net/server_list.h"

#include <string>

#include "framework/hub/tolvek.h"

namespace tolvek {

std::optional<platform::Json> read_server_list(Tolvek& hub, std::string_view list, std::string_view entries,
                                               std::string_view reply, std::size_t max_entries) {
  std::size_t dropped = 0;
  std::optional<platform::Json> value = platform::parse_json_capped(reply, max_entries, dropped);
  if (!value || !value->is_array()) {
    hub.log_failure(std::string(list) + ": the reply is not a list of " + std::string(entries));
    return std::nullopt;
  }
  // A cut list still counts as read: of 130 entries with a cap of 100, dropped is 30 and the
  // caller gets 100.
  if (dropped)
    hub.log_failure(std::string(list) + ": the reply lists " + std::to_string(dropped) + " " + std::string(entries) +
                    " more than the " + std::to_string(max_entries) + " read; they are left out");
  return value;
}

}  // namespace tolvek
