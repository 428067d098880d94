// Several server instances on one database: whatever one is told, the other answers at once.
#include <gtest/gtest.h>

#include "devserver/migrations.h"
#include "devserver/rankings.h"
#include "devserver/seed.h"
#include <set>
#include <thread>

#include "platform/image/png_codec.h"
#include "tests/devserver/devserver_fixture.h"

namespace devserver {
namespace {

using platform::Json;
using platform::member_text;

// Runs a second DevServer beside the fixture's own server, built from the same options() and so on
// the same database. The tests change something through one instance and read it through the other
// with no wait between, so an answer kept too long by either one fails the test.
class InstancesTest : public DevServerTest {
 protected:
  // The base SetUp comes first because the tests expect its server to be running before the second
  // one joins. A failed ASSERT here is fatal in SetUp, so GoogleTest skips the test body and no
  // test goes on with only one instance.
  void SetUp() override {
    DevServerTest::SetUp();
    other = std::make_unique<DevServer>(options());
    ASSERT_TRUE(other->start());
  }
  void TearDown() override { other.reset(); }

  // Posts under the same id_app that ranking_through() asks for, so a score sent here belongs in
  // the list read there. The account must exist already, and its password goes with the post.
  Json score_through(const DevServer& target, const std::string& user_id, const std::string& password,
                     const std::string& scores) {
    return post_to(target, "update_scores_player",
                   {{"id_app", "shared.app"}, {"scores", scores}, {"type", "0"}, {"id_user", user_id},
                    {"lang_user", "en"}, {"user_password", password}});
  }
  Json ranking_through(const DevServer& target) {
    return post_to(target, "list_top_player", {{"id_app", "shared.app"}});
  }

