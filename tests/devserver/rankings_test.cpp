/*
 * Sends scores to a running development server through its form endpoint and checks the rankings
 * it returns: their order, one best score per user and score kind, separation by app, and who may
 * post. Most tests write with post_score and read back with ranking, so they cover the path from
 * form to JSON reply. The last test leaves the server out and drives the ranking cache directly,
 * where an entry is found only under the version it was stored with.
 */
#include <gtest/gtest.h>

#include "devserver/ranking_cache.h"
#include "devserver/seed.h"
#include "tests/devserver/devserver_fixture.h"

namespace devserver {
namespace {

using platform::Json;
using platform::member_text;

// Several tests post to "test.app" and count on finding it empty at first, so the fixture has to
// give each test fresh data.
class RankingsTest : public DevServerTest {
 protected:
  // Sends no type. Scores posted with type "0" are expected back, so a missing type has to mean
  // kind 0.
  Json ranking(const std::string& app_id) { return post("list_top_player", {{"id_app", app_id}}); }

  Json post_score(const std::string& app_id, const std::string& user_id, const std::string& password,
                  const std::string& scores, const std::string& type = "0") {
    return post("update_scores_player", {{"id_app", app_id}, {"scores", scores}, {"type", type},
                                         {"id_user", user_id}, {"lang_user", "en"},
                                         {"user_password", password}});
  }

  // A user without an entry gives nullopt, which stays distinct from an entry whose score text is
  // empty. The first match is enough because a user appears once per list.
  std::optional<std::string> score_of(const Json& list, const std::string& user_id) {
    for (const Json& entry : list) {
      if (member_text(entry, "user_id") == user_id) return member_text(entry, "scores");
    }
    return std::nullopt;
  }
};

TEST_F(RankingsTest, SeedRankingIsAListBestFirstWithEveryKey) {
  const Json list = ranking(seed_app_id());
  ASSERT_TRUE(list.is_array());
  ASSERT_GE(list.size(), 10u);
  // Scores are not negative, so -1 marks that there is no earlier entry to compare with.
  long previous = -1;
  for (const Json& entry : list) {
    for (const char* key : {"name", "scores", "user_id", "lang", "avatar"}) {
      ASSERT_TRUE(entry.contains(key)) << key;
      EXPECT_TRUE(entry[key].is_string()) << key;
    }
    const long score = std::stol(member_text(entry, "scores"));
    if (previous >= 0) {
      EXPECT_LE(score, previous);
    }
    previous = score;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: 0
    // means that the address begins with the public URL.
    EXPECT_EQ(member_text(entry, "avatar").rfind(server->public_url() + "/media/avatars/", 0), 0u);
  }
  // The prefix alone would not show that the avatar exists, so one is fetched.
  EXPECT_EQ(get(member_text(list[0], "avatar")).status, 200);
  EXPECT_EQ(ranking("some.other.app"), Json::array());
}

TEST_F(RankingsTest, BestScorePerUserAndTypeIsKept) {
  const std::string app = "test.app";
  const std::string id = member_text(register_and_login("ola", "secret-1"), "user_id");
  const std::string rival = member_text(register_and_login("pia", "secret-2"), "user_id");
  EXPECT_EQ(member_text(post_score(app, id, "secret-1", "5"), "error"), "0");
  post_score(app, id, "secret-1", "12");
  post_score(app, id, "secret-1", "7");          // lower: the 12 stays
  post_score(app, id, "secret-1", "99", "1");    // another score kind
  post_score(app, rival, "secret-2", "12");      // a tie goes to the earlier score
  const Json list = ranking(app);
  // Of the five posts, 5, 12 and 7 fold into one entry of 12, the 99 belongs to kind 1, and the
  // rival adds the second entry.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(member_text(list[0], "user_id"), id);
  EXPECT_EQ(member_text(list[0], "scores"), "12");
  EXPECT_EQ(member_text(list[1], "user_id"), rival);
  EXPECT_EQ(score_of(post("list_top_player", {{"id_app", app}, {"type", "1"}}), id), "99");
  EXPECT_EQ(score_of(ranking(seed_app_id()), id), std::nullopt);  // rankings are per app
}

TEST_F(RankingsTest, RankingShowsEachNewScoreAndProfileChange) {
  const std::string id = member_text(register_and_login("quinn", "secret-1"), "user_id");
  post_score("test.app", id, "secret-1", "3");
  // Reading between the two posts matters: it lets the server cache the list with the 3, so the 4
  // read later shows that an outdated list is not served.
  EXPECT_EQ(member_text(ranking("test.app")[0], "scores"), "3");
  EXPECT_EQ(member_text(ranking("test.app")[0], "name"), "quinn");  // the user name
  post_score("test.app", id, "secret-1", "4");
  EXPECT_EQ(member_text(ranking("test.app")[0], "scores"), "4");
  // No score changes here, so the new language shows up only if a profile change also renews the
  // ranking.
  post("update_account", {{"user_id", id}, {"user_lang", "de"}, {"user_password", "secret-1"}});
  const Json list = ranking("test.app");
  EXPECT_EQ(member_text(list[0], "name"), "quinn");
  EXPECT_EQ(member_text(list[0], "lang"), "de");
}

TEST_F(RankingsTest, ScoreNeedsTheUsersPasswordAndAWholeNumber) {
  const std::string id = member_text(register_and_login("rut", "secret-1"), "user_id");
  const std::string other = member_text(register_and_login("sam", "secret-2"), "user_id");
  // The password "secret-1" is right for the first user, so the row with the other user's id shows
  // that a password valid for one account does not open another.
  struct Case {
    const char* what;
    std::string user, password, scores, msg;
  } cases[] = {
      {"wrong password", id, "secret-2", "50", "msg_auth_failed"},
      {"no password", id, "", "50", "msg_auth_failed"},
      {"someone else's id", other, "secret-1", "50", "msg_auth_failed"},
      {"negative", id, "secret-1", "-1", "msg_score_invalid"},
      {"not a number", id, "secret-1", "5x", "msg_score_invalid"},
      {"empty", id, "secret-1", "", "msg_score_invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json reply = post_score("test.app", c.user, c.password, c.scores);
    EXPECT_EQ(member_text(reply, "error"), "1");
    EXPECT_EQ(member_text(reply, "msg"), c.msg);
  }
  // Had any of the six refused posts been stored, its user would be listed here.
  EXPECT_EQ(ranking("test.app"), Json::array());
}

TEST(RankingCache, ServesOnlyTheVersionItReadAndDropsTheOneUsedLongestAgo) {
  RankingCache cache;
  cache.store("first.app", 0, 7, "[1]");
  // Each lookup counts as a use. Without it "first.app" would be the entry unused for longest and
  // would be dropped once the cache is full.
  for (int i = 0; i < 1000; ++i) {
    cache.store("app" + std::to_string(i), 0, 1, "[]");
    ASSERT_TRUE(cache.find("first.app", 0, 7));  // used all along, so it stays
  }
  // 1001 different keys were stored, so the size stops at the capacity only if older entries were
  // dropped.
  EXPECT_EQ(cache.size(), RankingCache::kCapacity);
  EXPECT_TRUE(cache.find("app999", 0, 1));
  EXPECT_FALSE(cache.find("app0", 0, 1));
  // Another server changed the ranking: the version in the database moved on.
  EXPECT_FALSE(cache.find("first.app", 0, 8));
  EXPECT_FALSE(cache.find("first.app", 1, 7));  // another score kind
  cache.store("first.app", 0, 8, "[2]");
  EXPECT_EQ(cache.find("first.app", 0, 8), "[2]");
}

}  // namespace
}  // namespace devserver
