// The PostgreSQL engine through libpq. Results come whole, in text form: the replies read at most a
// few hundred rows.
#include <libpq-fe.h>

#include <charconv>
#include <unordered_map>

#include "devserver/db.h"
#include "devserver/log.h"

namespace devserver {
namespace {

constexpr const char* kConnectTimeoutSeconds = "10";

// The first line of a libpq message (they end in a newline, some go on with a hint).
std::string first_line(const char* message) {
  std::string_view text = message ? message : "";
  return printable(text.substr(0, text.find('\n')), 200);
}

// ?1, ?2, ... outside quoted text and names become $1, $2, ...
std::string postgres_placeholders(std::string_view sql) {
  std::string out(sql);
  char quote = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '?' && i + 1 < out.size() && out[i + 1] >= '0' && out[i + 1] <= '9') {
      out[i] = '$';
    }
  }
  return out;
}

class PostgresConnection;

// Runs its statement at the first step.
class PostgresCursor : public Cursor {
 public:
  PostgresCursor(PostgresConnection& connection, std::string_view sql, std::vector<Param> params)
      : connection_(connection), sql_(sql), params_(std::move(params)) {}
  ~PostgresCursor() override { PQclear(result_); }

  bool next() override;
  bool failed() const override { return failed_; }
  bool unique_violation() const override { return unique_violation_; }
  int changes() const override {
    const char* count = result_ ? PQcmdTuples(result_) : "";
    int value = 0;
    std::from_chars(count, count + std::char_traits<char>::length(count), value);
    return value;
  }
  std::int64_t integer(int column) const override {
    if (!has_value(column)) return 0;
    const char* text = PQgetvalue(result_, row_, column);
    std::int64_t value = 0;
    std::from_chars(text, text + PQgetlength(result_, row_, column), value);
    return value;
  }
  std::string text(int column) const override {
    if (!has_value(column)) return "";
    return std::string(PQgetvalue(result_, row_, column), std::size_t(PQgetlength(result_, row_, column)));
  }
  bool is_null(int column) const override { return !has_value(column); }

 private:
  bool has_value(int column) const {
    return result_ && row_ >= 0 && row_ < PQntuples(result_) && column < PQnfields(result_) &&
           !PQgetisnull(result_, row_, column);
  }

  PostgresConnection& connection_;
  std::string sql_;
  std::vector<Param> params_;
  PGresult* result_ = nullptr;
  int row_ = -1;
  bool started_ = false;
  bool failed_ = false;
  bool unique_violation_ = false;
};

// Whether the server ended the session: it says so with a FATAL message before it closes.
bool ends_session(const PGresult* result) {
  const char* severity = result ? PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED) : nullptr;
  return severity && (std::string_view(severity) == "FATAL" || std::string_view(severity) == "PANIC");
}

class PostgresConnection : public Connection {
 public:
  explicit PostgresConnection(PGconn* handle) : handle_(handle) {
    PQsetNoticeReceiver(handle_, on_notice, this);
  }
  ~PostgresConnection() override { PQfinish(handle_); }

  Engine engine() const override { return Engine::Postgres; }

