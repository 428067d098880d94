#include <gtest/gtest.h>

#include <map>
#include <set>

#include "devserver/seed.h"
#include "tests/devserver/devserver_fixture.h"

namespace devserver {
namespace {

using platform::Json;
using platform::member_text;

class CatalogueTest : public DevServerTest {
 protected:
  void expect_png(const std::string& url) {
    const HttpReply reply = get(url);
    EXPECT_EQ(reply.status, 200) << url;
    EXPECT_EQ(reply.body.substr(0, 8), "\x89PNG\r\n\x1a\n") << url;
  }
  std::vector<std::string> names(const Json& list) {
    std::vector<std::string> out;
    for (const Json& entry : list) out.push_back(member_text(entry, "name"));
    return out;
  }
  // A request whose common field "lang" names `language`.
  Json post_in(const std::string& language, const std::string& function, const Fields& fields = {}) {
    const HttpReply reply = send_to(*server, form(function, fields, {{"lang", language}}));
    EXPECT_EQ(reply.status, 200) << reply.body;
    return platform::parse_json(reply.body).value_or(Json());
  }
};

TEST_F(CatalogueTest, ShareTargetsAreUrlTemplatesWithIcons) {
  const Json list = post("list_share");
  ASSERT_TRUE(list.is_array());
  ASSERT_GE(list.size(), 5u);
  for (const Json& target : list) {
    EXPECT_EQ(target.size(), 2u);
    // The placeholder has to arrive unfilled, for the client to put the shared address in.
    EXPECT_NE(member_text(target, "url").find("{url}"), std::string::npos) << target.dump();
    expect_png(member_text(target, "icon"));
  }
}

TEST_F(CatalogueTest, AppListFiltersByType) {
  const Json all = post("list_app_tolvek");
  const Json games = post("list_app_tolvek", {{"type", "mobile_game"}});
  const Json apps = post("list_app_tolvek", {{"type", "mobile_application"}});
  ASSERT_TRUE(all.is_array() && games.is_array() && apps.is_array());
  EXPECT_FALSE(games.empty());
  EXPECT_FALSE(apps.empty());
  // The sizes add up and, below, no name is in both lists: together the two types split the full
  // list with nothing lost or doubled.
  EXPECT_EQ(games.size() + apps.size(), all.size());
  std::set<std::string> game_names;
  for (const std::string& name : names(games)) game_names.insert(name);
  for (const std::string& name : names(apps)) EXPECT_FALSE(game_names.count(name)) << name;
  for (const Json& app : all) {
    for (const char* key : {"name", "url", "icon", "link_tolvek_app"}) EXPECT_TRUE(app[key].is_string()) << key;
    expect_png(member_text(app, "icon"));
  }
  // An unknown type gives an empty list, not an error, while an empty type counts as no filter.
  EXPECT_EQ(post("list_app_tolvek", {{"type", "mobile_watch"}}), Json::array());
  EXPECT_EQ(post("list_app_tolvek", {{"type", ""}}), all);
}

TEST_F(CatalogueTest, HouseAdsTakeTurns) {
  std::set<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    const Json ad = post("load_ads");
    for (const char* key : {"name", "tip", "url", "icon"}) EXPECT_FALSE(member_text(ad, key).empty()) << key;
    expect_png(member_text(ad, "icon"));
    seen.insert(member_text(ad, "name"));
  }
  // Three calls in a row must bring three different ads, whichever one the turn starts with.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CatalogueTest, MusicTracksAreMp3Files) {
  const Json list = post("list_music_game");
  ASSERT_TRUE(list.is_array());
  ASSERT_GE(list.size(), 3u);
  std::set<std::string> ids;
  for (const Json& track : list) {
    EXPECT_FALSE(member_text(track, "name").empty());
    ids.insert(member_text(track, "id"));
    const HttpReply mp3 = get(member_text(track, "link"));
    EXPECT_EQ(mp3.status, 200);
    EXPECT_EQ(mp3.content_type, "audio/mpeg");
    ASSERT_GT(mp3.body.size(), 40'000u);  // at 64 kbit/s, more than five seconds
    // An MPEG-1 Layer III frame header at the start: sync bits, then layer 3.
    EXPECT_EQ(static_cast<unsigned char>(mp3.body[0]), 0xFF);
    // The mask keeps the three remaining sync bits and the two layer bits, and drops version and
    // protection. For example 0xFB & 0xE6 = 0xE2, where the layer bits 01 stand for Layer III. A
    // file opening with a tag instead of a frame would fail.
    EXPECT_EQ(static_cast<unsigned char>(mp3.body[1]) & 0xE6, 0xE2);
  }
  EXPECT_EQ(ids.size(), list.size());
}

TEST_F(CatalogueTest, SearchMatchesNamesAndDescriptionsLiterally) {
  const Json found = post("search", {{"search", "PUZZLE"}});
  EXPECT_EQ(names(found), std::vector<std::string>{"Puzzle Harbour"});
  EXPECT_EQ(found[0].size(), 5u);
  EXPECT_EQ(names(post("search", {{"search", "comets"}})), std::vector<std::string>{"Star Hopper"});
  for (const char* wildcard : {"%", "_", "\\"}) {
    EXPECT_EQ(post("search", {{"search", wildcard}}), Json::array()) << wildcard;
  }
  EXPECT_EQ(post("search", {{"search", ""}}), Json::array());
}

// The catalogue's texts come in the request's language; a language the seed does not translate, or
// a text it leaves out, reads in English. The addresses are the same in every language.
TEST_F(CatalogueTest, TextsComeInTheRequestsLanguageElseInEnglish) {
  const Json english = post_in("en", "list_app_tolvek");
  ASSERT_TRUE(english.is_array());
  EXPECT_EQ(member_text(english[1], "name"), "Puzzle Harbour");
  EXPECT_EQ(post_in("xx", "list_app_tolvek"), english);
  EXPECT_EQ(post_in("", "list_app_tolvek"), english);
  for (const char* language : {"vi", "fr", "es", "de"}) {
    SCOPED_TRACE(language);
    const Json apps = post_in(language, "list_app_tolvek");
    ASSERT_EQ(apps.size(), english.size());
    for (std::size_t i = 0; i < apps.size(); ++i) {
      EXPECT_NE(member_text(apps[i], "name"), member_text(english[i], "name"));
      for (const char* key : {"url", "icon", "link_tolvek_app", "app_id"}) EXPECT_EQ(apps[i][key], english[i][key]) << key;
    }
    const Json games = post_in(language, "list_app_tolvek", {{"type", "mobile_game"}});
    ASSERT_FALSE(games.empty());
    EXPECT_EQ(games[0], apps[0]);
  }
  EXPECT_EQ(names(post_in("de", "list_app_tolvek", {{"type", "mobile_application"}}))[0], "Skizzennotizen");

  // Search finds an app by its text in the request's language and by its English one.
  EXPECT_EQ(names(post_in("de", "search", {{"search", "kometen"}})), std::vector<std::string>{"Sternenhüpfer"});
  EXPECT_EQ(names(post_in("de", "search", {{"search", "comets"}})), std::vector<std::string>{"Sternenhüpfer"});
  EXPECT_EQ(post_in("en", "search", {{"search", "kometen"}}), Json::array());

  // The house ads take their turns in every language alike: each ad, by its address, in both.
  std::map<std::string, Json> english_ads, french_ads;
  for (int i = 0; i < 3; ++i) {
    const Json ad = post_in("en", "load_ads");
    english_ads[member_text(ad, "url")] = ad;
  }
  for (int i = 0; i < 3; ++i) {
    const Json ad = post_in("fr", "load_ads");
    french_ads[member_text(ad, "url")] = ad;
  }
  ASSERT_EQ(english_ads.size(), 3u);
  ASSERT_EQ(french_ads.size(), 3u);
  for (const auto& [url, ad] : english_ads) {
    ASSERT_TRUE(french_ads.contains(url)) << url;
    const Json& french = french_ads[url];
    EXPECT_NE(member_text(french, "tip"), member_text(ad, "tip"));
    EXPECT_FALSE(member_text(french, "name").empty());
    EXPECT_EQ(french["icon"], ad["icon"]);
  }
  EXPECT_EQ(member_text(french_ads["https://store.tolvek.example/apps/star-hopper?from=house_ad"], "tip"),
            "Une aventure spatiale tout en douceur pour toute la famille.");

  const Json tracks = post_in("vi", "list_music_game");
  const Json english_tracks = post_in("xx", "list_music_game");
  ASSERT_EQ(tracks.size(), english_tracks.size());
  EXPECT_EQ(member_text(english_tracks[0], "name"), "Morning Garden");
  EXPECT_EQ(member_text(tracks[0], "name"), "Khu Vườn Buổi Sáng");
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    EXPECT_NE(tracks[i]["name"], english_tracks[i]["name"]) << i;
    EXPECT_EQ(tracks[i]["id"], english_tracks[i]["id"]);
    EXPECT_EQ(tracks[i]["link"], english_tracks[i]["link"]);
  }
}

// Each app names its own id, so that the app that asks can leave itself out.
TEST_F(CatalogueTest, EveryAppNamesItsOwnId) {
  std::set<std::string> ids;
  for (const Json& app : post("list_app_tolvek")) ids.insert(member_text(app, "app_id"));
  EXPECT_EQ(ids.size(), post("list_app_tolvek").size());
  EXPECT_TRUE(ids.contains(seed_app_id()));
  EXPECT_FALSE(ids.contains(""));
}

// A database seeded by an earlier server, whose catalogue lacks the ids and the translations and
// holds an app the seed no longer has, takes the seed's catalogue at the next start.
TEST_F(CatalogueTest, ADatabaseSeededBeforeTakesTheSeedsCatalogueAgain) {
  // What a list says apart from the icons' addresses, whose port changes with the server.
  const auto texts_and_ids = [&] {
    std::vector<std::string> out;
    for (const Json& app : post_in("vi", "list_app_tolvek")) {
      out.push_back(member_text(app, "name") + "|" + member_text(app, "app_id") + "|" + member_text(app, "url"));
    }
    return out;
  };
  const auto seeded = texts_and_ids();
  {
    auto database = Database::open(options().db);
    ASSERT_TRUE(database);
    auto connection = database->lease();
    ASSERT_TRUE(connection);
    for (const char* sql : {"UPDATE apps SET app_id = ''", "DELETE FROM catalogue_texts",
                            "INSERT INTO apps (position, name, type, tip, url, link_tolvek_app, icon) "
                            "VALUES (99, 'Gone', 'mobile_game', '', 'https://gone.example', '', '')"}) {
      ASSERT_TRUE(Query(*connection, sql).run()) << sql;
    }
  }
  EXPECT_NE(texts_and_ids(), seeded);
  restart();
  EXPECT_EQ(texts_and_ids(), seeded);
}

}  // namespace
}  // namespace devserver
