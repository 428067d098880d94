// House ads and the background music in the real app against the real development server: a
// house banner at start, and the fifth interstitial request opens a house ad that only its timer
// lets go; the game's own loop
// plays from the start, a track picked from the catalogue plays on the next start, and a broken
// stored track gives the game's own loop back with a word in the log.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/base/json.h"
#include "tests/sdl/app_process.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Json;
using testsupport::AppProcess;
using testsupport::label_text;
using testsupport::node_at;

constexpr const char* kThumb = "Canvas/panel_home/thumbs_view/thumbs/thumb";

// Moves the app's game time on by that many seconds; the callers here need only the time to pass
// and ignore the answer.
Json advance(AppProcess& app, double seconds) { return app.ask({{"cmd", "advance"}, {"seconds", seconds}}); }

// The path of the first shown node whose path ends with `suffix`, or "".
std::string shown_path(const Json& tree, const std::string& suffix) {
  // The suffix is compared as plain text, not by whole names, but "window_ads" still does not find
  // "window_ads_doe", since that path ends differently.
  for (const Json& node : tree["nodes"]) {
    const std::string path = node.value("path", "");
    if (path.starts_with("Canvas/") && path.ends_with(suffix) && node.value("shown", false)) return path;
  }
  return "";
}

// Waits, on real loopback, until a shown node ends with `suffix`.
std::string wait_for(AppProcess& app, const std::string& suffix) {
  std::string path;
  // At most 40 looks with 0.25 s of game time after each miss, so about 10 s before it gives up
  // with "". A node that is already shown costs no game time, which matters while an ad's timer
  // runs.
  for (int i = 0; i < 40 && path.empty(); ++i) {
    path = shown_path(app.ask({{"cmd", "tree"}}), suffix);
    if (path.empty()) advance(app, 0.25);
  }
  return path;
}

// The state of the AudioSource components of an object, in order.
std::vector<Json> audio_of(const Json& tree, const std::string& path) {
  std::vector<Json> out;
  // A path that is not in the tree gives the same empty list as an object without audio.
  if (const Json* node = node_at(tree, path))
    for (const Json& c : (*node)["components"])
      if (c.value("type", "").ends_with("AudioSource")) out.push_back(c);
  return out;
}

// Takes the first AudioSource on App as the music player, or gives null when there is none.
Json background_music(AppProcess& app) {
  const auto players = audio_of(app.ask({{"cmd", "tree"}}), "App");
  return players.empty() ? Json() : players.front();
}

// The server keeps its files inside dir, so dir must stay declared before it: members are built in
// this order and destroyed in reverse. Every app a test starts shares dir as its data folder,
// which is how a choice made in one start reaches the next.
struct AdsMusicApp : ::testing::Test {
  testsupport::TempDir dir;
  std::unique_ptr<devserver::DevServer> server = testsupport::start_devserver(dir.path() / "server");
  // Port 0 only keeps this from dereferencing a server that did not start.
  std::vector<std::string> options() const {
    return {"--automation", "--headless", "--server-port", std::to_string(server ? server->port() : 0)};
  }
};

TEST_F(AdsMusicApp, TheFifthRequestOpensAHouseAdThatOnlyItsTimerLetsGo) {
  ASSERT_TRUE(server);
  AppProcess app(dir.path(), options());
  ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 2}})["ok"], true) << app.errors();
  const std::string banner = wait_for(app, "top_bar/banner_area/banner_ads");
  ASSERT_FALSE(banner.empty()) << "no house banner at start\n" << app.errors();
  EXPECT_EQ(label_text(app.ask({{"cmd", "tree"}}), banner + "/title/text"), "Puzzle Harbour");  // the first turn
  for (int i = 0; i < 2; ++i) {  // a picture and back home, twice: four requests
    ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", kThumb}})["ok"], true);
    ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", "Escape"}})["ok"], true);
  }
  // Four requests have been made and no ad may be open yet; the next tap on a picture is the
  // fifth.
  EXPECT_EQ(shown_path(app.ask({{"cmd", "tree"}}), "window_ads"), "");
  ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", kThumb}})["ok"], true);
  const std::string ad = wait_for(app, "window_ads");
  ASSERT_FALSE(ad.empty()) << app.errors();
  EXPECT_EQ(label_text(app.ask({{"cmd", "tree"}}), ad + "/card/body/name/text"), "Star Hopper");
  EXPECT_EQ(app.ask({{"cmd", "tap"}, {"at", ad + "/card/header/close"}})["ok"], false);  // hidden
  // Carries game time past the ad's timer in one step; the window that can be closed then appears
  // under another name.
  advance(app, 10.5);
  const std::string done = wait_for(app, "window_ads_doe");
  ASSERT_FALSE(done.empty());
  ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", done + "/card/header/close"}})["ok"], true);
  EXPECT_EQ(shown_path(app.ask({{"cmd", "tree"}}), "window_ads_doe"), "");
  app.ask({{"cmd", "quit"}});
}

