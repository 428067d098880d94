#include "platform/store/pref_store.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include "platform/base/log.h"

namespace platform {
namespace {

enum Kind : int { kInteger = 1, kText = 2 };

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Returns a cached statement to its unused state when the scope ends, whatever happened, so no
// read stays open and no bound text outlives its owner.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* s) : s_(s) {}
  ~ResetOnExit() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* s_;
};

// The text stays owned by the caller until the statement is reset (SQLITE_STATIC).
void bind_text(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

std::string column_text(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, std::size_t(sqlite3_column_bytes(s, column))) : std::string();
}

// Keys are not secret (values may be), so a failure names its key.
std::string about_key(std::string_view what, std::string_view key) {
  return std::string(what) + " of key \"" + std::string(key) + "\"";
}

// The local date and time, for file names: 20240131-235959.
std::string local_timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT)";

}  // namespace

struct PrefStore::Statements {
  Statement put_int;
  Statement put_text;
  Statement select;
  Statement erase;
  Statement erase_all;
};

// One key's row, read through the cached select; the statement is reset when this ends.
class PrefStore::Lookup {
 public:
  Lookup(const PrefStore& store, std::string_view key)
      : statement_(store.statements_->select.get()), reset_(statement_) {
    bind_text(statement_, 1, key);
    const int rc = sqlite3_step(statement_);
    found_ = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) store.log_failure(about_key("read", key));
  }

  bool found() const { return found_; }
  bool holds(Kind kind) const { return found_ && sqlite3_column_int(statement_, 0) == kind; }
  std::int64_t int_value() const { return sqlite3_column_int64(statement_, 1); }
  std::string text_value() const { return column_text(statement_, 2); }

 private:
  sqlite3_stmt* statement_;
  ResetOnExit reset_;
  bool found_ = false;
};

PrefStore::PrefStore(const std::filesystem::path& file, std::chrono::milliseconds reopen_after)
    : file_(file.string()), reopen_after_(reopen_after) {
  open();
}

PrefStore::~PrefStore() { close(); }

void PrefStore::open() {
  last_open_ = std::chrono::steady_clock::now();
  if (open_file() != Opening::Unreadable) return;
  const std::optional<std::filesystem::path> aside = move_aside();
  if (!aside) return;
  log_line("PrefStore: " + file_ + " could not be read; it was moved aside to " + aside->string() +
           " and an empty store starts in its place");
  if (open_file() == Opening::Opened) moved_aside_ = aside;
}

PrefStore::Opening PrefStore::open_file() {
  std::error_code error;
  const auto status = std::filesystem::status(file_, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    log_line("PrefStore: " + file_ + " is not a file");
    return Opening::Unreadable;
  }
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    log_line("PrefStore: cannot open " + file_ + ": " +
             (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    sqlite3_close(db);
    return Opening::Failed;
  }
  db_ = db;
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);

  const int failure = configure() & 0xff;
  if (failure == SQLITE_OK) return Opening::Opened;
  close();
  // Only a file SQLite reads and finds wrong is unreadable; a busy, locked or unwritable store is
  // kept as it is (another copy of the program may be using it).
  return failure == SQLITE_CORRUPT || failure == SQLITE_NOTADB ? Opening::Unreadable
                                                                : Opening::Failed;
}

// SQLITE_OK, or the result code of the step that failed.
int PrefStore::configure() {
  if (!set_wal_mode() || !exec("PRAGMA synchronous=FULL", "set synchronous") ||
      !exec(kCreateTable, "create table")) {
    return sqlite3_errcode(db_);
  }
  if (const int rc = quick_check(); rc != SQLITE_OK) return rc;
  return prepare_statements() ? SQLITE_OK : sqlite3_errcode(db_);
}

