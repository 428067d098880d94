/*
 * Checks the picture packs from three sides: through the list and download actions, against the
 * folders on disk, and with packs built in memory. The fixture tests take the list first, then
 * download by the keys it gives and hold each reply against its list entry and the repository's
 * SVG files. The later tests skip the server and call read_picture_packs on a PackFiles, a small
 * valid pack in which one file is replaced or more are added. There a rejected pack shows up as an
 * empty result together with a log line, so both are checked.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "devserver/picture_packs.h"
#include "tests/devserver/devserver_fixture.h"
#include "tests/support/log_capture.h"

namespace devserver {
namespace {

namespace fs = std::filesystem;
using platform::Json;
using platform::member_text;

// The titles of a downloaded picture must be in exactly these languages: the comparison is of
// whole sets, so an extra language fails as a missing one does.
const std::set<std::string> kLanguages = {"en", "de", "fr", "es", "vi"};

// Read in binary so that the text compares byte for byte with what the server sends. A file that
// cannot be opened reads as "".
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PicturePackTest : public DevServerTest {
 protected:
  // A body that is not JSON becomes a null value here, which the is_array check of the list test
  // then catches.
  Json list_in(const std::string& language) {
    const HttpReply reply = send(form("list_picture_pack", {}, {{"lang", language}}));
    EXPECT_EQ(reply.status, 200);
    return platform::parse_json(reply.body).value_or(Json());
  }
  // Hands back the raw reply, because the body is either a pack or an error object and the tests
  // look at both.
  HttpReply download(const Fields& fields) { return send(form("download_picture_pack", fields)); }

  // Lets the tests look a pack up by key, whatever its place in the list. A missing key makes at()
  // throw, which fails the test.
  static std::map<std::string, std::string> names_by_key(const Json& list) {
    std::map<std::string, std::string> names;
    for (const Json& pack : list) names[member_text(pack, "key")] = member_text(pack, "name");
    return names;
  }
};

TEST_F(PicturePackTest, ListGivesEveryPackInTheRequestsLanguageAndEnglishOtherwise) {
  const Json english = list_in("en");
  ASSERT_TRUE(english.is_array());
  ASSERT_GE(english.size(), 2u);
  for (const Json& pack : english) {
    SCOPED_TRACE(pack.dump());
    std::vector<std::string> keys;
    for (const auto& [key, value] : pack.items()) keys.push_back(key);
    // Comparing vectors checks the order of the members as well as their names: sorted by name,
    // "count" would come first. A member added to the list entry has to be added here too.
    EXPECT_EQ(keys, (std::vector<std::string>{"key", "name", "tip", "icon", "count", "size", "version"}));
    EXPECT_GE(pack["count"].get<int>(), 8);
    EXPECT_FALSE(member_text(pack, "tip").empty());
    const HttpReply icon = get(member_text(pack, "icon"));
    EXPECT_EQ(icon.status, 200);
    // The eight bytes every PNG file starts with, so an error text sent with status 200 does not
    // pass as an icon.
    EXPECT_EQ(icon.body.substr(0, 8), "\x89PNG\r\n\x1a\n");
  }
  EXPECT_EQ(names_by_key(english).at("farm"), "Farm animals");
  EXPECT_EQ(names_by_key(list_in("de")).at("farm"), "Bauernhoftiere");
  EXPECT_EQ(names_by_key(list_in("fr")).at("sea"), "Sous la mer");
  const Json german = list_in("de");
  // Compares the entries at the same place in both lists, so the order of the packs must not
  // depend on the language.
  EXPECT_NE(member_text(german[0], "tip"), member_text(english[0], "tip"));
  // A language the server has no pack texts in, or none at all, reads English.
  EXPECT_EQ(list_in("xx"), english);
  EXPECT_EQ(list_in(""), english);
}

TEST_F(PicturePackTest, DownloadGivesThePackAsItsListEntryDescribesIt) {
  for (const Json& entry : list_in("vi")) {
    const std::string key = member_text(entry, "key");
    SCOPED_TRACE(key);
    const HttpReply reply = download({{"key", key}});
    // An unknown key is answered with status 200 too, so it is the checks of the body below that
    // tell a pack from an error.
    ASSERT_EQ(reply.status, 200);
    // The size in the list is the length of the whole download reply, JSON included, not the sum
    // of the SVG files.
    EXPECT_EQ(reply.body.size(), entry["size"].get<std::size_t>());
    EXPECT_LE(reply.body.size(), kMaxPackBytes);
    const Json pack = platform::parse_json(reply.body).value_or(Json());
    EXPECT_EQ(member_text(pack, "key"), key);
    EXPECT_EQ(pack["version"], entry["version"]);
    // The download carries the name as an object with one text per language, while the list entry
    // holds only the text picked for the request; hence the list is read in "vi" and compared with
    // that member.
    EXPECT_EQ(member_text(pack["name"], "vi"), member_text(entry, "name"));
    ASSERT_TRUE(pack["pictures"].is_array());
    EXPECT_EQ(pack["pictures"].size(), entry["count"].get<std::size_t>());
    int paint = 0;
    for (const Json& picture : pack["pictures"]) {
      const std::string file = member_text(picture, "file");
      SCOPED_TRACE(file);
      std::set<std::string> languages;
      for (const auto& [language, title] : picture["titles"].items()) {
        languages.insert(language);
        EXPECT_FALSE(title.get<std::string>().empty());
      }
      EXPECT_EQ(languages, kLanguages);
      EXPECT_EQ(picture["title"], picture["titles"]["en"]);
      // The SVG is the repository's file, and holds as many regions as the entry says.
      const std::string svg = member_text(picture, "svg");
      EXPECT_EQ(svg, read_file(fs::path(TOLVEK_SOURCE_DIR) / "assets/packs" / key / file));
      // Counts ids of r and digits only: id="r12" is a region, id="region" is not. The space in
      // front keeps out attributes that merely end in id, such as data-id. The iterators refer to
      // both the expression and the text, so each needs a named variable.
      const std::regex region_id(R"re( id="r\d+")re");
      const auto regions = std::distance(std::sregex_iterator(svg.begin(), svg.end(), region_id),
                                         std::sregex_iterator());
      EXPECT_EQ(regions, picture["regions"].get<long>());
      const std::string kind = member_text(picture, "kind");
      EXPECT_TRUE(kind == "pour" || kind == "paint");
      paint += kind == "paint";
    }
    // The division drops the remainder: of 8 or 9 pictures, half is 4, so at most 3 may be of kind
    // "paint".
    EXPECT_LT(paint, int(pack["pictures"].size()) / 2) << "mostly pour pictures";
  }
}

TEST_F(PicturePackTest, UnknownOrMissingKeyIsAClearError) {
  // The key is matched exactly: "FARM" and "../farm" are not found although "farm" exists. An
  // empty key and an absent one share another message, that of an invalid field.
  const struct {
    Fields fields;
    const char* message;
  } cases[] = {
      {{{"key", "castles"}}, "msg_pack_not_found"},
      {{{"key", "../farm"}}, "msg_pack_not_found"},
      {{{"key", "FARM"}}, "msg_pack_not_found"},
      {{{"key", ""}}, "msg_field_invalid"},
      {{}, "msg_field_invalid"},
  };
  for (const auto& c : cases) {
    // The case without fields has no first element to name, so it is told apart before the index
    // is used.
    SCOPED_TRACE(c.fields.empty() ? "no key" : c.fields[0].second);
    const HttpReply reply = download(c.fields);
    EXPECT_EQ(reply.status, 200);
    const Json answer = platform::parse_json(reply.body).value_or(Json());
    // The failure is told in the body, with "error" as the text "1" and "msg" as a message key;
    // "msg_en" must carry a text as well.
    EXPECT_EQ(member_text(answer, "error"), "1");
    EXPECT_EQ(member_text(answer, "msg"), c.message);
    EXPECT_FALSE(member_text(answer, "msg_en").empty());
  }
}

// Every pack folder of the repository is offered: one that fails its checks is left out with only
// a log line, which this catches.
TEST(PicturePacks, EveryFolderOfTheRepositoryIsOffered) {
  std::set<std::string> folders, offered;
  for (const auto& entry : fs::directory_iterator(fs::path(TOLVEK_SOURCE_DIR) / "assets/packs")) {
    // A folder without a pack.json does not count as a pack, so it is not expected among the
    // offered ones.
    if (fs::exists(entry.path() / "pack.json")) folders.insert(entry.path().filename().string());
  }
  for (const PicturePack& pack : picture_packs()) offered.insert(pack.key);
  EXPECT_EQ(offered, folders);
  // Two empty sets would be equal as well; this makes sure that packs were found at all.
  EXPECT_GE(offered.size(), 2u);
}

// ---- the checks a pack passes before it is offered, on packs written by the tests -------------

constexpr std::string_view kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1000 1000"/>)";

// The files of one pack in memory, named by folder and file as read_picture_packs expects them.
// Tests change a copy and pass on what seed_files returns.
struct PackFiles {
  std::vector<std::pair<std::string, std::string>> files;  // name, content

  // A pack "tiny" of one paint picture that passes every check.
  PackFiles() {
    files = {{"tiny/pack.json", R"({"key": "tiny", "version": 1, "name": {"en": "Tiny"},
                                     "tip": {"en": "One picture."}, "icon": {"kind": "badge", "letter": "T"}})"},
             {"tiny/catalogue.json", R"([{"file": "a.svg", "title": "A", "kind": "paint", "regions": 0,
                                          "titles": {"en": "A"}}])"},
             {"tiny/a.svg", std::string(kSvg)}};
  }
  // Replaces the content of a file that is already there. An unknown name changes nothing, so a
  // new file has to be appended to `files` directly.
  void set(const std::string& name, std::string content) {
    for (auto& [file, text] : files) {
      if (file == name) text = std::move(content);
    }
  }
  std::vector<SeedFile> seed_files() const {
    std::vector<SeedFile> out;
    for (const auto& [name, content] : files) out.push_back({name, content});
    return out;
  }
};

TEST(PicturePacks, APackBeyondItsChecksIsLeftOutWithALogLine) {
  // The unchanged pack must be accepted first; otherwise the rejections below would prove nothing
  // about the replaced file.
  ASSERT_EQ(read_picture_packs(PackFiles().seed_files()).size(), 1u);
  const std::string many_pictures = [] {
    std::string entries;
    // The `<=` gives one entry more than kMaxPackPictures, the smallest number past the limit. All
    // of them name the same SVG.
    for (std::size_t i = 0; i <= kMaxPackPictures; ++i) {
      entries += std::string(i ? "," : "") +
                 R"({"file": "a.svg", "title": "A", "kind": "paint", "regions": 0, "titles": {"en": "A"}})";
    }
    return "[" + entries + "]";
  }();
  const struct {
    const char* what;
    std::string file, content;
  } cases[] = {
      {"key unlike its folder", "tiny/pack.json",
       R"({"key": "other", "version": 1, "name": {"en": "T"}, "tip": {"en": "T"}, "icon": {}})"},
      {"no English name", "tiny/pack.json",
       R"({"key": "tiny", "version": 1, "name": {"de": "T"}, "tip": {"en": "T"}, "icon": {}})"},
      {"no version", "tiny/pack.json", R"({"key": "tiny", "name": {"en": "T"}, "tip": {"en": "T"}, "icon": {}})"},
      {"no icon", "tiny/pack.json", R"({"key": "tiny", "version": 1, "name": {"en": "T"}, "tip": {"en": "T"}})"},
      {"not JSON", "tiny/catalogue.json", "[{"},
      {"no pictures", "tiny/catalogue.json", "[]"},
      {"too many pictures", "tiny/catalogue.json", many_pictures},
      {"a path for a file", "tiny/catalogue.json",
       R"([{"file": "../a.svg", "title": "A", "kind": "paint", "regions": 0, "titles": {"en": "A"}}])"},
      {"an unknown kind", "tiny/catalogue.json",
       R"([{"file": "a.svg", "title": "A", "kind": "spray", "regions": 0, "titles": {"en": "A"}}])"},
      {"a missing SVG", "tiny/catalogue.json",
       R"([{"file": "b.svg", "title": "B", "kind": "paint", "regions": 0, "titles": {"en": "B"}}])"},
      {"an SVG past the limit", "tiny/a.svg", std::string(kMaxPackSvgBytes + 1, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from the valid pack again, so that no case carries over the replacement of the one
    // before.
    PackFiles files;
    files.set(c.file, c.content);
    // Has to exist before the read, as the line is logged during it.
    testsupport::LogCapture log;
    EXPECT_TRUE(read_picture_packs(files.seed_files()).empty());
    EXPECT_TRUE(log.has("picture packs: tiny is left out"));
  }
}

// A pack whose whole reply would pass the limit is left out although each SVG is within its own.
TEST(PicturePacks, APackPastTheWholeLimitIsLeftOut) {
  PackFiles files;
  std::string entries;
  // One more than the whole limit divided by the limit of one SVG, so the files together pass it
  // whatever the remainder: with limits of 10 and 3, 10 / 3 + 1 = 4 files hold 12.
  const std::size_t pictures = kMaxPackBytes / kMaxPackSvgBytes + 1;
  for (std::size_t i = 0; i < pictures; ++i) {
    const std::string name = "p" + std::to_string(i) + ".svg";
    entries += std::string(i ? "," : "") + R"({"file": ")" + name +
               R"(", "title": "P", "kind": "paint", "regions": 0, "titles": {"en": "P"}})";
    // Exactly at the limit for one SVG, so that check lets it through and only the sum is too
    // large.
    files.files.push_back({"tiny/" + name, std::string(kMaxPackSvgBytes, ' ')});
  }
  files.set("tiny/catalogue.json", "[" + entries + "]");
  testsupport::LogCapture log;
  EXPECT_TRUE(read_picture_packs(files.seed_files()).empty());
  // The reason is part of the expected text, which shows that it was the whole size, and no other
  // check, that left the pack out.
  EXPECT_TRUE(log.has("picture packs: tiny is left out: it is larger than the limit"));
}

}  // namespace
}  // namespace devserver
