// The SQLite engine: a file in WAL mode, so that readers run beside the one writer.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unordered_map>

#include "devserver/db.h"
#include "devserver/log.h"

namespace devserver {
namespace {

constexpr int kBusyTimeoutMs = 10'000;

class SqliteConnection;

class SqliteCursor : public Cursor {
 public:
  SqliteCursor(SqliteConnection& connection, std::string_view sql, const std::vector<Param>& params);
  ~SqliteCursor() override;

  bool next() override;
  bool failed() const override { return failed_; }
  bool unique_violation() const override { return unique_violation_; }
  int changes() const override;
  std::int64_t integer(int column) const override {
    return statement_ ? sqlite3_column_int64(statement_, column) : 0;
  }
  std::string text(int column) const override {
    if (!statement_) return "";
    // The text is fetched before its length because fetching may convert the value: the integer
    // 12345 becomes 5 bytes. The copy is needed since SQLite's pointer lasts only until the next
    // step or reset.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return bytes ? std::string(bytes, std::size_t(sqlite3_column_bytes(statement_, column))) : "";
  }
  bool is_null(int column) const override {
    return !statement_ || sqlite3_column_type(statement_, column) == SQLITE_NULL;
  }

 private:
  void fail(const char* what);

  SqliteConnection& connection_;
  std::string sql_;
  // Null when the SQL could not be prepared; failed_ is then set, so next() never steps it.
  sqlite3_stmt* statement_;
  bool failed_ = false;
  bool unique_violation_ = false;
  bool done_ = false;
};

class SqliteConnection : public Connection {
 public:
  SqliteConnection(sqlite3* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  ~SqliteConnection() override {
    unlock_setup();
    // Statements go before the handle: sqlite3_close refuses to close while one is not finalized.
    for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.statement);
    sqlite3_close(handle_);
  }

  Engine engine() const override { return Engine::Sqlite; }

  bool exec_script(std::string_view sql) override {
    char* message = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      log("db: script failed (" + printable(sql, 60) + "): " + (message ? message : "unknown error"));
      sqlite3_free(message);
      return false;
    }
    return true;
  }

