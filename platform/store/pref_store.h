#pragma once
// The persistent key-value store of integers and texts, one SQLite file in WAL mode.
//
// Every set is durable when it returns (synchronous=FULL); a crash never leaves a half-written
// value. Inside a Batch scope the sets of the scope are one transaction, durable when the outermost
// scope ends. A key holds one kind at a time: reading it as the other kind gives the default.
// Failures (the file cannot be opened, a write fails, the file was removed while open) are logged
// with SQLite's message and reported as false or as the default; the earlier value stays.
// A file that cannot be read as a store (not a database, damaged, a folder in its place) is moved
// aside at opening, with its journal companions, to "<file>.corrupt-YYYYMMDD-HHMMSS" (a number
// added when that is taken; the companions keep their suffixes after it, so the set still opens
// together), and an empty store starts in its place: otherwise nothing would be saved again.
// A store that could not be opened (a full or read-only folder, a lock) is opened again at a write
// once `reopen_after` has passed since the last try, so that the settings of a run are kept as soon
// as the folder takes them again.
// One thread only.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class PrefStore {
 public:
  explicit PrefStore(const std::filesystem::path& file,
                     std::chrono::milliseconds reopen_after = std::chrono::seconds(5));
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  bool is_open() const { return db_ != nullptr; }
  // Where an unreadable file found at opening was moved to; handed out once, so that whoever tells
  // the user does so once.
  std::optional<std::filesystem::path> take_moved_aside() {
    return std::exchange(moved_aside_, std::nullopt);
  }

  // Whether a write was refused or failed since the last call, so that whoever tells the user
  // does so when it happens.
  bool take_write_failed() { return std::exchange(write_failed_, false); }

  bool set_int(std::string_view key, std::int64_t value);
  bool set_string(std::string_view key, std::string_view value);
  std::int64_t get_int(std::string_view key, std::int64_t fallback = 0) const;
  std::string get_string(std::string_view key, std::string_view fallback = "") const;
  bool has_key(std::string_view key) const;
  // A missing key is no error.
  bool delete_key(std::string_view key);
  bool delete_all();

  // Makes every write until the scope ends one transaction, committed when the outermost scope
  // ends; nested scopes join it. The batch is all or nothing: once a write in it fails (or the
  // transaction cannot begin), its later writes are refused and the whole batch is rolled back.
  // Must not outlive its store.
  class Batch {
   public:
    explicit Batch(PrefStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // False once the batch will be rolled back.
    bool ok() const { return !store_.batch_failed_; }
    // Rolls the whole batch back when the outermost scope ends, and refuses its later writes.
    void cancel() { store_.batch_failed_ = true; }
    // Ends the scope now; whether its writes are (or, in a nested scope, may still be) kept. The
    // outermost scope reports the commit itself.
    bool commit();

   private:
    PrefStore& store_;
    bool ended_ = false;
  };

 private:
  struct Statements;
  class Lookup;

  enum class Opening { Opened, Unreadable, Failed };

  void open();
  Opening open_file();
  // Opens a store that is closed, at most once per `reopen_after_`.
  void reopen_if_due();
  int configure();
  int quick_check();
  std::optional<std::filesystem::path> move_aside() const;
  bool set_wal_mode();
  bool prepare_statements();
  void close();
  bool exec(const char* sql, std::string_view what);
  bool can_write() const;
  // Writes `key` with the statement of its kind; `bind_value` binds the value, parameter 2.
  bool put(std::string_view key, int kind, const std::function<void(sqlite3_stmt*)>& bind_value);
  bool run_write(sqlite3_stmt* statement, std::string_view what,
                 std::optional<std::string_view> key);
  void begin_batch();
  bool end_batch();
  void log_failure(std::string_view what) const;
  bool refused() {
    write_failed_ = true;
    return false;
  }

  std::string file_;
  std::chrono::milliseconds reopen_after_;
  std::chrono::steady_clock::time_point last_open_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  int batch_depth_ = 0;
  bool in_transaction_ = false;
  bool batch_failed_ = false;
  std::optional<std::filesystem::path> moved_aside_;
  bool write_failed_ = false;
};

}  // namespace platform
