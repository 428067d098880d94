/*
 * Checks how a downloaded picture pack is accepted, kept on disk and read back. The helpers build
 * a valid pack as JSON and turn it into bytes, which check_pack answers with either a Pack or an
 * error string. Tests of refusal spoil such a pack in one way at a time, while tests of storage
 * pass an accepted Pack to store_pack and look at what list_installed_packs then finds. The
 * server's list of packs is parsed and stored separately, as text. Tests that touch the disk use a
 * temporary folder of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/packs/pack_format.h"
#include "game/packs/pack_store.h"
#include "platform/base/json.h"
#include "tests/support/temp_dir.h"

namespace colouring::packs {
namespace {

namespace fs = std::filesystem;
using platform::Json;

// Two rectangles split the 100 by 100 view at y = 50, so the drawing has exactly the 2 regions
// that picture() declares. Changing the number of regions here means changing it there too.
constexpr std::string_view kTwoRegions = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <g id="regions" fill="#fff"><rect id="r1" width="100" height="50"/><rect id="r2" y="50" width="100" height="50"/></g>
  <g id="lines"><path d="M0 50H100" stroke="#000" stroke-width="4"/></g></svg>)svg";

Json picture(const std::string& file) {
  return {{"file", file},       {"title", "Box"}, {"titles", {{"en", "Box"}, {"de", "Kiste"}}},
          {"kind", "pour"},     {"regions", 2},   {"svg", std::string(kTwoRegions)}};
}

// Files are numbered from 0, so good_pack(2) holds box-0.svg and box-1.svg. The names must differ,
// since a repeated file name is itself a reason for refusal.
Json good_pack(int pictures = 2) {
  Json list = Json::array();
  for (int i = 0; i < pictures; ++i) list.push_back(picture("box-" + std::to_string(i) + ".svg"));
  return {{"key", "boxes"}, {"version", 1}, {"name", {{"en", "Boxes"}, {"de", "Kisten"}}}, {"pictures", list}};
}

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }
std::vector<std::uint8_t> bytes_of(const Json& json) { return bytes_of(platform::to_json_text(json)); }

TEST(PicturePack, AWellFormedPackIsReadWhole) {
  auto checked = check_pack(bytes_of(good_pack()), "boxes");
  // The error text is only fetched when the assertion fails, which is when the variant does hold a
  // string.
  ASSERT_TRUE(std::holds_alternative<Pack>(checked)) << std::get<std::string>(checked);
  const Pack& pack = std::get<Pack>(checked);
  EXPECT_EQ(pack.version, 1);
  EXPECT_EQ(text_in(pack.name, "de"), "Kisten");
  EXPECT_EQ(text_in(pack.name, "vi"), "Boxes") << "a language the pack lacks reads English";
  ASSERT_EQ(pack.pictures.size(), 2u);
  EXPECT_EQ(pack.pictures[1].entry.file, "box-1.svg");
  EXPECT_EQ(pack.pictures[1].entry.regions, 2);
}

TEST(PicturePack, ABrokenOrHostilePackIsRefusedWhole) {
  const std::string svg_with_script =
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><script>alert(1)</script>)"
      R"(<g id="regions"><rect id="r1" width="9" height="9"/><rect id="r2" width="9" height="9"/></g></svg>)";
  const std::string svg_with_link =
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 100 100">)"
      R"(<image xlink:href="file:///etc/passwd"/><g id="regions"><rect id="r1"/><rect id="r2"/></g></svg>)";
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
  };
  // Each entry makes a single change to a valid pack, so a refusal points to that change. The
  // cases that replace a file name or an SVG leave the rest of the pack as it was. Two lambdas
  // hold references to the strings above, so the table must not outlive them.
  const Case cases[] = {
      {"another pack's key", [](Json& p) { p["key"] = "other"; }},
      {"no version", [](Json& p) { p.erase("version"); }},
      {"a name without English", [](Json& p) { p["name"] = {{"de", "Kisten"}}; }},
      {"no pictures", [](Json& p) { p["pictures"] = Json::array(); }},
      {"pictures as no list", [](Json& p) { p["pictures"] = "many"; }},
      {"over 64 pictures", [](Json& p) { p = good_pack(65); }},
      {"a file name with a folder", [](Json& p) { p["pictures"][0]["file"] = "../box.svg"; }},
      {"a file name of another kind", [](Json& p) { p["pictures"][0]["file"] = "box.png"; }},
      {"a file twice", [](Json& p) { p["pictures"][1]["file"] = "box-0.svg"; }},
      {"no titles", [](Json& p) { p["pictures"][0].erase("titles"); }},
      {"an unknown kind", [](Json& p) { p["pictures"][0]["kind"] = "glue"; }},
      {"more regions than drawn", [](Json& p) { p["pictures"][0]["regions"] = 3; }},
      {"an SVG that is not one", [](Json& p) { p["pictures"][0]["svg"] = "<svg"; }},
      {"an SVG with a script", [&](Json& p) { p["pictures"][0]["svg"] = svg_with_script; }},
      {"an SVG reaching a file", [&](Json& p) { p["pictures"][0]["svg"] = svg_with_link; }},
      {"an SVG over 512 KiB",
       [](Json& p) {
         // The comment's spaces alone fill the limit, so the drawing in front of them pushes the
         // SVG past it.
         p["pictures"][0]["svg"] = std::string(kTwoRegions) + "<!--" + std::string(kMaxPackSvgBytes, ' ') + "-->";
       }},
      {"the server's error", [](Json& p) { p = {{"error", "1"}, {"msg", "msg_pack_not_found"}}; }},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so no earlier spoiling carries over.
    Json pack = good_pack();
    c.spoil(pack);
    EXPECT_TRUE(std::holds_alternative<std::string>(check_pack(bytes_of(pack), "boxes"))) << c.what;
  }
  // Declared as std::string, so the text overload of bytes_of is chosen and the bytes go in raw,
  // not quoted as a JSON string.
  for (const std::string text : {"", "not json", "[1,2]", "{\"key\":\"boxes\""}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(check_pack(bytes_of(text), "boxes"))) << text;
  }
  // Over the whole reply's limit, however well formed it is.
  Json big = good_pack();
  big["padding"] = std::string(kMaxPackBytes, 'x');
  EXPECT_TRUE(std::holds_alternative<std::string>(check_pack(bytes_of(big), "boxes")));
}

TEST(PicturePack, TheListKeepsOnlyUsablePacks) {
  // Unusable entries are dropped one by one without losing the list: here a key with a space, a
  // count of 65 and an entry lacking most fields go, and farm stays. A reply that is an object
  // gives no list at all.
  const auto list = parse_pack_list(
      R"([{"key":"farm","name":"Farm","tip":"Cows","icon":"http://x/i.png","count":8,"size":100,"version":1},
          {"key":"BAD KEY","name":"x","tip":"x","icon":"","count":8,"size":100,"version":1},
          {"key":"big","name":"x","tip":"x","icon":"","count":65,"size":100,"version":1},
          {"key":"sea","name":"Sea"}])");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ(list->front().key, "farm");
  EXPECT_EQ(list->front().count, 8);
  EXPECT_FALSE(parse_pack_list(R"({"error":"1"})"));
}

TEST(PicturePack, AKeptPackIsListedAgainReplacedByANewerOneAndRemoved) {
  testsupport::TempDir dir;
  EXPECT_TRUE(list_installed_packs(dir.path()).empty());
  auto first = std::get<Pack>(check_pack(bytes_of(good_pack(2)), "boxes"));
  ASSERT_TRUE(store_pack(dir.path(), first));
  // A write a crash cut short is cleared away, and an unusable folder is skipped.
  fs::create_directories(dir.path() / kPacksFolder / ".partial-boxes");
  fs::create_directories(dir.path() / kPacksFolder / "broken");
  // Listing also does the clearing: the partial folder was made after store_pack ran, and is gone
  // once this call returns.
  auto listed = list_installed_packs(dir.path());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].key, "boxes");
  EXPECT_EQ(listed[0].pictures.size(), 2u);
  EXPECT_EQ(packs::text_in(listed[0].pictures[0].titles, "de"), "Kiste");
  EXPECT_TRUE(fs::is_regular_file(listed[0].folder / "box-0.svg"));
  EXPECT_FALSE(fs::exists(dir.path() / kPacksFolder / ".partial-boxes"));

  Json newer = good_pack(3);
  newer["version"] = 2;
  // The key is the same, so version 2 with its three pictures takes the place of version 1 instead
  // of being listed beside it.
  ASSERT_TRUE(store_pack(dir.path(), std::get<Pack>(check_pack(bytes_of(newer), "boxes"))));
  listed = list_installed_packs(dir.path());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].version, 2);
  EXPECT_EQ(listed[0].pictures.size(), 3u);

  // A kept SVG changed on disk into a hostile one: the pack is not used.
  {
    // The temporary stream closes at the end of this statement, so the new content is on disk
    // before the next listing.
    std::ofstream(listed[0].folder / "box-2.svg") << "<svg><script/></svg>";
  }
  EXPECT_TRUE(list_installed_packs(dir.path()).empty());

  // The entry comes from the listing made before the file was changed, so a pack that is no longer
  // listed can still be removed.
  ASSERT_TRUE(remove_pack(listed[0]));
  EXPECT_FALSE(fs::exists(listed[0].folder));
}

TEST(PicturePack, TheLastListIsKeptForWhenTheServerIsAway) {
  testsupport::TempDir dir;
  // With nothing stored yet, the result is an empty list, not an error.
  EXPECT_TRUE(read_stored_list(dir.path()).empty());
  store_list(dir.path(), R"([{"key":"farm","name":"Farm","tip":"Cows","icon":"","count":8,"size":100,"version":1}])");
  const auto list = read_stored_list(dir.path());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "Farm");
}

}  // namespace
}  // namespace colouring::packs
