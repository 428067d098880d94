#pragma once
// A dev server on an ephemeral loopback port with its database in a temp folder, and a client
// that posts forms exactly as the framework's request channel encodes them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/db.h"
#include "devserver/options.h"
#include "devserver/server.h"
#include "platform/base/json.h"
#include "platform/net/post_form.h"
#include "tests/support/temp_dir.h"

namespace devserver {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The databases of one test. The suite runs once on SQLite files in the test's folder and once on
// PostgreSQL: then TOLVEK_TEST_POSTGRES names the state file of the throwaway server
// (scripts/with-postgres.sh), and each database is a new one on it, dropped at the end.
class TestDatabases {
 public:
  explicit TestDatabases(std::filesystem::path dir) : dir_(std::move(dir)) {}
  ~TestDatabases();
  TestDatabases(const TestDatabases&) = delete;
  TestDatabases& operator=(const TestDatabases&) = delete;

  static Engine engine();
  // The URI of the throwaway PostgreSQL server's own database; "" when the tests run on SQLite.
  static std::string postgres_admin_uri();

  // The --db of a new, empty database called `name` within the test.
  std::string fresh(const std::string& name);
  // Loopback on an ephemeral port, 4 threads, on database `db`; with PostgreSQL the media folder
  // is given, as it must be.
  Options options_for(const std::string& db) const;

 private:
  std::filesystem::path dir_;
  std::vector<std::string> dropped_at_end_;
};

struct HttpReply {
  int status = 0;  // 0 when the transfer failed
  std::string body;
  std::string content_type;
};

class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Stops the server and starts a new one on the same database and media folder.
  void restart();


 public:
  // The seven common fields (with `common` replacing their test values), then `function`'s own
  // fields in order.
  static platform::PostForm form(const std::string& function, const Fields& fields = {},
                                 const Fields& common = {});

 protected:
  HttpReply send(const platform::PostForm& form, const httplib::Headers& headers = {});
  HttpReply send_raw(const std::string& body, const std::string& content_type,
                     const httplib::Headers& headers = {});
  HttpReply get(const std::string& path_or_url, const httplib::Headers& headers = {});
  // The reply parsed as JSON; a failed test and null when it is not 200 with JSON.
  platform::Json post(const std::string& function, const Fields& fields = {});
  // The same, from another server instance.
  HttpReply send_to(const DevServer& target, const platform::PostForm& form);
  platform::Json post_to(const DevServer& target, const std::string& function, const Fields& fields = {});

  // Registers an account; returns its login reply (the user record).
  platform::Json register_and_login(const std::string& user_name, const std::string& password,
                                    const Fields& extra = {});
  platform::Json login(const std::string& user_name, const std::string& password);

  // The settings of the server under test; a fixture may change them.
  virtual Options options() const;

  // The texts of the mails in the server's outbox, oldest first.
  std::vector<std::string> outbox_mails() const;

  testsupport::TempDir dir;
  TestDatabases databases{dir.path()};  // declared before `server`, which ends first
  std::string database = databases.fresh("server");
  std::unique_ptr<DevServer> server;
};

// Runs `count` calls of `request` at the same moment, each on a thread of its own, and returns
// their replies in call order.
std::vector<HttpReply> at_once(int count, const std::function<HttpReply(int index)>& request);

// The value of one "list_info" record of a user record, or nothing when the record is absent.
std::optional<std::string> profile_value(const platform::Json& record, const std::string& id_name);

}  // namespace devserver