  bool has_table(std::string_view name) override {
    Query q(*this, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1", name);
    return q.next() && q.integer(0) > 0;
  }

  // A lock on a file beside the database, which processes on one machine share.
  bool lock_setup() override {
    // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor, which would hold
    // the lock after this process closes its own.
    setup_lock_ = ::open((path_ + "-setup.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (setup_lock_ < 0 || flock(setup_lock_, LOCK_EX) != 0) {
      // The message is built before unlock_setup(), whose close() could change errno.
      log("db: cannot lock " + path_ + "-setup.lock: " + std::strerror(errno));
      unlock_setup();
      return false;
    }
    return true;
  }
  void unlock_setup() override {
    if (setup_lock_ >= 0) ::close(setup_lock_);  // releases the lock
    // The -1 makes a second call do nothing, so the destructor may call this whether or not the
    // lock is held.
    setup_lock_ = -1;
  }

  // Autocommit is off while a transaction is open, so a connection left inside one is not reused.
  bool reusable() override { return sqlite3_get_autocommit(handle_) != 0; }

  sqlite3* handle() const { return handle_; }

  // Pairs with release(), which needs the same SQL text to find the entry. A failed prepare leaves
  // an entry with a null statement, so the next call for that SQL prepares again.
  sqlite3_stmt* acquire(std::string_view sql) {
    auto [it, inserted] = cache_.try_emplace(std::string(sql));
    Cached& cached = it->second;
    if (!cached.in_use && cached.statement) {
      cached.in_use = true;
      return cached.statement;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle_, sql.data(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
      log("db: cannot prepare (" + printable(sql, 60) + "): " + sqlite3_errmsg(handle_));
      sqlite3_finalize(statement);
      return nullptr;
    }
    if (!cached.statement) {
      cached.statement = statement;
      cached.in_use = true;
    }
    return statement;  // a nested use of the same SQL gets a statement of its own
  }

  void release(std::string_view sql, sqlite3_stmt* statement) {
    if (!statement) return;
    // Without the reset, a statement abandoned midway through its rows would keep its read
    // transaction open. Reset leaves bindings in place, hence the separate clearing.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    auto it = cache_.find(std::string(sql));
    // Comparing pointers tells the cached statement from a nested extra one with the same SQL,
    // which is finalized instead.
    if (it != cache_.end() && it->second.statement == statement) {
      it->second.in_use = false;
    } else {
      sqlite3_finalize(statement);
    }
  }

 private:
  std::unique_ptr<Cursor> start(std::string_view sql, std::vector<Param> params) override {
    return std::make_unique<SqliteCursor>(*this, sql, params);
  }
  // IMMEDIATE takes the write lock at the start, where the busy timeout applies. A plain BEGIN
  // that reads first and writes later can be refused at once when another connection has written
  // in between.
  std::string_view begin_statement() const override { return "BEGIN IMMEDIATE"; }

  sqlite3* handle_;
  const std::string path_;
  int setup_lock_ = -1;
  struct Cached {
    sqlite3_stmt* statement = nullptr;
    bool in_use = false;
  };
  std::unordered_map<std::string, Cached> cache_;
};

SqliteCursor::SqliteCursor(SqliteConnection& connection, std::string_view sql,
                           const std::vector<Param>& params)
    : connection_(connection), sql_(sql), statement_(connection.acquire(sql)) {
  if (!statement_) {
    failed_ = true;
    return;
  }
  // SQLite numbers parameters from 1, so params[0] binds to ?1.
  int index = 1;
  for (const Param& p : params) {
    int rc = SQLITE_OK;
    switch (p.kind) {
      case Param::Kind::Null: rc = sqlite3_bind_null(statement_, index); break;
      case Param::Kind::Integer: rc = sqlite3_bind_int64(statement_, index, p.integer); break;
      case Param::Kind::Text:
        // SQLITE_TRANSIENT makes SQLite copy the text: the vector belongs to start(), which
        // returns before the first step.
        rc = sqlite3_bind_text64(statement_, index, p.text.data(), p.text.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
        break;
    }
    if (rc != SQLITE_OK) fail("bind");
    ++index;
  }
}

SqliteCursor::~SqliteCursor() { connection_.release(sql_, statement_); }

void SqliteCursor::fail(const char* what) {
  // Only the first failure is logged; later failed binds of the same cursor add no lines.
  if (!failed_) {
    log(std::string("db: ") + what + " failed (" + printable(sql_, 60) +
        "): " + sqlite3_errmsg(connection_.handle()));
  }
  failed_ = true;
}

bool SqliteCursor::next() {
  if (failed_ || done_) return false;
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  // Stepping a finished statement again would restart it, and an INSERT would run twice; done_
  // prevents that.
  done_ = true;
  if (rc != SQLITE_DONE) {
    // The error code belongs to the connection and is overwritten by later calls, so it is read
    // right after the step. The extended form is needed because the primary code is the same for
    // every kind of constraint.
    const int code = sqlite3_extended_errcode(connection_.handle());
    unique_violation_ = code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY;
    fail("step");
  }
  return false;
}

// The count is the connection's, from its latest INSERT, UPDATE or DELETE, so read it before
// another such statement runs.
int SqliteCursor::changes() const { return sqlite3_changes(connection_.handle()); }

// Turning a new file to WAL needs it to itself for a moment, and SQLite answers "locked" at once,
// without waiting, while another connection is doing the same: two servers starting together on
// a new database would see one of them fail. Try again until the busy timeout has passed.
bool set_wal_mode(sqlite3* handle, const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  for (;;) {
    const int rc = sqlite3_exec(handle, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    // The low byte is the primary code: SQLITE_BUSY_RECOVERY, 261, gives 5, which is SQLITE_BUSY.
    const int primary = rc & 0xff;
    if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || std::chrono::steady_clock::now() > deadline) {
      log("db: cannot set WAL mode on " + path + ": " + sqlite3_errmsg(handle));
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

std::unique_ptr<Connection> open_sqlite(const std::string& path, std::string& error_text) {
  std::error_code error;
  const std::filesystem::path file(path);
  // The error is not looked at here: if the directory is missing, the open below fails and reports
  // it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  sqlite3* handle = nullptr;
  // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use it at
  // the same time.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
    error_text = "cannot open " + path + ": " + (handle ? sqlite3_errmsg(handle) : "out of memory");
    // A failed open usually still yields a handle that has to be closed; closing null does
    // nothing.
    sqlite3_close(handle);
    return nullptr;
  }
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);
  // From here the connection owns the handle, so the failure return below closes it too.
  auto connection = std::make_unique<SqliteConnection>(handle, path);
  if (!set_wal_mode(handle, path) ||
      !connection->exec_script("PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;")) {
    error_text = "cannot set up " + path;
    return nullptr;
  }
  return connection;
}

}  // namespace devserver
