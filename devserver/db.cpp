/*
 * Picks the engine from the locator's prefix and keeps a pool of idle connections. Database::open
 * makes the first connection at once, so a locator that does not work shows there; lease() makes
 * more when no idle one can serve. Ending a lease runs Returner, which puts a reusable connection
 * back under the mutex that guards idle_.
 */
#include "devserver/db.h"

#include "devserver/log.h"

namespace devserver {

Engine engine_of(std::string_view locator) {
  return locator.starts_with("postgresql://") || locator.starts_with("postgres://") ? Engine::Postgres
                                                                                     : Engine::Sqlite;
}

bool Query::run() {
  while (next()) {
  }
  return !failed();
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
  active_ = Query(connection_, connection_.begin_statement()).run();
}

Transaction::~Transaction() {
  if (active_) Query(connection_, "ROLLBACK").run();
}

bool Transaction::commit() {
  if (!active_) return false;
  // Cleared before COMMIT runs, so the destructor sends no ROLLBACK of its own. A failed COMMIT
  // can leave the transaction open, hence the ROLLBACK below.
  active_ = false;
  if (Query(connection_, "COMMIT").run()) return true;
  Query(connection_, "ROLLBACK").run();
  return false;
}

std::unique_ptr<Database> Database::open(const std::string& locator) {
  const Engine engine = engine_of(locator);
  Connect connect = [engine, locator] {
    return engine == Engine::Postgres ? open_postgres(locator) : open_sqlite(locator);
  };
  auto first = connect();
  if (!first) return nullptr;
  std::unique_ptr<Database> db(new Database(engine, std::move(connect)));
  db->idle_.push_back(std::move(first));
  return db;
}

Database::Lease Database::lease() {
  for (;;) {
    std::unique_ptr<Connection> connection;
    {
      // Held only to take from idle_; the check and any new connection, which can be slow, run
      // without it.
      std::lock_guard lock(mutex_);
      if (idle_.empty()) break;
      connection = std::move(idle_.back());
      idle_.pop_back();
    }
    // An idle connection may have broken meanwhile (the database server restarted).
    if (connection->reusable()) return Lease(connection.release(), Returner{this});
  }
  return Lease(connect_().release(), Returner{this});
}

void Database::Returner::operator()(Connection* connection) const {
  // Owned from the start, so a connection that cannot be reused is closed on the early return.
  std::unique_ptr<Connection> owned(connection);
  if (!owned || !owned->reusable()) return;
  std::lock_guard lock(db->mutex_);
  db->idle_.push_back(std::move(owned));
}

}  // namespace devserver