  bool exec_script(std::string_view sql) override {
    PGresult* result = PQexec(handle_, std::string(sql).c_str());
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok) {
      log("db: script failed (" + printable(sql, 60) + "): " + first_line(PQresultErrorMessage(result)));
    }
    PQclear(result);
    return ok;
  }

  bool has_table(std::string_view name) override {
    Query q(*this,
            "SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema() "
            "AND tablename = ?1",
            name);
    return q.next() && q.integer(0) > 0;
  }

  // An advisory lock of the dev server's own (74657) keyed by the schema too: apps with schemas of
  // their own in one database set up side by side.
  bool lock_setup() override {
    return Query(*this, "SELECT pg_advisory_lock(74657, hashtext(coalesce(current_schema(), '')))").run();
  }
  void unlock_setup() override {
    Query(*this, "SELECT pg_advisory_unlock(74657, hashtext(coalesce(current_schema(), '')))").run();
  }

  // Reads what the server sent while the connection idled: when the server went away, that is the
  // end of the connection, found here rather than by the next request's query.
  // A server shutting down sends each idle session a FATAL message before it closes it; that
  // message is read and parsed here (PQisBusy parses), as a notice, so the connection is not
  // leased again.
  bool reusable() override {
    if (broken() || PQtransactionStatus(handle_) != PQTRANS_IDLE || PQconsumeInput(handle_) != 1) return false;
    PQisBusy(handle_);
    return !broken();
  }
  // Whether the connection lost the database server (which went away or restarted).
  bool broken() const { return ended_ || PQstatus(handle_) != CONNECTION_OK; }
  void leased() override { sent_in_lease_ = 0; }

  // The statement's result, or null (logged) when it could not be prepared. A connection that broke
  // before the lease's first statement was sent is made again first: that statement had not reached
  // the database. So is one whose first statement, a read, met the server ending the session.
  PGresult* execute(const std::string& sql, const std::vector<Param>& params) {
    if (sent_in_lease_ == 0 && broken()) reconnect();
    PGresult* result = send(sql, params);
    const bool first = ++sent_in_lease_ == 1;
    if (first && broken() && ends_session(result) && sql.starts_with("SELECT")) {
      PQclear(result);
      reconnect();
      result = send(sql, params);
    }
    return result;
  }

 private:
  static void on_notice(void* self, const PGresult* message) {
    if (ends_session(message)) static_cast<PostgresConnection*>(self)->ended_ = true;
  }

  void reconnect() {
    PQreset(handle_);
    statements_.clear();
    ended_ = false;
  }

  PGresult* send(const std::string& sql, const std::vector<Param>& params) {
    const std::string* name = prepared(sql);
    if (!name) return nullptr;
    std::vector<std::string> numbers(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (params[i].kind == Param::Kind::Integer) {
        numbers[i] = std::to_string(params[i].integer);
        values[i] = numbers[i].c_str();
      } else if (params[i].kind == Param::Kind::Text) {
        values[i] = params[i].text.c_str();
      }
    }
    return PQexecPrepared(handle_, name->c_str(), int(params.size()), values.data(), nullptr, nullptr, 0);
  }

  std::unique_ptr<Cursor> start(std::string_view sql, std::vector<Param> params) override {
    return std::make_unique<PostgresCursor>(*this, sql, std::move(params));
  }
  std::string_view begin_statement() const override { return "BEGIN"; }

  // The name of the statement prepared on this connection for `sql`; the types of its parameters
  // are the server's to infer from where they stand.
  const std::string* prepared(const std::string& sql) {
    if (auto it = statements_.find(sql); it != statements_.end()) return &it->second;
    std::string name = "s" + std::to_string(statements_.size());
    PGresult* result = PQprepare(handle_, name.c_str(), postgres_placeholders(sql).c_str(), 0, nullptr);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    // A lost connection is the pool's to tell, once for all of them.
    if (!ok && !broken()) {
      log("db: cannot prepare (" + printable(sql, 60) + "): " + first_line(PQresultErrorMessage(result)));
    }
    PQclear(result);
    if (!ok) return nullptr;
    return &statements_.emplace(sql, std::move(name)).first->second;
  }

  PGconn* handle_;
  std::unordered_map<std::string, std::string> statements_;
  bool ended_ = false;  // the server said it ended the session
  int sent_in_lease_ = 0;
};

bool PostgresCursor::next() {
  if (!started_) {
    started_ = true;
    result_ = connection_.execute(sql_, params_);
    const ExecStatusType status = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
      failed_ = true;
      if (result_) {
        const char* state = PQresultErrorField(result_, PG_DIAG_SQLSTATE);
        unique_violation_ = state && std::string_view(state) == "23505";
        if (!connection_.broken()) {
          log("db: step failed (" + printable(sql_, 60) + "): " + first_line(PQresultErrorMessage(result_)));
        }
      }
    }
  }
  if (failed_ || row_ + 1 >= PQntuples(result_)) return false;
  ++row_;
  return true;
}

}  // namespace

std::unique_ptr<Connection> open_postgres(const std::string& uri, std::string& error) {
  // Later entries win, so settings in the URI override these defaults.
  const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
  const char* values[] = {kConnectTimeoutSeconds, "tolvek-devserver", uri.c_str(), nullptr};
  PGconn* handle = PQconnectdbParams(keys, values, 1);
  if (PQstatus(handle) != CONNECTION_OK) {
    // The URI may hold a password: only libpq's message, which never does, is logged.
    error = "cannot connect to PostgreSQL: " + first_line(PQerrorMessage(handle));
    PQfinish(handle);
    return nullptr;
  }
  return std::make_unique<PostgresConnection>(handle);
}

}  // namespace devserver
