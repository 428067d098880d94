/*
 * Reads the lists the server offers without a login: share targets, apps, house ads, music tracks
 * and search results. The tests check the shape of the entries and then fetch the icons and tracks
 * they link to, so a reply naming a file that cannot be served fails too. Nothing is added here,
 * so the names expected in the search test must be in the data the server starts with.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/devserver/devserver_fixture.h"

namespace devserver {
namespace {

using platform::Json;
using platform::member_text;

class CatalogueTest : public DevServerTest {
 protected:
  // Checks the eight-byte PNG signature and not the content type. A shorter body just compares
  // unequal, as substr takes what there is.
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
  EXPECT_EQ(found[0].size(), 4u);
  // The word is not in the name, so this hit has to come from the description.
  EXPECT_EQ(names(post("search", {{"search", "comets"}})), std::vector<std::string>{"Star Hopper"});
  // The LIKE wildcards and the usual escape character: passed on unescaped, a wildcard would match
  // every entry.
  for (const char* wildcard : {"%", "_", "\\"}) {
    EXPECT_EQ(post("search", {{"search", wildcard}}), Json::array()) << wildcard;
  }
  EXPECT_EQ(post("search", {{"search", ""}}), Json::array());
}

}  // namespace
}  // namespace devserver
