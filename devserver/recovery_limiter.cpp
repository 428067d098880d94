#include "devserver/recovery_limiter.h"

namespace devserver {
namespace {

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
Recovery allow_recovery(Connection& connection, std::string_view account, std::string_view address,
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
  const Counted by_address = count(connection, "address", address, kRecoveriesPerAddress, now);
  if (by_address != Counted::Yes) return by_address == Counted::Failed ? Recovery::Failed : Recovery::Limited;
  return transaction.commit() ? Recovery::Allowed : Recovery::Failed;
}

}  // namespace devserver