// Damage deeper in the file than the schema shows only when a key there is read or written, and
// then every start would fail the same way; the check reads every page once (milliseconds for a
// store of pictures).
int PrefStore::quick_check() {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &raw, nullptr);
  Statement check(raw);
  if (!raw || sqlite3_step(raw) != SQLITE_ROW) {
    log_failure("check");
    return sqlite3_errcode(db_);
  }
  const std::string verdict = column_text(raw, 0);
  if (verdict == "ok") return SQLITE_OK;
  log_line("PrefStore: " + file_ + " is damaged: " + verdict);
  return SQLITE_CORRUPT;
}

// The companions go first: left beside the fresh store, SQLite would replay a journal of the old
// file into it. A failure leaves the store closed.
std::optional<std::filesystem::path> PrefStore::move_aside() const {
  namespace fs = std::filesystem;
  constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
  auto present = [](const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
  };
  auto move = [](const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) log_line("PrefStore: cannot move " + from + " aside: " + error.message());
    return !error;
  };
  auto taken = [&](const std::string& name) {
    if (present(name)) return true;
    for (const char* companion : kCompanions) {
      if (present(name + companion)) return true;
    }
    return false;
  };

  const std::string stem = file_ + ".corrupt-" + local_timestamp();
  std::string aside = stem;
  for (int n = 2; taken(aside); ++n) {
    if (n > 100) {
      log_line("PrefStore: no free name to move " + file_ + " aside to");
      return std::nullopt;
    }
    aside = stem + "-" + std::to_string(n);
  }
  for (const char* companion : kCompanions) {
    if (present(file_ + companion) && !move(file_ + companion, aside + companion)) {
      return std::nullopt;
    }
  }
  if (!move(file_, aside)) return std::nullopt;
  return fs::path(aside);
}

// The answer is the mode in force, which is not WAL on file systems without shared memory; the
// rollback journal it keeps then is just as crash-safe, only slower.
bool PrefStore::set_wal_mode() {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &raw, nullptr);
  Statement pragma(raw);
  if (!raw || sqlite3_step(raw) != SQLITE_ROW) {
    log_failure("set WAL mode");
    return false;
  }
  const std::string mode = column_text(raw, 0);
  if (mode != "wal") log_line("PrefStore: " + file_ + " keeps journal mode " + mode);
  return true;
}

bool PrefStore::prepare_statements() {
  auto prepare = [this](const char* sql, Statement& out) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
      log_failure("prepare statement");
      return false;
    }
    out.reset(s);
    return true;
  };
  statements_ = std::make_unique<Statements>();
  // One statement a kind, each binding every parameter it has: packs of thousands of texts are
  // written through put_text.
  return prepare(
             "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) VALUES(?1, 1, ?2, NULL)",
             statements_->put_int) &&
         prepare(
             "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) VALUES(?1, 2, NULL, ?2)",
             statements_->put_text) &&
         prepare("SELECT kind, int_value, text_value FROM prefs WHERE key = ?1",
                 statements_->select) &&
         prepare("DELETE FROM prefs WHERE key = ?1", statements_->erase) &&
         prepare("DELETE FROM prefs", statements_->erase_all);
}

void PrefStore::close() {
  if (!db_) return;
  if (in_transaction_) {
    in_transaction_ = false;
    exec("COMMIT", "commit batch");
  }
  statements_.reset();
  sqlite3_close(db_);
  db_ = nullptr;
}

bool PrefStore::exec(const char* sql, std::string_view what) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  log_failure(what);
  return false;
}

void PrefStore::log_failure(std::string_view what) const {
  log_line("PrefStore: " + std::string(what) + " failed in " + file_ + ": " + sqlite3_errmsg(db_));
}

bool PrefStore::run_write(sqlite3_stmt* statement, std::string_view what,
                          std::optional<std::string_view> key) {
  if (sqlite3_step(statement) == SQLITE_DONE) return true;
  log_failure(key ? about_key(what, *key) : std::string(what));
  if (batch_depth_ > 0) batch_failed_ = true;
  return refused();
}

