#include "devserver/recovery_limiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>

namespace devserver {
namespace {

std::string ipv4_network(const unsigned char* bytes) {
  if (bytes[0] == 127) return "loopback";
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u.0/24", bytes[0], bytes[1], bytes[2]);
  return text;
}

enum class Counted { Yes, AtLimit, Failed };

// Counts one request in the subject's window, started now when it has none. The update checks the
// limit as it counts, so that servers counting at the same moment never pass it together.
Counted count(Connection& connection, std::string_view scope, std::string_view subject, int limit,
              std::int64_t now) {
  if (!Query(connection,
             "INSERT INTO recovery_windows (scope, subject, started_at, requests) VALUES (?1, ?2, ?3, 0) "
             "ON CONFLICT (scope, subject) DO NOTHING",
             scope, subject, now)
           .run()) {
    return Counted::Failed;
  }
  Query update(connection,
               "UPDATE recovery_windows SET requests = requests + 1 "
               "WHERE scope = ?1 AND subject = ?2 AND requests < ?3",
               scope, subject, limit);
  if (!update.run()) return Counted::Failed;
  return update.changes() > 0 ? Counted::Yes : Counted::AtLimit;
}

}  // namespace

// The account is always counted before the address, so that transactions waiting for each other's
// rows wait in one order and never in a circle.
std::string client_network(const std::string& address) {
  unsigned char bytes[16];
  if (inet_pton(AF_INET, address.c_str(), bytes) == 1) return ipv4_network(bytes);
  if (inet_pton(AF_INET6, address.c_str(), bytes) != 1) return address;
  static constexpr unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  static constexpr unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  if (std::equal(mapped, mapped + 12, bytes)) return ipv4_network(bytes + 12);
  if (std::equal(loopback, loopback + 16, bytes)) return "loopback";
  char text[64];
  std::snprintf(text, sizeof text, "%x:%x:%x:%x::/64", bytes[0] << 8 | bytes[1], bytes[2] << 8 | bytes[3],
                bytes[4] << 8 | bytes[5], bytes[6] << 8 | bytes[7]);
  return text;
}

Recovery allow_recovery(Connection& connection, std::string_view account, const std::string& address,
                        std::int64_t now) {
  if (!Query(connection, "DELETE FROM recovery_windows WHERE started_at <= ?1",
             now - kRecoveryWindow.count())
           .run()) {
    return Recovery::Failed;
  }
  Transaction transaction(connection);
  if (!transaction.active()) return Recovery::Failed;
  const Counted by_account = count(connection, "account", account, kRecoveriesPerAccount, now);
  if (by_account != Counted::Yes) return by_account == Counted::Failed ? Recovery::Failed : Recovery::Limited;
  const Counted by_address = count(connection, "network", client_network(address), kRecoveriesPerNetwork, now);
  if (by_address != Counted::Yes) return by_address == Counted::Failed ? Recovery::Failed : Recovery::Limited;
  return transaction.commit() ? Recovery::Allowed : Recovery::Failed;
}

}  // namespace devserver