  std::unique_ptr<DevServer> other;
};

TEST_F(InstancesTest, ReadsGiveTheSameAnswersThroughEither) {
  const std::string id = member_text(register_and_login("ines", "secret-1"), "user_id");
  // Each row is a function name and its form fields. The user is registered first because
  // get_user_by_id needs a real id. None of these rows is meant to change data, so the second
  // instance should answer from the same state as the first.
  const std::pair<std::string, Fields> reads[] = {
      {"list_country", {}},
      {"download_lang", {{"key", "fr"}}},
      {"list_top_player", {{"id_app", seed_app_id()}}},
      {"get_user_by_id", {{"user_id", id}}},
      {"list_app_tolvek", {{"type", ""}}},
      {"list_share", {}},
      {"list_music_game", {}},
      {"search", {{"search", "colour"}}},
  };
  for (const auto& [function, fields] : reads) {
    SCOPED_TRACE(function);
    // Addresses in replies name the instance that answers: compare them without it.
    std::string mine = post(function, fields).dump(), theirs = post_to(*other, function, fields).dump();
    // The pairs hold pointers, so the replacements change mine and theirs themselves and not
    // copies.
    for (auto [text, url] : {std::pair{&mine, server->public_url()}, {&theirs, other->public_url()}}) {
      for (auto at = text->find(url); at != std::string::npos; at = text->find(url, at)) {
        text->replace(at, url.size(), "URL");
      }
    }
    EXPECT_EQ(mine, theirs);
  }
}

TEST_F(InstancesTest, AScorePostedThroughOneIsInTheRankingOfTheOtherAtOnce) {
  const std::string id = member_text(register_and_login("jon", "secret-1"), "user_id");
  // Both instances have read (and keep) the ranking before each change.
  for (const char* scores : {"10", "25", "40"}) {
    SCOPED_TRACE(scores);
    // These two results are dropped on purpose: the calls only make both instances load the
    // ranking before the score changes. Without them the second instance might read the list for
    // the first time afterwards and pass without having to renew anything.
    ranking_through(*server);
    ranking_through(*other);
    EXPECT_EQ(member_text(score_through(*server, id, "secret-1", scores), "error"), "0");
    const Json list = ranking_through(*other);
    // One player posts 10, 25 and 40 in turn, and the list must still have one entry, now with the
    // newest value. A second row would mean that scores pile up per post.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(member_text(list[0], "scores"), scores);
  }
  // A profile change through the other shows in this one's ranking.
  post_to(*other, "update_account",
          {{"user_id", id}, {"user_lang", "fr"}, {"user_password", "secret-1"}});
  // The score posts sent lang_user "en", so "fr" here has to come from the profile change made
  // through the other instance.
  const Json list = ranking_through(*server);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(member_text(list[0], "lang"), "fr");
}

TEST_F(InstancesTest, AccountsAvatarsAndRecoveryAreShared) {
  const Json registered = post_to(*other, "register",
                                  {{"user_name", "kim"}, {"password", "secret-1"},
                                   {"password_re", "secret-1"}, {"email", "kim@example.org"}});
  ASSERT_EQ(member_text(registered, "error"), "0");
  const std::string id = member_text(login("kim", "secret-1"), "user_id");
  ASSERT_FALSE(id.empty());
  // An avatar uploaded through one is served by the other from the shared media folder.
  platform::Image image(32, 32);
  image.fill({0, 0, 32, 32}, {1, 2, 3, 255});
  platform::PostForm update =
      form("update_account", {{"user_id", id}, {"user_lang", "en"}});
  update.add_bytes("avatar", platform::encode_png(image), "avatar.png", "image/png");
  update.add_field("user_password", "secret-1");
  const auto record = platform::parse_json(send(update).body);
  ASSERT_TRUE(record);
  const std::string avatar = member_text(*record, "avatar");
  // rfind with start 0 can match only at the beginning, so this tests that the avatar address
  // starts with the public URL of the instance that took the upload.
  ASSERT_EQ(avatar.rfind(server->public_url(), 0), 0u) << avatar;
  EXPECT_EQ(get(other->url() + avatar.substr(server->public_url().size())).status, 200);
  // The recovery limit counts the requests of both, and a temporary password mailed by one logs
  // in through the other.
  for (int i = 0; i < 3; ++i) {
    // The requests alternate: server, other, server. The fourth, below, goes to the other
    // instance, which has itself handled only one so far, so its refusal shows that the count is
    // shared and not kept per instance.
    EXPECT_EQ(member_text(post_to(i % 2 ? *other : *server, "get_password", {{"inp_info", "kim"}}), "error"), "0");
  }
  EXPECT_EQ(member_text(post_to(*other, "get_password", {{"inp_info", "kim"}}), "msg"), "msg_reset_limited");
  const auto mails = outbox_mails();
  // Three mails for four requests: the refused one must not send any.
  ASSERT_EQ(mails.size(), 3u);
  const std::string& mail = mails.back();
  const auto at = mail.find("Temporary password: ") + std::string("Temporary password: ").size();
  // The label is 20 characters long. In a text "Temporary password: abc123\r\n" the password
  // starts at 20 and the line break is at 26, so 6 characters are taken. Stopping at either \r or
  // \n copes with both kinds of line ending.
  const std::string temporary = mail.substr(at, mail.find_first_of("\r\n", at) - at);
  EXPECT_EQ(member_text(post_to(*other, "login", {{"login_username", "kim"}, {"login_password", temporary}}),
                        "error"),
            "0");
}

TEST_F(InstancesTest, HouseAdsTakeTurnsAcrossInstances) {
  std::vector<std::string> names;
  for (int i = 0; i < 6; ++i) names.push_back(member_text(post_to(i % 2 ? *other : *server, "load_ads"), "name"));
  // Three ads: each shown twice, in the same order both times round.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
  // Comparing the halves catches a turn counter kept per instance. With ads A, B and C that would
  // give A A B B C C, which also has three distinct names but whose halves, A A B and B C C,
  // differ. A shared counter gives A B C A B C.
  EXPECT_EQ(std::vector(names.begin(), names.begin() + 3), std::vector(names.begin() + 3, names.end()));
}

TEST(InstancesStart, TwoStartingTogetherOnANewDatabaseSetItUpOnce) {
  testsupport::TempDir dir;
  TestDatabases databases(dir.path());
  const std::string db = databases.fresh("new");
  // Declared after databases and dir, so the servers are destroyed first, while the database and
  // folder they use still exist.
  std::unique_ptr<DevServer> servers[2];
  bool started[2] = {false, false};
  // Each thread writes only its own elements of servers and started, so no lock is needed. The
  // main thread reads them after both joins.
  std::thread first([&] { servers[0] = std::make_unique<DevServer>(databases.options_for(db)); started[0] = servers[0]->start(); });
  std::thread second([&] { servers[1] = std::make_unique<DevServer>(databases.options_for(db)); started[1] = servers[1]->start(); });
  first.join();
  second.join();
  EXPECT_TRUE(started[0]);
  EXPECT_TRUE(started[1]);
  auto database = Database::open(db);
  ASSERT_TRUE(database);
  auto connection = database->lease();
  ASSERT_TRUE(connection);
  EXPECT_EQ(schema_version(*connection), migrations().back().version);
  // Seeding done by both instances would show here as a second demo user, even when the schema
  // version above is right.
  Query demo(*connection, "SELECT count(*) FROM users WHERE user_name = ?1", std::string(kDemoUserName));
  ASSERT_TRUE(demo.next());
  EXPECT_EQ(demo.integer(0), 1);
}

// The ranking of an app among many players is read from the index, in its order: no table scan and
// no sort.
class RankingPlanTest : public DevServerTest {
 protected:
  // The large number of players matters to the plan: a planner may well prefer a full scan on a
  // tiny table even when a fitting index exists.
  Options options() const override {
    Options o = DevServerTest::options();
    o.seed_players = 20'000;
    return o;
  }
};

TEST_F(RankingPlanTest, TheRankingIndexServesTheTopPlayersOfAnApp) {
  auto db = Database::open(database);
  ASSERT_TRUE(db);
  auto connection = db->lease();
  ASSERT_TRUE(connection);
  const bool sqlite = connection->engine() == Engine::Sqlite;
  // Explains the very query text the server uses, kRankingQuery, so the test follows it when it
  // changes. The two engines differ in the prefix and in where the plan text is: SQLite puts it in
  // the fourth column, number 3, and PostgreSQL in its only one.
  Query plan(*connection, std::string(sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + std::string(kRankingQuery),
             seed_app_id(), std::int64_t(0));
  std::string text;
  while (plan.next()) text += plan.text(sqlite ? 3 : 0) + "\n";
  ASSERT_FALSE(plan.failed());
  EXPECT_NE(text.find("scores_ranking"), std::string::npos) << text;
  // The list mixes wording from both engines: the first two come from SQLite plans, the last two
  // from PostgreSQL. Looking for all four is harmless, as an engine does not print the other's
  // terms.
  for (const char* bad : {"SCAN s", "TEMP B-TREE", "Seq Scan on scores", "Sort"}) {
    EXPECT_EQ(text.find(bad), std::string::npos) << bad << " in\n" << text;
  }
  // And the reply is the top of the 20,000 generated players and the samples.
  const Json list = post("list_top_player", {{"id_app", seed_app_id()}});
  ASSERT_EQ(list.size(), 100u);
  Query best(*connection, "SELECT max(score) FROM scores WHERE app_id = ?1 AND type = 0", seed_app_id());
  ASSERT_TRUE(best.next());
  EXPECT_EQ(member_text(list[0], "scores"), std::to_string(best.integer(0)));
}

}  // namespace
}  // namespace devserver