void PrefStore::reopen_if_due() {
  if (db_ || batch_depth_ > 0 || std::chrono::steady_clock::now() - last_open_ < reopen_after_) return;
  open();
  if (db_) log_line("PrefStore: " + file_ + " opened at last; settings are kept again");
}

// SQLite keeps writing to a file that was deleted or moved away while open, and those writes are
// lost when the store closes. A write outside a batch, and a batch, first check the file is still
// where it was opened.
bool PrefStore::can_write() const {
  if (!db_ || batch_failed_) return false;
  if (in_transaction_) return true;
  int moved = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
    log_line("PrefStore: " + file_ + " was removed or moved away; the write is refused");
    return false;
  }
  return true;
}

bool PrefStore::put(std::string_view key, int kind, const std::function<void(sqlite3_stmt*)>& bind_value) {
  reopen_if_due();
  if (!can_write()) return refused();
  sqlite3_stmt* s = (kind == kInteger ? statements_->put_int : statements_->put_text).get();
  ResetOnExit reset(s);
  bind_text(s, 1, key);
  bind_value(s);
  return run_write(s, "write", key);
}

bool PrefStore::set_int(std::string_view key, std::int64_t value) {
  return put(key, kInteger, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

bool PrefStore::set_string(std::string_view key, std::string_view value) {
  return put(key, kText, [value](sqlite3_stmt* s) { bind_text(s, 2, value); });
}

std::int64_t PrefStore::get_int(std::string_view key, std::int64_t fallback) const {
  if (!db_) return fallback;
  Lookup row(*this, key);
  return row.holds(kInteger) ? row.int_value() : fallback;
}

std::string PrefStore::get_string(std::string_view key, std::string_view fallback) const {
  if (!db_) return std::string(fallback);
  Lookup row(*this, key);
  return row.holds(kText) ? row.text_value() : std::string(fallback);
}

bool PrefStore::has_key(std::string_view key) const {
  if (!db_) return false;
  return Lookup(*this, key).found();
}

bool PrefStore::delete_key(std::string_view key) {
  reopen_if_due();
  if (!can_write()) return refused();
  sqlite3_stmt* s = statements_->erase.get();
  ResetOnExit reset(s);
  bind_text(s, 1, key);
  return run_write(s, "delete", key);
}

bool PrefStore::delete_all() {
  reopen_if_due();
  if (!can_write()) return refused();
  sqlite3_stmt* s = statements_->erase_all.get();
  ResetOnExit reset(s);
  return run_write(s, "delete all", std::nullopt);
}

void PrefStore::begin_batch() {
  if (batch_depth_ > 0) {
    ++batch_depth_;
    return;
  }
  reopen_if_due();
  ++batch_depth_;
  batch_failed_ = false;
  in_transaction_ = can_write() && exec("BEGIN IMMEDIATE", "begin batch");
  batch_failed_ = !in_transaction_;
}

bool PrefStore::end_batch() {
  if (--batch_depth_ > 0) return !batch_failed_;
  const bool failed = std::exchange(batch_failed_, false);
  if (!in_transaction_) return false;
  in_transaction_ = false;
  // A failed write of kind I/O error or full disk rolls the whole transaction back by itself.
  if (sqlite3_get_autocommit(db_)) {
    log_line("PrefStore: a failed write rolled back the batch in " + file_);
    return false;
  }
  if (failed) {
    log_line("PrefStore: a write of the batch failed; the batch is rolled back in " + file_);
    exec("ROLLBACK", "roll back batch");
    return false;
  }
  if (exec("COMMIT", "commit batch")) return true;
  exec("ROLLBACK", "roll back batch");
  return false;
}

PrefStore::Batch::Batch(PrefStore& store) : store_(store) { store_.begin_batch(); }

PrefStore::Batch::~Batch() {
  if (!ended_) store_.end_batch();
}

bool PrefStore::Batch::commit() {
  if (ended_) return false;
  ended_ = true;
  return store_.end_batch();
}

}  // namespace platform
