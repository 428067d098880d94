#include "devserver/db.h"

#include <sqlite3.h>

#include "devserver/log.h"

namespace devserver {
namespace {

constexpr int kBusyTimeoutMs = 10'000;

std::string first_words(std::string_view sql) { return printable(sql, 60); }

}  // namespace

std::unique_ptr<Connection> Connection::open(const std::filesystem::path& path) {
  sqlite3* handle = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
    log("db: cannot open " + path.string() + ": " +
        (handle ? sqlite3_errmsg(handle) : "out of memory"));
    sqlite3_close(handle);
    return nullptr;
  }
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);
  std::unique_ptr<Connection> connection(new Connection(handle));
  if (!connection->exec_script("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                               "PRAGMA foreign_keys = ON;")) {
    return nullptr;
  }
  return connection;
}

Connection::~Connection() {
  for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.statement);
  sqlite3_close(handle_);
}

bool Connection::exec_script(std::string_view sql) {
  char* message = nullptr;
  const std::string text(sql);
  if (sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    log("db: script failed (" + first_words(sql) + "): " + (message ? message : "unknown error"));
    sqlite3_free(message);
    return false;
  }
  return true;
}

std::int64_t Connection::last_insert_id() const { return sqlite3_last_insert_rowid(handle_); }

sqlite3_stmt* Connection::acquire(std::string_view sql) {
  auto [it, inserted] = cache_.try_emplace(std::string(sql));
  Cached& cached = it->second;
  if (!cached.in_use && cached.statement) {
    cached.in_use = true;
    return cached.statement;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(handle_, sql.data(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
    log("db: cannot prepare (" + first_words(sql) + "): " + sqlite3_errmsg(handle_));
    sqlite3_finalize(statement);
    return nullptr;
  }
  if (!cached.statement) {
    cached.statement = statement;
    cached.in_use = true;
  }
  return statement;  // a nested use of the same SQL gets a statement of its own
}

void Connection::release(std::string_view sql, sqlite3_stmt* statement) {
  if (!statement) return;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  auto it = cache_.find(std::string(sql));
  if (it != cache_.end() && it->second.statement == statement) {
    it->second.in_use = false;
  } else {
    sqlite3_finalize(statement);
  }
}

Query::Query(Connection& connection, std::string_view sql, Unbound)
    : connection_(connection), sql_(sql), statement_(connection.acquire(sql)) {
  if (!statement_) failed_ = true;
}

Query::~Query() { connection_.release(sql_, statement_); }

void Query::fail(const char* what) {
  if (!failed_) {
    log(std::string("db: ") + what + " failed (" + first_words(sql_) +
        "): " + sqlite3_errmsg(connection_.handle_));
  }
  failed_ = true;
}

void Query::bind(int index, std::int64_t value) {
  if (statement_ && sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) fail("bind");
}

void Query::bind(int index, std::string_view value) {
  if (statement_ && sqlite3_bind_text64(statement_, index, value.data(), value.size(),
                                        SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
    fail("bind");
  }
}

void Query::bind(int index, Blob value) {
  if (statement_ && sqlite3_bind_blob64(statement_, index, value.bytes.data(), value.bytes.size(),
                                        SQLITE_TRANSIENT) != SQLITE_OK) {
    fail("bind");
  }
}

void Query::bind(int index, std::nullptr_t) {
  if (statement_ && sqlite3_bind_null(statement_, index) != SQLITE_OK) fail("bind");
}

bool Query::next() {
  if (failed_ || done_) return false;
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  done_ = true;
  if (rc != SQLITE_DONE) {
    unique_violation_ = sqlite3_extended_errcode(connection_.handle_) == SQLITE_CONSTRAINT_UNIQUE ||
                        sqlite3_extended_errcode(connection_.handle_) == SQLITE_CONSTRAINT_PRIMARYKEY;
    fail("step");
  }
  return false;
}

bool Query::run() {
  while (next()) {
  }
  return !failed_;
}

int Query::changes() const { return sqlite3_changes(connection_.handle_); }

std::int64_t Query::integer(int column) const {
  return statement_ ? sqlite3_column_int64(statement_, column) : 0;
}

std::string Query::text(int column) const {
  if (!statement_) return "";
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return bytes ? std::string(bytes, std::size_t(sqlite3_column_bytes(statement_, column))) : "";
}

bool Query::is_null(int column) const {
  return !statement_ || sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
  active_ = Query(connection_, "BEGIN IMMEDIATE").run();
}

Transaction::~Transaction() {
  if (active_) Query(connection_, "ROLLBACK").run();
}

bool Transaction::commit() {
  if (!active_) return false;
  active_ = false;
  if (Query(connection_, "COMMIT").run()) return true;
  Query(connection_, "ROLLBACK").run();
  return false;
}

std::unique_ptr<Database> Database::open(const std::filesystem::path& path) {
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  std::unique_ptr<Database> db(new Database(path));
  auto first = Connection::open(path);
  if (!first) return nullptr;
  db->idle_.push_back(std::move(first));
  return db;
}

Database::Lease Database::lease() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      Connection* connection = idle_.back().release();
      idle_.pop_back();
      return Lease(connection, Returner{this});
    }
  }
  return Lease(Connection::open(path_).release(), Returner{this});
}

void Database::Returner::operator()(Connection* connection) const {
  if (!connection) return;
  std::lock_guard lock(db->mutex_);
  db->idle_.emplace_back(connection);
}

}  // namespace devserver
