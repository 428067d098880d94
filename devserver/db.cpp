/*
 * Opens a database, lends out its connections and runs transactions on them. lease() takes an idle
 * connection or has connect() make one, and the lease's Returner puts it back in idle_ if it can
 * still serve. Once the pool is in use, idle_ and the retry fields change under mutex_, while the
 * connecting itself runs outside it. A lease points back to its Database, which must outlive it.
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
  // Cleared first, so that the destructor does not roll back again; a failed COMMIT is rolled back
  // here.
  active_ = false;
  if (Query(connection_, "COMMIT").run()) return true;
  Query(connection_, "ROLLBACK").run();
  return false;
}

std::unique_ptr<Database> Database::open(const std::string& locator) {
  const Engine engine = engine_of(locator);
  // Captures copies, since the Database keeps this function for later connections.
  Connect connect = [engine, locator](std::string& error) {
    return engine == Engine::Postgres ? open_postgres(locator, error) : open_sqlite(locator, error);
  };
  std::string error;
  auto first = connect(error);
  if (!first) {
    log("db: " + error);
    return nullptr;
  }
  std::unique_ptr<Database> db(new Database(engine, std::move(connect)));
  db->idle_.push_back(std::move(first));
  return db;
}

Database::Lease Database::lease() {
  for (;;) {
    std::unique_ptr<Connection> connection;
    {
      std::lock_guard lock(mutex_);
      if (idle_.empty()) break;
      connection = std::move(idle_.back());
      idle_.pop_back();
    }
    // An idle connection may have broken meanwhile (the database server restarted).
    if (connection->reusable()) {
      connection->leased();
      return Lease(connection.release(), Returner{this});
    }
  }
  return connect();
}

Database::Lease Database::connect() {
  {
    std::lock_guard lock(mutex_);
    // While the database is not known to be away, callers connect side by side and without a
    // pause.
    if (away_) {
      // One caller tries at a time, when the pause is over; the others fail at once.
      if (connecting_ || Clock::now() < next_try_) {
        ++failed_requests_;
        return Lease(nullptr, Returner{this});
      }
      connecting_ = true;
      ++tries_;
    }
  }
  std::string error;
  std::unique_ptr<Connection> connection = connect_(error);
  std::lock_guard lock(mutex_);
  connecting_ = false;
  if (!connection) {
    // The first failure starts the outage and logs it; callers that were already connecting then
    // fail into the else branch and lengthen the pause.
    if (!away_) {
      away_ = true;
      away_since_ = Clock::now();
      retry_after_ = kFirstRetry;
      failed_requests_ = 0;
      tries_ = 1;
      log("db: the database went away: " + error + "; trying again at most every " +
          std::to_string(kLastRetry.count()) + " ms");
    } else {
      // With each failed try the pause grows from 25 to 50, 100, 200, 400 and then 500 ms, where
      // it stays.
      retry_after_ = std::min<Clock::duration>(2 * retry_after_, kLastRetry);
    }
    ++failed_requests_;
    next_try_ = Clock::now() + retry_after_;
    return Lease(nullptr, Returner{this});
  }
  if (away_) {
    away_ = false;
    // Whole tenths of a second, rounded down: 12345 ms gives 123, logged as 12.3.
    const auto tenths = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - away_since_).count() / 100;
    log("db: the database is back after " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) +
        " s; " + std::to_string(failed_requests_) + " requests failed meanwhile, " + std::to_string(tries_) +
        " connection attempts");
  }
  connection->leased();
  return Lease(connection.release(), Returner{this});
}

void Database::Returner::operator()(Connection* connection) const {
  std::unique_ptr<Connection> owned(connection);
  // A connection that is broken or still inside a transaction is destroyed here with `owned`, and
  // a later lease makes a new one if none is idle.
  if (!owned || !owned->reusable()) return;
  std::lock_guard lock(db->mutex_);
  db->idle_.push_back(std::move(owned));
}

}  // namespace devserver
