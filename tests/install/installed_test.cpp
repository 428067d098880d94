// The game and the development server as a distribution installs them: put under a throwaway root
// (DESTDIR, filled by the install.setup test with cmake --install --prefix /usr) and run from there,
// from a working folder with no source or build tree around it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/art_paths.h"
#include "game/picture_cache.h"
#include "platform/base/json.h"
#include "platform/image/png_codec.h"
#include "platform/net/post_form.h"
#include "tests/sdl/app_process.h"
#include "tests/support/run_program.h"
#include "tests/support/server_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;
using testsupport::run_program;

const fs::path kRoot = TOLVEK_INSTALL_ROOT;
const fs::path kPrefix = kRoot / "usr";
const fs::path kData = kPrefix / TOLVEK_INSTALL_DATADIR;
const fs::path kShare = kPrefix / TOLVEK_INSTALL_DATAROOTDIR;

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The paths of the home screen's thumbnails in a "tree" answer.
std::vector<std::string> thumbnails(const Json& tree) {
  static const std::regex thumb(R"(Canvas/panel_home/thumbs_view/thumbs/thumb(\[\d+\])?)");
  std::vector<std::string> out;
  for (const Json& node : tree["nodes"]) {
    const std::string path = node["path"].get<std::string>();
    if (std::regex_match(path, thumb)) out.push_back(path);
  }
  return out;
}

bool shows_picture(const Json& tree, const std::string& thumb) {
  const Json* avatar = testsupport::node_at(tree, thumb + "/avatar");
  return avatar && !(*avatar)["components"][0]["picture"].is_null();
}

bool has_entry_of(const fs::path& folder, const std::string& key) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().filename().string().starts_with(key)) return true;
  }
  return false;
}

// The installed game reads the installed art and baked pictures, not those of the tree it was
// built in: with an installed catalogue of three pictures, the third of them not baked, the home
// screen shows three thumbnails, the first two from the start, and the third once the game has
// drawn it in the background into its own cache, the only picture it draws (it draws them in
// catalogue order).
TEST(Installed, GameReadsTheArtOfItsOwnPrefix) {
  const fs::path catalogue = kData / "pictures" / "catalogue.json";
  Json pictures = platform::parse_json(read_text(catalogue)).value();
  ASSERT_GT(pictures.size(), 3u);
  pictures.erase(pictures.begin() + 3, pictures.end());
  write_text(catalogue, platform::to_json_text(pictures));
  std::vector<std::string> keys;
  for (const Json& picture : pictures) {
    const auto svg = colouring::read_art_file(kData / "pictures" / picture["file"].get<std::string>());
    ASSERT_TRUE(svg);
    keys.push_back(colouring::picture_key(*svg));
  }
  int removed = 0;
  for (const auto& entry : fs::directory_iterator(kData / "baked_pictures")) {
    if (entry.path().filename().string().starts_with(keys[2])) removed += fs::remove(entry.path());
  }
  ASSERT_GT(removed, 0) << "the install has no baked entries of " << pictures[2]["file"];

  testsupport::TempDir dir;
  testsupport::AppProcess app(dir.path(), {"--automation", "--headless", "--server-port", "1"}, {}, {},
                              (kPrefix / TOLVEK_INSTALL_GAMESDIR / "tolvek-colouring").string());
  ASSERT_TRUE(app.started());
  ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 1}})["ok"], true) << app.errors();
  const Json tree = app.ask({{"cmd", "tree"}});
  const auto thumbs = thumbnails(tree);
  ASSERT_EQ(thumbs.size(), 3u) << app.errors();
  EXPECT_TRUE(shows_picture(tree, thumbs[0]));
  EXPECT_TRUE(shows_picture(tree, thumbs[1]));
  // A wait for the game's drawing thread, bounded only so that a fault ends the test.
  bool third_shown = false;
  for (int i = 0; i < 300 && !third_shown; ++i) {
    ASSERT_EQ(app.ask({{"cmd", "advance"}, {"seconds", 1.0}})["ok"], true) << app.errors();
    third_shown = shows_picture(app.ask({{"cmd", "tree"}}), thumbs[2]);
  }
  EXPECT_TRUE(third_shown) << app.errors();
  EXPECT_EQ(app.ask({{"cmd", "quit"}})["ok"], true);
  const fs::path own_cache = dir / "tolvek-colouring" / "data" / "picture_cache";
  EXPECT_FALSE(has_entry_of(own_cache, keys[0])) << "the installed baked pictures were not read";
  EXPECT_FALSE(has_entry_of(own_cache, keys[1]));
  EXPECT_TRUE(has_entry_of(own_cache, keys[2])) << "the build tree's baked pictures were read";
  EXPECT_EQ(app.errors().find("cannot open"), std::string::npos) << app.errors();
}