// Three starts on one data folder: the first picks a track, the second must play it from disk, the
// third finds the file spoilt. Tracks are told apart by clip length alone, so the picked one must
// differ in length from the game's own loop.
TEST_F(AdsMusicApp, APickedTrackPlaysOnTheNextStartAndABrokenOneGivesTheGamesOwnLoop) {
  ASSERT_TRUE(server);
  double own_seconds = 0;
  {
    AppProcess app(dir.path(), options());
    ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 2}})["ok"], true) << app.errors();
    const Json own = background_music(app);
    ASSERT_TRUE(own.is_object()) << "no background-music player on App";
    EXPECT_EQ(own["playing"], true);
    EXPECT_EQ(own["loop"], true);
    own_seconds = own["clip_seconds"].get<double>();
    ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", "Canvas/panel_home/top_bar/btn_setting"}})["ok"], true);
    advance(app, 0.5);
    ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", "Canvas/Box Setting/card/body/list/view/content/list_bk_music"}})["ok"],
              true);
    const std::string row = wait_for(app, "item_bk_music_1");
    ASSERT_FALSE(row.empty()) << app.errors();
    EXPECT_EQ(background_music(app)["playing"], false);  // quiet while the catalogue is open
    ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", row + "/extensions/box_extension"}})["ok"], true);
    // The preview has to be heard before the row is tapped to pick it. Any playing source on the
    // object counts, and game time moves on only while none plays.
    bool previewing = false;
    for (int i = 0; i < 40 && !previewing; ++i) {
      const auto hub_players = audio_of(app.ask({{"cmd", "tree"}}), "Tolvek");
      for (const Json& p : hub_players) previewing = previewing || p["playing"] == true;
      if (!previewing) advance(app, 0.25);
    }
    ASSERT_TRUE(previewing) << app.errors();
    ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", row}})["ok"], true);
    advance(app, 0.5);
    const Json picked = background_music(app);
    EXPECT_EQ(picked["playing"], true);
    EXPECT_NE(picked["clip_seconds"], own_seconds);
    app.ask({{"cmd", "quit"}});
    app.wait_exit();
  }
  // AppProcess points XDG_DATA_HOME at the test's folder, so the app's stored track lands below
  // it.
  const auto stored = dir.path() / "tolvek-colouring" / "data" / "music_bk";
  ASSERT_TRUE(std::filesystem::exists(stored));
  {
    AppProcess app(dir.path(), options());
    ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 3}})["ok"], true) << app.errors();
    const Json music = background_music(app);
    EXPECT_EQ(music["playing"], true);
    EXPECT_NE(music["clip_seconds"], own_seconds) << "the picked track does not play on the next start";
    app.ask({{"cmd", "quit"}});
    app.wait_exit();
  }
  // Replaces the whole track with an error page, as a failed download might leave it. The app
  // before has ended by now, so nothing else writes the file.
  std::ofstream(stored, std::ios::binary | std::ios::trunc) << "<html>502 Bad Gateway</html>";
  AppProcess app(dir.path(), options());
  ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 3}})["ok"], true) << app.errors();
  const Json music = background_music(app);
  EXPECT_EQ(music["playing"], true);
  EXPECT_EQ(music["clip_seconds"], own_seconds);
  app.ask({{"cmd", "quit"}});
  app.wait_exit();
  // Read after the exit, so the log is complete; each start empties stderr.log, so the words come
  // from this start.
  EXPECT_NE(app.errors().find("cannot be played; the game's own music plays instead"), std::string::npos) << app.errors();
}

// 240 bytes of WAV whose data chunk declares 0x803f0190 bytes (2.15 GB).
std::string lying_wav() {
  std::string wav = "RIFF";
  // Both helpers append the low byte first, as WAV wants it: u32(232) gives the bytes e8 00 00 00.
  const auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) wav += char(v >> (8 * i)); };
  const auto u16 = [&](std::uint16_t v) { wav += char(v); wav += char(v >> 8); };
  // The RIFF size is honest: 240 bytes less the 8 of this tag and size. Only the data chunk's size
  // is wrong.
  u32(232);
  wav += "WAVEfmt ";
  // A plain PCM format: one channel, 8000 samples a second, 16000 bytes a second, 2 bytes a frame,
  // 16 bits a sample.
  u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
  wav += "data";
  // This is 2151612816 in decimal, just over what a signed 32-bit number holds, so it would turn
  // negative if read as one.
  u32(0x803f0190);
  // The header takes 44 bytes (12 + 24 + 8), which leaves 196 bytes of silence as the real data.
  wav.resize(240, '\0');
  return wav;
}

// The first start only measures the game's own loop, so that the second can be compared with it.
TEST_F(AdsMusicApp, AStoredTrackThatDeclaresMoreThanItHoldsIsRefusedAndTheGamesOwnLoopPlays) {
  double own_seconds = 0;
  {
    AppProcess app(dir.path(), options());
    ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 3}})["ok"], true) << app.errors();
    own_seconds = background_music(app)["clip_seconds"].get<double>();
    app.ask({{"cmd", "quit"}});
    app.wait_exit();
  }
  const auto stored = dir.path() / "tolvek-colouring" / "data" / "music_bk";
  // No track was picked in this test, so the folder is made here in case the app has not made it.
  std::filesystem::create_directories(stored.parent_path());
  std::ofstream(stored, std::ios::binary | std::ios::trunc) << lying_wav();
  AppProcess app(dir.path(), options());
  ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 3}})["ok"], true) << app.errors();
  const Json music = background_music(app);
  EXPECT_EQ(music["playing"], true);
  EXPECT_EQ(music["clip_seconds"], own_seconds) << "the stored track played";
  app.ask({{"cmd", "quit"}});
  app.wait_exit();
  // Both numbers follow from lying_wav: the declared size and the 196 bytes after its 44-byte
  // header.
  EXPECT_NE(app.errors().find("declares 2151612816 bytes; 196 are there"), std::string::npos) << app.errors();
  EXPECT_NE(app.errors().find("cannot be played; the game's own music plays instead"), std::string::npos) << app.errors();
}

}  // namespace
