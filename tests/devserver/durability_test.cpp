// What survives a crash: a server process killed outright loses no score it answered as saved, and
// a database server that restarts under load makes requests fail with the server's JSON error
// until it is back, and then succeed again, without a restart of the dev server.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include "devserver/seed.h"
#include "tests/devserver/devserver_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/server_process.h"

namespace devserver {
namespace {

using platform::Json;
using platform::member_text;

// The real tolvek-devserver program, started on `options` and killed with SIGKILL at the end.
class ServerProcess : public testsupport::ServerProcess {
 public:
  // Takes only the database and the media folder from `options`; the port and the thread count are
  // fixed here. Port 0 lets the system choose a free port, so the address must be read from url().
  // An empty media folder is replaced by the one derived from the options.
  ServerProcess(const Options& options, const std::filesystem::path& log)
      : testsupport::ServerProcess({TOLVEK_DEVSERVER_BIN, "--port", "0", "--db", options.db, "--media-dir",
                                    options.media_dir.empty() ? media_dir_of(options).string()
                                                              : options.media_dir.string(),
                                    "--threads", "4", "--quiet"},
                                   log) {}
};

// A failed transfer gives an empty reply with status 0 instead of reading a result that isn't
// there. Posts cut off by the kill end this way and so never count as saved.
HttpReply post_form(httplib::Client& client, const platform::PostForm& form) {
  const platform::EncodedForm encoded = platform::encode_form(form);
  const auto result = client.Post("/tolvek/action", encoded.body, encoded.content_type.c_str());
  if (!result) return {};
  return {result->status, result->body, result->get_header_value("Content-Type")};
}

// Eight clients post scores until the server is killed under them. The test then opens the
// database itself and looks for a row for each post that was answered as saved.
TEST(Durability, AServerKilledDuringScorePostsLosesNoneItAnsweredAsSaved) {
  testsupport::TempDir dir;
  TestDatabases databases(dir.path());
  const Options options = databases.options_for(databases.fresh("killed"));
  // Declared after `databases`, so it is destroyed first and the process is gone before its
  // database is cleaned up.
  ServerProcess process(options, dir / "server.log");
  ASSERT_FALSE(process.url().empty()) << "the server did not start; see its log";

  httplib::Client first(process.url());
  first.set_read_timeout(std::chrono::seconds(60));
  const auto record = platform::parse_json(
      post_form(first, DevServerTest::form("login", {{"login_username", kDemoUserName},
                                                     {"login_password", kDemoPassword}}))
          .body);
  ASSERT_TRUE(record);
  // The score posts name the player by this id, and the query at the end finds the rows by it.
  const std::string user_id = member_text(*record, "user_id");

  // 1,000 posts, each of its own score kind so that each is a row of its own; the server is killed
  // once 100 have been answered, while others are on their way.
  constexpr int kPosts = 1000, kKillAfter = 100, kClients = 8;
  // `next` hands each post number to exactly one thread, so no score is posted twice and each
  // element of `saved` has a single writer.
  std::atomic<int> next{0}, answered{0};
  // Elements of char and not bool: std::vector<bool> packs its elements into shared bits, which
  // threads can't write side by side without a race.
  std::vector<char> saved(kPosts, 0);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&] {
      httplib::Client client(process.url());
      client.set_read_timeout(std::chrono::seconds(60));
      // Threads don't stop at the kill. Their remaining posts fail and the numbers run out, which
      // ends the loop.
      for (int i = next++; i < kPosts; i = next++) {
        const HttpReply reply = post_form(
            client, DevServerTest::form("update_scores_player",
                                        {{"id_app", "durability.app"}, {"scores", std::to_string(i + 1)},
                                         {"type", std::to_string(i)}, {"id_user", user_id},
                                         {"lang_user", "en"}, {"user_password", kDemoPassword}}));
        const auto json = platform::parse_json(reply.body);
        if (reply.status == 200 && json && member_text(*json, "error") == "0") {
          saved[std::size_t(i)] = 1;
          // The increment is atomic, so just one thread sees the value 100 and the kill happens
          // once. Replies already on their way may still raise the count beyond it.
          if (++answered == kKillAfter) process.kill();
        }
      }
    });
  }
  for (std::thread& client : clients) client.join();
  ASSERT_GE(answered.load(), kKillAfter);
  // Had all 1,000 been answered, the kill would have interrupted nothing and the check below would
  // prove little.
  ASSERT_LT(answered.load(), kPosts) << "the server was not killed during the posts";

  // Opened only after the clients are joined and the server is dead, so it shows what survived and
  // not what a running server still holds.
  auto db = Database::open(options.db);
  ASSERT_TRUE(db);
  auto connection = db->lease();
  ASSERT_TRUE(connection);
  Query stored(*connection, "SELECT type, score FROM scores WHERE app_id = ?1 AND user_id = ?2",
               std::string("durability.app"), std::int64_t(std::stoll(user_id)));
  std::set<std::int64_t> kinds;
  while (stored.next()) {
    // Post i sent kind i with score i + 1, so kind 41 must hold 42. This catches a row that
    // survived with the wrong contents.
    EXPECT_EQ(stored.integer(1), stored.integer(0) + 1);
    kinds.insert(stored.integer(0));
  }
  // next() also ends the loop when the query fails, which would otherwise look like missing rows.
  ASSERT_FALSE(stored.failed());
  for (int i = 0; i < kPosts; ++i) {
    // The check runs one way only. A row whose post was never answered is allowed, since the kill
    // can fall between storing the score and sending the reply.
    if (saved[std::size_t(i)]) EXPECT_TRUE(kinds.count(i)) << "post " << i << " was answered as saved";
  }
}

