#pragma once
// SQLite access: a pool of connections (one per worker at a time, WAL mode so that readers run side
// by side), statements prepared once per connection, and values always passed as bound parameters.
//
//   auto conn = db.lease();
//   Query q(*conn, "SELECT name FROM users WHERE id = ?1", user_id);
//   while (q.next()) use(q.text(0));
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace devserver {

struct Blob {
  std::span<const std::uint8_t> bytes;
};

class Connection {
 public:
  static std::unique_ptr<Connection> open(const std::filesystem::path& path);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs SQL text that holds no values from outside (schema, pragmas). False, with a log line, on
  // error.
  bool exec_script(std::string_view sql);
  std::int64_t last_insert_id() const;

 private:
  friend class Query;
  explicit Connection(sqlite3* handle) : handle_(handle) {}
  sqlite3_stmt* acquire(std::string_view sql);
  void release(std::string_view sql, sqlite3_stmt* statement);

  sqlite3* handle_;
  struct Cached {
    sqlite3_stmt* statement = nullptr;
    bool in_use = false;
  };
  std::unordered_map<std::string, Cached> cache_;
};

// One run of a prepared statement. Parameters are bound in order (?1, ?2, ...); the statement is
// reset when the query ends. Errors are logged once and make failed() true.
class Query {
 public:
  template <class... Args>
  Query(Connection& connection, std::string_view sql, const Args&... args)
      : Query(connection, sql, Unbound{}) {
    int index = 1;
    (bind(index++, args), ...);
  }
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  bool next();  // steps; true while a row is ready
  bool run();   // steps to the end; true when the statement succeeded
  bool failed() const { return failed_; }
  bool unique_violation() const { return unique_violation_; }
  int changes() const;

  std::int64_t integer(int column) const;
  std::string text(int column) const;
  bool is_null(int column) const;

 private:
  struct Unbound {};
  Query(Connection& connection, std::string_view sql, Unbound);
  void bind(int index, std::int64_t value);
  void bind(int index, std::string_view value);
  void bind(int index, Blob value);
  void bind(int index, std::nullptr_t);
  void fail(const char* what);

  Connection& connection_;
  std::string sql_;
  sqlite3_stmt* statement_;
  bool failed_ = false;
  bool unique_violation_ = false;
  bool done_ = false;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back when it ends without commit().
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool active() const { return active_; }
  bool commit();

 private:
  Connection& connection_;
  bool active_ = false;
};

class Database {
 public:
  // Opens (creating) the file and checks that a first connection works; nothing, with a log line,
  // when it cannot.
  static std::unique_ptr<Database> open(const std::filesystem::path& path);

  struct Returner {
    Database* db;
    void operator()(Connection* connection) const;
  };
  using Lease = std::unique_ptr<Connection, Returner>;

  // A connection for the caller alone until the lease ends; null (logged) if none can be opened.
  Lease lease();

 private:
  explicit Database(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace devserver