// The server started by the installed unit's own command line, with only its port and state
// folder moved into the test's folder, answers the game's first request.
TEST(Installed, ServerRunsAsItsUnitStartsIt) {
  const std::string unit = read_text(kPrefix / "lib/systemd/system/tolvek-devserver.service");
  std::smatch exec;
  ASSERT_TRUE(std::regex_search(unit, exec, std::regex(R"(\nExecStart=([^\n]+))"))) << unit;
  testsupport::TempDir dir;
  std::string line = std::regex_replace(exec[1].str(), std::regex("--port 8765"), "--port 0");
  line = std::regex_replace(line, std::regex("/var/lib/tolvek-devserver"), (dir / "state").string());
  std::vector<std::string> argv;
  std::istringstream words(line);
  for (std::string word; words >> word;) argv.push_back(word);
  ASSERT_EQ(argv[0], "/usr/" TOLVEK_INSTALL_BINDIR "/tolvek-devserver");
  argv[0] = (kRoot / argv[0].substr(1)).string();
  EXPECT_NE(std::find(argv.begin(), argv.end(), (dir / "state/devserver.sqlite").string()), argv.end()) << line;

  testsupport::ServerProcess server(argv, dir / "server.log");
  ASSERT_FALSE(server.url().empty()) << read_text(dir / "server.log");
  platform::PostForm form;
  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"function", "list_country"}, {"lang", "en"}, {"lang_name", "English"}, {"lang_sys", "English"},
           {"id_device", "install-test"}, {"os", "window"}, {"store", "tolvek_store"}}) {
    form.add_field(name, value);
  }
  const platform::EncodedForm encoded = platform::encode_form(form);
  httplib::Client client(server.url());
  const auto reply = client.Post("/tolvek/action", encoded.body, encoded.content_type.c_str());
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->status, 200);
  const Json countries = platform::parse_json(reply->body).value_or(Json());
  ASSERT_TRUE(countries.is_array()) << reply->body;
  std::vector<std::string> keys;
  for (const Json& country : countries) keys.push_back(country["key"].get<std::string>());
  EXPECT_EQ(keys, (std::vector<std::string>{"en", "vi", "fr", "es", "de"}));
  EXPECT_TRUE(fs::is_regular_file(dir / "state/devserver.sqlite"));
}

// The unit keeps the server from what it does not need, as systemd rates it: 2.0 ("OK") at most.
TEST(Installed, ServerUnitIsRatedOkBySystemd) {
  const fs::path unit = kPrefix / "lib/systemd/system/tolvek-devserver.service";
  const auto rated = run_program({"systemd-analyze", "security", "--offline=yes", "--threshold=20", unit.string()});
  EXPECT_EQ(rated.status, 0) << rated.out << rated.err;
  std::smatch level;
  const std::regex overall(R"(Overall exposure level for tolvek-devserver\.service: (\d+\.\d) (SAFE|OK))");
  EXPECT_TRUE(std::regex_search(rated.out, level, overall)) << rated.out;
  EXPECT_NE(read_text(unit).find("\nDocumentation=man:tolvek-devserver(1)\n"), std::string::npos);
}