// A PostgreSQL server of this test alone, which it stops and starts again.
class OwnPostgres {
 public:
  // If the script fails, the URI stays empty, and the tests check for that before they use it.
  explicit OwnPostgres(const std::filesystem::path& dir) : state_(dir / "postgres.state") {
    if (run("up")) {
      std::ifstream in(state_);
      // The URI is on the second line of the state file; the first line is read and then
      // overwritten.
      std::getline(in, uri_);
      std::getline(in, uri_);
    }
  }
  ~OwnPostgres() { run("down"); }
  const std::string& uri() const { return uri_; }
  bool run(const std::string& what) const {
    // The single quotes keep a path with spaces together as one argument of the shell.
    const std::string command = std::string("bash '") + TOLVEK_SOURCE_DIR + "/scripts/with-postgres.sh' " +
                                what + " '" + state_.string() + "'";
    return std::system(command.c_str()) == 0;
  }

 private:
  std::filesystem::path state_;
  std::string uri_;
};

enum class Outcome { Answered, JsonError, Other };

// Answered means status 200 with JSON and does not look at the JSON's own "error", so a login has
// to be checked for that separately. A failed transfer has status 0 and an empty body and falls
// under Other.
Outcome outcome_of(const HttpReply& reply) {
  const auto json = platform::parse_json(reply.body);
  if (reply.status == 200 && json) return Outcome::Answered;
  if (reply.status == 500 && json && member_text(*json, "error") == "1" &&
      member_text(*json, "msg") == "msg_server_error") {
    return Outcome::JsonError;
  }
  return Outcome::Other;
}

// The lines of the log that start with `prefix`.
int lines_starting(const testsupport::LogCapture& log, std::string_view prefix) {
  return int(std::count_if(log.lines().begin(), log.lines().end(),
                           [&](const std::string& line) { return line.starts_with(prefix); }));
}

