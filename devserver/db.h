#pragma once
// Storage: SQLite (a file, the embedded default) or PostgreSQL (a server that several server
// instances share), behind one interface. A pool hands out connections, one per worker at a time;
// statements are prepared once per connection and values are always passed as bound parameters.
//
//   auto conn = db.lease();
//   Query q(*conn, "SELECT name FROM users WHERE id = ?1", user_id);
//   while (q.next()) use(q.text(0));
//
// Queries are written once, with SQLite's numbered placeholders ?1, ?2, ...; the PostgreSQL
// connection turns them into $1, $2, ... The SQL itself is what both engines accept.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

enum class Engine { Sqlite, Postgres };

// PostgreSQL for a "postgresql://" or "postgres://" URI, SQLite for anything else (a file path).
Engine engine_of(std::string_view locator);

// One bound value of a query.
struct Param {
  enum class Kind { Null, Integer, Text };
  Kind kind = Kind::Null;
  std::int64_t integer = 0;
  std::string text;
};

// One run of a statement on one engine; what Query reads through.
class Cursor {
 public:
  virtual ~Cursor() = default;
  virtual bool next() = 0;
  virtual bool failed() const = 0;
  virtual bool unique_violation() const = 0;
  virtual int changes() const = 0;
  virtual std::int64_t integer(int column) const = 0;
  virtual std::string text(int column) const = 0;
  virtual bool is_null(int column) const = 0;
};

class Connection {
 public:
  virtual ~Connection() = default;
  virtual Engine engine() const = 0;

  // Runs SQL text that holds no values from outside (schema, pragmas), possibly several
  // statements. False, with a log line, on error.
  virtual bool exec_script(std::string_view sql) = 0;
  // Whether the table exists (in the schema the connection works in).
  virtual bool has_table(std::string_view name) = 0;
  // Setting up a database (migrations, seeding) is done by one server at a time: servers that
  // start together on one new database wait here for the first. False (logged) on error.
  virtual bool lock_setup() = 0;
  virtual void unlock_setup() = 0;
  // Whether the connection can serve the next lease: it is not broken and not inside a
  // transaction. A connection that is not is dropped, and a new one made in its place.
  virtual bool reusable() = 0;
  // Told when the connection is leased: what it runs from now on is one caller's.
  virtual void leased() {}

 private:
  friend class Query;
  friend class Transaction;
  virtual std::unique_ptr<Cursor> start(std::string_view sql, std::vector<Param> params) = 0;
  virtual std::string_view begin_statement() const = 0;
};

// One run of a prepared statement. Parameters are bound in order (?1, ?2, ...): whole numbers,
// text, or nullptr for NULL; the statement is released when the query ends. Errors are logged once
// and make failed() true.
class Query {
 public:
  template <class... Args>
  Query(Connection& connection, std::string_view sql, const Args&... args)
      : cursor_(connection.start(sql, {param(args)...})) {}
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  bool next() { return cursor_->next(); }  // steps; true while a row is ready
  bool run();                                // steps to the end; true when the statement succeeded
  bool failed() const { return cursor_->failed(); }
  bool unique_violation() const { return cursor_->unique_violation(); }
  int changes() const { return cursor_->changes(); }

  std::int64_t integer(int column) const { return cursor_->integer(column); }
  std::string text(int column) const { return cursor_->text(column); }
  bool is_null(int column) const { return cursor_->is_null(column); }

 private:
  static Param param(std::int64_t value) { return {Param::Kind::Integer, value, {}}; }
  static Param param(std::string_view value) { return {Param::Kind::Text, 0, std::string(value)}; }
  static Param param(std::nullptr_t) { return {}; }

  std::unique_ptr<Cursor> cursor_;
};

// A transaction that writes (SQLite: BEGIN IMMEDIATE, so that it waits for other writers at its
// start rather than fail at its first write); rolled back when it ends without commit().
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

// Holds the set-up lock (Connection::lock_setup) for its life.
class SetupLock {
 public:
  explicit SetupLock(Connection& connection) : connection_(connection), held_(connection.lock_setup()) {}
  ~SetupLock() {
    if (held_) connection_.unlock_setup();
  }
  SetupLock(const SetupLock&) = delete;
  SetupLock& operator=(const SetupLock&) = delete;
  bool held() const { return held_; }

 private:
  Connection& connection_;
  bool held_;
};

class Database {
 public:
  // A SQLite file (created, with its folder, when missing) or a PostgreSQL URI; checks that a
  // first connection works. Nothing, with a log line, when it cannot.
  static std::unique_ptr<Database> open(const std::string& locator);

  Engine engine() const { return engine_; }

  struct Returner {
    Database* db;
    void operator()(Connection* connection) const;
  };
  using Lease = std::unique_ptr<Connection, Returner>;

  // A connection for the caller alone until the lease ends; null when none can be had, e.g. while
  // the database server is down. A broken connection is replaced at the next lease, so the server
  // reconnects by itself once the database is back. While it is away (a connection cannot be
  // made), connecting is tried again
  // after a pause that doubles from kFirstRetry up to kLastRetry, and the leases in between fail
  // at once; one log line tells that the database went away, one that it came back, with the
  // requests that failed meanwhile.
  Lease lease();

  static constexpr std::chrono::milliseconds kFirstRetry{25};
  static constexpr std::chrono::milliseconds kLastRetry{500};

 private:
  using Clock = std::chrono::steady_clock;
  // A new connection, or null with the reason in `error` (never a password).
  using Connect = std::function<std::unique_ptr<Connection>(std::string& error)>;
  Database(Engine engine, Connect connect) : engine_(engine), connect_(std::move(connect)) {}

  Lease connect();

  const Engine engine_;
  const Connect connect_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
  // Whether the database is away, since when, and what was tried meanwhile.
  bool away_ = false;
  bool connecting_ = false;
  Clock::time_point away_since_, next_try_;
  Clock::duration retry_after_{};
  std::uint64_t failed_requests_ = 0, tries_ = 0;
};

// The engines' connections, for Database::open: null, with the reason in `error`, when the
// database cannot be reached.
std::unique_ptr<Connection> open_sqlite(const std::string& path, std::string& error);
std::unique_ptr<Connection> open_postgres(const std::string& uri, std::string& error);

}  // namespace devserver
