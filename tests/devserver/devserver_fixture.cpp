/*
 * Runs a development server for each test and talks to it over HTTP as a client does.
 * TestDatabases supplies the storage: an SQLite file in its own folder or, when
 * TOLVEK_TEST_POSTGRES is set, a new PostgreSQL database that is dropped at the end. A request
 * starts in form(), which adds the common fields, is encoded and goes through post_body to the
 * action address; post() then parses the reply, and the login helpers build on that. The server
 * must have been started by SetUp before any of these are called.
 */
#include "tests/devserver/devserver_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <barrier>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace devserver {
namespace {

// The search for the path starts behind the scheme, at index 7 for http, or its own slashes would
// be taken for the path. A bare path gives an empty base, and an address without a path gets "/".
std::pair<std::string, std::string> split_url(const std::string& url) {
  const auto scheme = url.find("://");
  const auto path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (path == std::string::npos) return {url, "/"};
  return {url.substr(0, path), url.substr(path)};
}

HttpReply from(const httplib::Result& result) {
  // A failed transfer holds no response to read, so it becomes a default reply.
  if (!result) return {};
  return {result->status, result->body, result->get_header_value("Content-Type")};
}

HttpReply post_body(const DevServer& target, const std::string& body, const std::string& content_type,
                    const httplib::Headers& headers) {
  // Each call has a client of its own, so threads sending at once share no connection.
  httplib::Client client(target.url());
  // A password hash takes seconds on a machine busy with the whole suite under the sanitizers.
  client.set_read_timeout(std::chrono::seconds(60));
  const auto [base, path] = split_url(target.action_url());
  return from(client.Post(path.c_str(), headers, body, content_type.c_str()));
}

// A database name of this process alone: test processes run side by side on one server.
std::string new_database_name(const std::string& name) {
  // Shared by the whole process and atomic, so equal names still give different databases, such as
  // t4242_1_main and t4242_2_main. The leading letter matters: the name goes unquoted into SQL,
  // where it may not start with a digit.
  static std::atomic<int> made{0};
  return "t" + std::to_string(::getpid()) + "_" + std::to_string(++made) + "_" + name;
}

// Runs SQL of the tests' own (no outside values) on the server's own database.
void on_admin_database(const std::string& sql) {
  auto admin = Database::open(TestDatabases::postgres_admin_uri());
  // ASSERT can only be used in a function returning void, which is why this one hands nothing
  // back.
  ASSERT_TRUE(admin) << "cannot reach the test PostgreSQL server";
  auto connection = admin->lease();
  ASSERT_TRUE(connection && connection->exec_script(sql)) << sql;
}

}  // namespace

// A variable that is set but empty counts as unset and selects SQLite.
Engine TestDatabases::engine() {
  const char* state = std::getenv("TOLVEK_TEST_POSTGRES");
  return state && *state ? Engine::Postgres : Engine::Sqlite;
}

std::string TestDatabases::postgres_admin_uri() {
  if (engine() != Engine::Postgres) return "";
  // The variable names a file: its first line is a folder, which is read only to get past it, and
  // its second the URI. If the file cannot be opened, the URI stays empty and the check below
  // reports it.
  std::ifstream in(std::getenv("TOLVEK_TEST_POSTGRES"));
  std::string folder, uri;
  std::getline(in, folder);
  std::getline(in, uri);
  EXPECT_FALSE(uri.empty()) << "TOLVEK_TEST_POSTGRES names no running server (scripts/with-postgres.sh up)";
  return uri;
}

TestDatabases::~TestDatabases() {
  // FORCE ends sessions still open on the database, which would otherwise block the drop. With
  // SQLite the list is empty.
  for (const std::string& name : dropped_at_end_) on_admin_database("DROP DATABASE " + name + " WITH (FORCE)");
}

std::string TestDatabases::fresh(const std::string& name) {
  if (engine() == Engine::Sqlite) return (dir_ / (name + ".sqlite")).string();
  const std::string database = new_database_name(name);
  on_admin_database("CREATE DATABASE " + database);
  dropped_at_end_.push_back(database);
  const std::string admin = postgres_admin_uri();
  // Keeps the admin URI up to its last slash and puts the new database name in place of the old.
  return admin.substr(0, admin.rfind('/') + 1) + database;
}

Options TestDatabases::options_for(const std::string& db) const {
  Options o;
  // Port 0 lets the system pick a free one, so tests can run side by side; the address has to be
  // asked from the server.
  o.port = 0;
  o.db = db;
  o.threads = 4;
  // A PostgreSQL URI is no place on disk, so the media folder is named after the database, inside
  // the test's own folder.
  if (engine_of(db) == Engine::Postgres) o.media_dir = dir_ / (db.substr(db.rfind('/') + 1) + "-media");
  return o;
}

Options DevServerTest::options() const { return databases.options_for(database); }

void DevServerTest::SetUp() {
  server = std::make_unique<DevServer>(options());
  ASSERT_TRUE(server->start());
}