// Four threads keep asking while the database is stopped and resumed, and a separate client checks
// each stage from the main thread. The load's counters show at the end that no request got
// anything but an answer or the JSON error.
TEST(Durability, ADatabaseRestartUnderLoadGivesJsonErrorsUntilItIsBack) {
  if (TestDatabases::engine() != Engine::Postgres) GTEST_SKIP() << "a PostgreSQL server restarts here";
  testsupport::LogCapture log;
  testsupport::TempDir dir;
  OwnPostgres postgres(dir.path());
  ASSERT_FALSE(postgres.uri().empty());
  TestDatabases databases(dir.path());
  DevServer server(databases.options_for(postgres.uri()));
  ASSERT_TRUE(server.start());
  // Goes through the three functions in turn by i % 3, so six calls in a row ask each of them
  // twice. All get the same two fields.
  auto ask = [&](httplib::Client& client, int i) {
    const char* functions[] = {"list_top_player", "list_country", "download_lang"};
    return post_form(client, DevServerTest::form(functions[i % 3], {{"id_app", seed_app_id()}, {"key", "de"}}));
  };

  std::atomic<bool> done{false};
  std::atomic<int> answered{0}, json_errors{0}, others{0};
  std::vector<std::thread> load;
  for (int t = 0; t < 4; ++t) {
    load.emplace_back([&] {
      httplib::Client client(server.url());
      client.set_read_timeout(std::chrono::seconds(60));
      // The upper bound ends the thread even if `done` were never set.
      for (int i = 0; !done && i < 1'000'000; ++i) {
        switch (outcome_of(ask(client, i))) {
          case Outcome::Answered: ++answered; break;
          case Outcome::JsonError: ++json_errors; break;
          case Outcome::Other: ++others; break;
        }
      }
    });
  }
  httplib::Client client(server.url());
  client.set_read_timeout(std::chrono::seconds(60));
  // Waits up to 5 seconds for 200 answers, so that the database is stopped under a load that is
  // really running.
  for (int i = 0; i < 500 && answered < 200; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(answered.load(), 200);

  // A login while the database is away is the server's error too, not a wrong password.
  const platform::PostForm login =
      DevServerTest::form("login", {{"login_username", kDemoUserName}, {"login_password", kDemoPassword}});
  ASSERT_TRUE(postgres.run("stop"));
  // The stop has completed by now, so not one of these may be answered; each must be the JSON
  // error and not a broken connection.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(outcome_of(ask(client, i)), Outcome::JsonError) << i;
  EXPECT_EQ(outcome_of(post_form(client, login)), Outcome::JsonError);
  ASSERT_TRUE(postgres.run("resume"));
  // Connecting is tried again after a pause of at most Database::kLastRetry.
  const auto back = std::chrono::steady_clock::now();
  // Errors are still accepted here for up to 5 seconds. The first answer ends the wait, and from
  // then on the checks below accept no error at all.
  while (outcome_of(ask(client, 0)) != Outcome::Answered &&
         std::chrono::steady_clock::now() - back < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (int i = 0; i < 6; ++i) EXPECT_EQ(outcome_of(ask(client, i)), Outcome::Answered) << i;
  // outcome_of() would count a refused login as answered, so the "error" field is read here to
  // show that the password is accepted again.
  EXPECT_EQ(member_text(*platform::parse_json(post_form(client, login).body), "error"), "0");
  // The load's threads have to recover by themselves too: 200 more answers than now, within about
  // 5 seconds.
  const int answered_after = answered;
  for (int i = 0; i < 500 && answered < answered_after + 200; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Must come before the joins, as the threads run until they see it.
  done = true;
  for (std::thread& thread : load) thread.join();
  EXPECT_GE(answered.load(), answered_after + 200) << "the load did not recover";
  // Shows that the load itself met the outage, and not only the main thread's client.
  EXPECT_GT(json_errors.load(), 0);
  EXPECT_EQ(others.load(), 0);
  server.stop();
  // One line when it went, one when it came back; none for each failed request.
  EXPECT_EQ(lines_starting(log, "db: the database went away"), 1);
  EXPECT_EQ(lines_starting(log, "db: the database is back"), 1);
  // Bounds all "db:" lines together: the two above plus one for each migration applied at the
  // start. With 5 migrations, 7 lines pass and an eighth fails.
  EXPECT_LE(lines_starting(log, "db:"), 2 + lines_starting(log, "db: applied migration"));
}

// Every connection of the pool outlives the database server's restart unused; none of them fails
// a request afterwards.
TEST(Durability, AnIdleServerAnswersEveryRequestAfterTheDatabaseRestarted) {
  if (TestDatabases::engine() != Engine::Postgres) GTEST_SKIP() << "a PostgreSQL server restarts here";
  testsupport::TempDir dir;
  OwnPostgres postgres(dir.path());
  ASSERT_FALSE(postgres.uri().empty());
  TestDatabases databases(dir.path());
  DevServer server(databases.options_for(postgres.uri()));
  ASSERT_TRUE(server.start());
  // A new client for each call, so no HTTP connection is carried over from before the restart.
  const auto ask = [&] {
    httplib::Client client(server.url());
    client.set_read_timeout(std::chrono::seconds(60));
    return outcome_of(post_form(client, DevServerTest::form("list_top_player", {{"id_app", seed_app_id()}})));
  };
  const auto all_answered = [&] {
    int answered = 0;
    // at_once() passes on HttpReply values only, so the outcome travels in the status: 200 for
    // answered, 0 for anything else.
    for (const HttpReply& reply : at_once(8, [&](int) {
           HttpReply outcome;
           outcome.status = ask() == Outcome::Answered ? 200 : 0;
           return outcome;
         })) {
      answered += reply.status == 200;
    }
    return answered;
  };
  ASSERT_EQ(all_answered(), 8);  // the pool holds several connections now
  // Nothing is asked between stop and resume, so no request gets the chance to notice that the
  // pool's connections have died.
  ASSERT_TRUE(postgres.run("stop"));
  ASSERT_TRUE(postgres.run("resume"));
  // Unlike the test under load, this allows no waiting and no failed first try: all eight
  // simultaneous requests must succeed at once.
  EXPECT_EQ(all_answered(), 8);
  // Eight more, one after another, in case a dead connection was left in the pool by the round
  // before.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ask(), Outcome::Answered) << i;
}

}  // namespace
}  // namespace devserver