TEST(Installed, DesktopEntryAndMetainfoPassTheirValidators) {
  const fs::path desktop = kShare / "applications" / TOLVEK_APP_ID ".desktop";
  const fs::path metainfo = kShare / "metainfo" / TOLVEK_APP_ID ".metainfo.xml";
  const auto entry = run_program({"desktop-file-validate", desktop.string()});
  EXPECT_EQ(entry.status, 0) << entry.out << entry.err;
  EXPECT_EQ(entry.out + entry.err, "") << "hints and warnings count too";
  const auto info = run_program({"appstreamcli", "validate", "--no-net", "--no-color", metainfo.string()});
  EXPECT_EQ(info.status, 0) << info.out << info.err;
  EXPECT_NE(info.out.find("Validation was successful"), std::string::npos) << info.out;
  // The entry starts the installed game by the icon the theme has.
  const std::string text = read_text(desktop);
  EXPECT_NE(text.find("\nExec=tolvek-colouring\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=" TOLVEK_APP_ID "\n"), std::string::npos) << text;
  // Its texts in every language the game ships, its name the title the game shows in each.
  for (const auto& entry : fs::directory_iterator(TOLVEK_LANGUAGE_PACKS)) {
    const std::string language = entry.path().stem().string();
    const Json pack = platform::parse_json(read_text(entry.path())).value_or(Json());
    const std::string tag = language == "en" ? "" : "[" + language + "]";
    SCOPED_TRACE(language);
    EXPECT_NE(text.find("\nName" + tag + "=" + pack["app"]["game_title"].get<std::string>() + "\n"), std::string::npos);
    for (const char* field : {"GenericName", "Comment", "Keywords"}) {
      EXPECT_NE(text.find("\n" + std::string(field) + tag + "="), std::string::npos) << field << "\n" << text;
    }
  }
}

// Each package's copyright file and changelog, and the manual pages, compressed as a distribution
// installs them and read by man without a warning.
TEST(Installed, DocumentsAndManualPages) {
  for (const char* package : {"tolvek-colouring", "tolvek-colouring-data", "tolvek-devserver"}) {
    const fs::path doc = kShare / "doc" / package;
    const std::string copyright = read_text(doc / "copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
    EXPECT_NE(copyright.find("\nLicense: " TOLVEK_LICENSE "\n"), std::string::npos) << package;
    const auto changelog = run_program({"gzip", "-dc", (doc / "changelog.gz").string()});
    EXPECT_EQ(changelog.status, 0) << package;
    EXPECT_EQ(changelog.out.rfind("tolvek-colouring (" TOLVEK_VERSION ") ", 0), 0u) << changelog.out;
  }
  const std::pair<const char*, const char*> pages[] = {{"man6/tolvek-colouring.6.gz", "--server-port"},
                                                       {"man1/tolvek-devserver.1.gz", "--hash-threads"}};
  for (const auto& [page, option] : pages) {
    const auto shown = run_program({"man", "--warnings", "-l", (kShare / "man" / page).string()},
                                   {"MANWIDTH=80", "MAN_KEEP_FORMATTING=0", "MANPAGER=cat", "PAGER=cat"});
    EXPECT_EQ(shown.status, 0) << page << shown.err;
    EXPECT_EQ(shown.err, "") << page;
    const std::string text = std::regex_replace(shown.out, std::regex(".\b"), "");  // no bold or underline
    EXPECT_NE(text.find("\nSYNOPSIS\n"), std::string::npos) << text;
    EXPECT_NE(text.find(option), std::string::npos) << text;
  }
}

// The icon at every size of the theme, drawn at that size; the screenshots the metainfo names.
TEST(Installed, IconsAndScreenshotsAreRealImages) {
  const fs::path hicolor = kShare / "icons/hicolor";
  EXPECT_TRUE(fs::is_regular_file(hicolor / "scalable/apps" / TOLVEK_APP_ID ".svg"));
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string side = std::to_string(size);
    const std::string png = read_text(hicolor / (side + "x" + side) / "apps" / TOLVEK_APP_ID ".png");
    const auto image = platform::decode_png({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
    ASSERT_TRUE(image) << size;
    EXPECT_EQ(image->width(), size);
    EXPECT_EQ(image->height(), size);
    EXPECT_EQ(image->get_pixel32(0, 0).a, 0) << "a corner of the rounded square is clear";
    EXPECT_EQ(image->get_pixel32(size / 2, size / 2).a, 255) << size;
  }
  const std::string metainfo = read_text(kShare / "metainfo" / TOLVEK_APP_ID ".metainfo.xml");
  for (const char* name : {"home.png", "painting.png"}) {
    EXPECT_NE(metainfo.find(std::string("/screenshots/") + name + "</image>"), std::string::npos) << name;
    const std::string png = read_text(kData / "screenshots" / name);
    const auto image = platform::decode_png({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(image->width(), 1280);
    EXPECT_EQ(image->height(), 720);
  }
}

}  // namespace