void DevServerTest::restart() {
  // The old server must be gone before the new one is built on the same database; assigning
  // directly would have both alive for a moment. The port may change, so addresses taken earlier
  // may no longer work.
  server.reset();
  server = std::make_unique<DevServer>(options());
  ASSERT_TRUE(server->start());
}

platform::PostForm DevServerTest::form(const std::string& function, const Fields& fields,
                                       const Fields& common) {
  Fields all = {{"function", function}, {"lang", "en"},   {"lang_name", "English"},
                {"lang_sys", "English"}, {"id_device", "test-device-1"}, {"os", "window"},
                {"store", "tolvek_store"}};
  // common replaces the values of the fields listed above; a name that is not among them is
  // ignored.
  for (auto& [name, value] : all) {
    for (const auto& [override_name, override_value] : common) {
      if (override_name == name) value = override_value;
    }
  }
  platform::PostForm f;
  for (const auto& [name, value] : all) f.add_field(name, value);
  // These are appended, not merged: a name already among the common fields would be sent twice.
  for (const auto& [name, value] : fields) f.add_field(name, value);
  return f;
}

HttpReply DevServerTest::send(const platform::PostForm& f, const httplib::Headers& headers) {
  const platform::EncodedForm encoded = platform::encode_form(f);
  return send_raw(encoded.body, encoded.content_type, headers);
}

HttpReply DevServerTest::send_raw(const std::string& body, const std::string& content_type,
                                  const httplib::Headers& headers) {
  return post_body(*server, body, content_type, headers);
}

HttpReply DevServerTest::send_to(const DevServer& target, const platform::PostForm& f) {
  const platform::EncodedForm encoded = platform::encode_form(f);
  return post_body(target, encoded.body, encoded.content_type, {});
}

HttpReply DevServerTest::get(const std::string& path_or_url, const httplib::Headers& headers) {
  const auto [base, path] = split_url(path_or_url);
  // A full address is fetched from its own host, a bare path from this test's server.
  httplib::Client client(path_or_url.rfind("http", 0) == 0 ? base : server->url());
  return from(client.Get(path.c_str(), headers));
}

std::vector<std::string> DevServerTest::outbox_mails() const {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With the error code passed in, a folder that does not exist yet gives no entries instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(outbox_dir_of(options()), error)) {
    if (entry.path().extension() == ".eml") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting by path makes the result repeatable.
  std::sort(files.begin(), files.end());
  std::vector<std::string> mails;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    mails.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return mails;
}

std::vector<HttpReply> at_once(int count, const std::function<HttpReply(int index)>& request) {
  // Sized up front, so each thread writes a slot of its own and no lock is needed.
  std::vector<HttpReply> replies(static_cast<std::size_t>(count));
  std::barrier start(count);
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    threads.emplace_back([&, i] {
      // Holds each thread until all have started, so that the requests really overlap.
      start.arrive_and_wait();
      replies[std::size_t(i)] = request(i);
    });
  }
  for (std::thread& thread : threads) thread.join();
  return replies;
}

platform::Json DevServerTest::post(const std::string& function, const Fields& fields) {
  return post_to(*server, function, fields);
}

platform::Json DevServerTest::post_to(const DevServer& target, const std::string& function,
                                      const Fields& fields) {
  const HttpReply reply = send_to(target, form(function, fields));
  EXPECT_EQ(reply.status, 200) << function << ": " << reply.body;
  auto json = platform::parse_json(reply.body);
  EXPECT_TRUE(json.has_value()) << function << ": " << reply.body;
  // A reply that does not parse has failed the test above; an empty value lets the caller carry
  // on.
  return json.value_or(platform::Json());
}

platform::Json DevServerTest::login(const std::string& user_name, const std::string& password) {
  return post("login", {{"login_username", user_name}, {"login_password", password}});
}

platform::Json DevServerTest::register_and_login(const std::string& user_name,
                                                 const std::string& password, const Fields& extra) {
  Fields fields = {{"user_name", user_name}, {"password", password}, {"password_re", password}};
  fields.insert(fields.end(), extra.begin(), extra.end());
  const platform::Json registered = post("register", fields);
  EXPECT_EQ(platform::member_text(registered, "error"), "0") << registered.dump();
  // Returns the login reply, not the registration's, as it carries the user record and proves that
  // the account works.
  return login(user_name, password);
}

// Tells a missing field from a blank one: no value if the list or the field is absent, empty text
// if the field is there with nothing in it.
std::optional<std::string> profile_value(const platform::Json& record, const std::string& id_name) {
  const platform::Json* list = platform::member(record, "list_info");
  if (!list || !list->is_array()) return std::nullopt;
  for (const platform::Json& field : *list) {
    if (platform::member_text(field, "id_name") == id_name) return platform::member_text(field, "val");
  }
  return std::nullopt;
}

}  // namespace devserver
