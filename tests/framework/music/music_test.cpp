// The background music and its catalogue against the real development server's tracks, and
// against a scripted server for the tracks a broken server could send; on the headless audio,
// whose players run on the game clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/hub/box.h"
#include "framework/hub/window_loading.h"
#include "platform/base/json.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/test_http_server.h"

namespace tolvek {
namespace {

using platform::AudioSource;
using platform::Json;
using platform::UiObject;
using testing::Contains;
using testing::HasSubstr;
using testsupport::Reply;

// MPEG-1 layer III frame headers padded to 417-byte frames: what the headless audio takes for MP3.
std::string mp3_bytes(int frames) {
  std::string out;
  // A frame is 4 header bytes and 413 zero bytes, 417 in all, so mp3_bytes(3) has 1251 bytes.
  for (int i = 0; i < frames; ++i) {
    out += std::string("\xFF\xFB\x90\x64", 4);
    out.append(413, '\0');
  }
  return out;
}

// A small picture in one colour. The tests give each state of a row its own, and recognise the
// state by comparing the picture that the row shows.
platform::PictureRef icon(platform::Rgba32 c) {
  auto img = std::make_shared<platform::Image>(2, 2);
  img->fill({0, 0, 2, 2}, c);
  return platform::make_picture(img);
}

// A game with two players: one for its background music, one for trying out tracks of the
// catalogue. Clicking a row picks its track, while the button inside the row previews it; the
// helpers keep these two ways apart.
struct MusicFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  Tolvek_game& game = *hs.game;
  AudioSource* bk = nullptr;
  AudioSource* preview = nullptr;
  // The game's own music. Comparing the player's clip with it tells whether the game's music or a
  // stored track is playing.
  platform::AudioClipRef own = platform::HeadlessAudio::make_clip(8);
  // Declared after the app because it works in a folder below the app's; it is also destroyed
  // first, before that folder's owner. It is null when the server could not start.
  std::unique_ptr<devserver::DevServer> server = testsupport::start_devserver(app.dir.path() / "server");

  MusicFixture() {
    hub.type_app = TypeApp::Game;
    UiObject& app_obj = app.scene.create("App");
    bk = &app_obj.add_component<AudioSource>();
    bk->set_clip(own);
    bk->set_loop(true);
    preview = &app.scene.find("Tolvek")->add_component<AudioSource>();
    game.sound_bk_game_test = preview;
    game.icon_list_music_game = icon({1, 0, 0, 255});
    game.icon_play_music_game = icon({2, 0, 0, 255});
    game.icon_pause_music_game = icon({3, 0, 0, 255});
    game.icon_waiting_music_game = icon({4, 0, 0, 255});
    // A failed start must not crash the constructor, which cannot use a fatal assertion; the tests
    // then fail on their own checks.
    if (server) testsupport::point_hub_at(hub, server->port());
    hub.Load_Tolvek();
  }

  // Waits for the loading window to go, which happens on success and on failure alike, so callers
  // must check the outcome themselves. Without a window there is nothing to wait for.
  void settle() { app.step_until([&] { return !hub.get_loading_cur(); }); }
  // Gives null when no box opened, so tests assert on the result before touching rows.
  Tolvek_Box* open_catalogue() {
    game.show_list_music_game(nullptr);
    settle();
    return game.box_list_music_game.get();
  }
  // Empty when the catalogue is closed. The pointers belong to the open box and must not be kept
  // past its closing, which a pick also causes.
  std::vector<Tolvek_Box_Item*> rows() {
    std::vector<Tolvek_Box_Item*> out;
    if (Tolvek_Box* box = game.box_list_music_game.get())
      for (UiObject* obj : box->area_all_item->children()) out.push_back(obj->get_component<Tolvek_Box_Item>());
    return out;
  }
  // at() throws on a missing row, which fails the test instead of reading past the end.
  platform::PictureRef row_icon(int i) { return rows().at(std::size_t(i))->img_icon->picture; }
  void press_preview(int i) {
    // The first child of the row's extension area is the preview button. It is clicked directly,
    // so the row's own click, a pick, does not run.
    rows().at(std::size_t(i))->area_all_btn_extension->children().at(0)->get_component<Tolvek_Box_Btn_Item>()->click();
  }
  // The bytes of the picked track, or no value when none is stored. An empty file is a value too,
  // and a test below writes one.
  std::optional<std::vector<std::uint8_t>> stored() const { return app.platform.data.read("music_bk"); }
};

TEST_F(MusicFixture, TheCatalogueListsTheServersTracksWhileTheGamesMusicWaits) {
  ASSERT_TRUE(server);
  // This hands the player to the game, which is how opening the catalogue can silence it and
  // closing can start it again.
  game.load_bk_music(bk);
  EXPECT_TRUE(bk->is_playing());
  ASSERT_TRUE(open_catalogue());
  EXPECT_FALSE(bk->is_playing());
  const auto r = rows();
  ASSERT_EQ(r.size(), 3u);
  for (std::size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i]->object().name(), "item_bk_music_" + std::to_string(i));
    EXPECT_EQ(r[i]->txt_tip->text, "Free");
    EXPECT_EQ(r[i]->img_icon->picture, game.icon_list_music_game);
    EXPECT_EQ(r[i]->area_all_btn_extension->children().size(), 1u);
  }
  EXPECT_EQ(r[0]->txt_name->text, "Morning Garden");
  EXPECT_EQ(game.list_link_music_bk.size(), 3u);
  game.box_list_music_game->close();
  EXPECT_TRUE(bk->is_playing());
  EXPECT_EQ(bk->clip(), own);
}

TEST_F(MusicFixture, APreviewTogglesAndAnotherPreviewStopsItFirst) {
  ASSERT_TRUE(open_catalogue());
  press_preview(0);
  // Checked before any frame runs: the waiting icon must appear with the press, not with the first
  // data.
  EXPECT_EQ(row_icon(0), game.icon_waiting_music_game);
  settle();
  EXPECT_EQ(row_icon(0), game.icon_pause_music_game);
  EXPECT_TRUE(preview->is_playing());
  EXPECT_TRUE(game.data_music_temp);

  press_preview(0);  // the same track again: a stop
  EXPECT_FALSE(preview->is_playing());
  EXPECT_EQ(row_icon(0), game.icon_list_music_game);
  // A stop needs no download, so no loading window may open.
  EXPECT_EQ(hub.get_loading_cur(), nullptr);
  press_preview(0);  // and again: a new download
  EXPECT_NE(hub.get_loading_cur(), nullptr);
  settle();
  EXPECT_TRUE(preview->is_playing());

  // Row 0 is playing at this point. The checks that follow run before settle(), so its stop and
  // icon change must happen at the press and not when row 1 has arrived.
  press_preview(1);
  EXPECT_FALSE(preview->is_playing()) << "the first preview plays on while the second downloads";
  EXPECT_EQ(row_icon(0), game.icon_list_music_game);
  EXPECT_EQ(row_icon(1), game.icon_waiting_music_game);
  settle();
  EXPECT_EQ(row_icon(1), game.icon_pause_music_game);
  EXPECT_EQ(game.id_select_play_bk_music, "quiet_lake");
}

TEST_F(MusicFixture, TwoPreviewsPressedInOneFrameLeaveOnlyTheSecond) {
  ASSERT_TRUE(open_catalogue());
  press_preview(0);
  // No frame runs between the two presses, so the first download is still under way and must give
  // way to the second.
  press_preview(1);
  // get_loading_cur() gives one window at most, so the hub's whole list is counted to find a
  // leftover from the first press. Entries of that list can be null.
  std::size_t loading_windows = 0;
  for (std::size_t i = 0; i < hub.window_count(); ++i)
    if (hub.window_at(i) && hub.window_at(i)->get_component<Tolvek_Window_Loading>()) ++loading_windows;
  EXPECT_EQ(loading_windows, 1u);
  settle();
  EXPECT_EQ(row_icon(0), game.icon_list_music_game);
  EXPECT_EQ(row_icon(1), game.icon_pause_music_game);
  EXPECT_EQ(game.id_select_play_bk_music, "quiet_lake");
}

TEST_F(MusicFixture, PickingThePreviewedTrackStoresItsBytesWithoutANewDownload) {
  game.load_bk_music(bk);
  ASSERT_TRUE(open_catalogue());
  press_preview(2);
  settle();
  ASSERT_TRUE(game.data_music_temp);
  // A copy, because the pick closes the catalogue and the temporary data need not outlive it.
  const std::vector<std::uint8_t> previewed = *game.data_music_temp;
  // Nothing is awaited after this click: the bytes are already there, so storing them and closing
  // the box must happen within the call.
  rows()[2]->click();
  EXPECT_EQ(hub.get_loading_cur(), nullptr) << "the pick downloaded the previewed track again";
  EXPECT_EQ(stored(), previewed);
  EXPECT_FALSE(game.box_list_music_game) << "the catalogue stays open after a pick";
  EXPECT_FALSE(preview->is_playing());
  // The music is checked one frame later, because storing the track and starting it are separate
  // steps.
  app.driver.step();
  EXPECT_TRUE(bk->is_playing());
  EXPECT_NE(bk->clip(), own);

  ASSERT_TRUE(open_catalogue());
  rows()[0]->click();  // a track not previewed is downloaded first
  EXPECT_NE(hub.get_loading_cur(), nullptr);
  settle();
  // Row 0 is a different track from the previewed row 2, so equal bytes would mean that the old
  // preview was stored.
  EXPECT_NE(stored(), previewed);
  EXPECT_FALSE(game.box_list_music_game);
}

TEST_F(MusicFixture, APickedTrackPlaysWithSoundOffNowAndOnEveryStartUntilDeleted) {
  // Sound off silences the game's own music but not a track that the player picked; the test needs
  // both halves to show the difference.
  hub.set_status_sound(false);
  game.load_bk_music(bk);
  EXPECT_FALSE(bk->is_playing()) << "the game's own music plays with sound off";
  ASSERT_TRUE(open_catalogue());
  rows()[1]->click();
  settle();
  app.driver.step();
  EXPECT_TRUE(bk->is_playing());
  ASSERT_TRUE(stored());

  bk->stop();
  bk->set_clip(own);  // a new start: the player has the game's own music again
  // Nothing is picked this time, so a clip other than the game's own can only come from the stored
  // bytes.
  game.load_bk_music(bk);
  app.driver.step();
  EXPECT_TRUE(bk->is_playing());
  EXPECT_NE(bk->clip(), own);

  game.delete_bk_music();
  EXPECT_FALSE(stored());
  EXPECT_FALSE(bk->is_playing());
  // Sound goes back on, since the game's own music, the only one left after the deletion, stays
  // silent without it.
  hub.set_status_sound(true);
  game.load_bk_music(bk);
  app.driver.step();
  EXPECT_TRUE(bk->is_playing());
  EXPECT_EQ(bk->clip(), own);
}

TEST_F(MusicFixture, AStoredFileThatIsNotAudioGivesTheGamesOwnMusicAndALogLine) {
  // No bytes at all, an error page saved as a track, and 64 bytes that are not audio.
  const std::vector<std::string> broken = {"", "<html>502 Bad Gateway</html>", std::string(64, '\x01')};
  for (const std::string& bytes : broken) {
    SCOPED_TRACE(bytes.size());
    ASSERT_TRUE(app.platform.data.write("music_bk", bytes));
    bk->stop();
    // Each round logs the same text, so the count before the call is needed to show that this
    // round added its own line.
    const std::size_t lines = hub.get_list_log().size();
    game.load_bk_music(bk);
    app.driver.step();
    EXPECT_TRUE(bk->is_playing());
    EXPECT_EQ(bk->clip(), own);
    ASSERT_GT(hub.get_list_log().size(), lines);
    EXPECT_THAT(hub.get_list_log().back(), HasSubstr("cannot be played; the game's own music plays instead"));
  }
}

// A scripted server whose catalogue lists tracks that a broken server could send.
struct BadTrackFixture : MusicFixture {
  // A second server beside the base fixture's. The base constructor has already loaded the hub
  // against the first one, so the hub is pointed here and loaded once more.
  testsupport::TestHttpServer bad;

  BadTrackFixture() {
    testsupport::point_hub_at(hub, bad.port());
    hub.Load_Tolvek();
  }
  void list(const std::vector<std::string>& paths) {
    // Starts as an array, so an empty list of paths is sent as [] and not as null. Track i becomes
    // row i with the id "i".
    Json tracks = Json::array();
    for (std::size_t i = 0; i < paths.size(); ++i)
      tracks.push_back({{"name", "Track " + std::to_string(i)}, {"link", bad.url(paths[i])}, {"id", std::to_string(i)}});
    bad.reply("/tolvek/action", {.body = platform::to_json_text(tracks), .content_type = "application/json"});
  }
};

TEST_F(BadTrackFixture, BrokenTracksPlayNothingAndLeaveThePreviewUsable) {
  // 1048576 / 417 gives 2514 whole frames, or 1,048,338 bytes. The limit in the log line below is
  // 8388608 bytes, so it takes nine such bodies to go past it.
  const int megabyte = 1024 * 1024;
  bad.reply("/good", {.body = mp3_bytes(40), .content_type = "audio/mpeg"});
  bad.reply("/empty", {.body = "", .content_type = "audio/mpeg"});
  bad.reply("/html", {.body = "<html>Not here</html>", .content_type = "audio/mpeg"});
  // Without chunked transfer the length is known before the data. The next reply is chunked and
  // has no announced length, so its size shows only while it arrives.
  bad.reply("/huge", {.body = mp3_bytes(megabyte / 417), .content_type = "audio/mpeg", .chunks = 50, .chunked = false});
  bad.reply("/huge_unannounced", {.body = mp3_bytes(megabyte / 417), .content_type = "audio/mpeg", .chunks = 50});
  bad.reply("/missing", {.status = 404, .body = "gone"});
  // Cut at 700 bytes: one whole frame of 417 and 283 bytes of the second. This counts as playable,
  // hence the `true` for row 6.
  bad.reply("/truncated", {.body = mp3_bytes(3).substr(0, 700), .content_type = "audio/mpeg"});
  list({"/good", "/empty", "/html", "/huge", "/huge_unannounced", "/missing", "/truncated"});
  ASSERT_TRUE(open_catalogue());
  // The row numbers are positions in the list above; row 0, the good track, serves as the control
  // after each case.
  const struct {
    int row;
    bool plays;
  } cases[] = {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    press_preview(c.row);
    settle();
    EXPECT_EQ(preview->is_playing(), c.plays);
    EXPECT_EQ(row_icon(c.row), c.plays ? game.icon_pause_music_game : game.icon_list_music_game);
    press_preview(0);  // the good track still previews after it
    settle();
    EXPECT_TRUE(preview->is_playing());
    EXPECT_EQ(row_icon(0), game.icon_pause_music_game);
    // The third press stops the good track, so the next case starts with a silent player and
    // nothing selected.
    press_preview(0);
  }
  EXPECT_THAT(hub.get_list_log(), Contains(HasSubstr("Reply larger than 8388608 bytes")));
  rows()[3]->click();  // picking the huge track stores nothing
  settle();
  EXPECT_FALSE(stored());
  EXPECT_TRUE(game.box_list_music_game);
}

TEST_F(BadTrackFixture, AStalledTrackIsCancelledFromTheLoadingWindow) {
  bad.reply("/good", {.body = mp3_bytes(40), .content_type = "audio/mpeg"});
  // The delay of 30 seconds is far beyond the 2 that the test runs, so only the cancel can end
  // this transfer.
  bad.reply("/stalled", {.body = mp3_bytes(4), .content_type = "audio/mpeg", .delay_ms = 30000});
  list({"/good", "/stalled"});
  ASSERT_TRUE(open_catalogue());
  press_preview(1);
  // The loading window must offer its close button by this time; the test presses that button as a
  // player would.
  app.driver.run_for(2.0);
  Tolvek_Window_Loading* loading = hub.get_loading_cur();
  ASSERT_TRUE(loading);
  ASSERT_TRUE(loading->obj_btn_close_session->active_self());
  loading->obj_btn_close_session->get_component<platform::Button>()->click();
  EXPECT_EQ(hub.get_loading_cur(), nullptr);
  EXPECT_EQ(row_icon(1), game.icon_list_music_game);
  EXPECT_EQ(app.platform.http.active_count(), 0u) << "the stalled transfer goes on after the cancel";
  press_preview(1);  // selected no more: a new download, not a stop
  EXPECT_NE(hub.get_loading_cur(), nullptr);
  // Closing the window directly also has to leave the hub ready for another preview.
  hub.get_loading_cur()->close();
  press_preview(0);
  settle();
  EXPECT_TRUE(preview->is_playing());
}

TEST_F(BadTrackFixture, TheDownloadsProgressReachesTheLoadingWindowsBar) {
  // The length is announced, so a fraction can be worked out. The hold keeps the server from
  // sending more until release(); otherwise the bar could pass 0.25 before it is read.
  bad.reply("/slow", {.body = mp3_bytes(100), .content_type = "audio/mpeg", .chunks = 4, .chunked = false,
                      .hold = true});
  list({"/slow"});
  ASSERT_TRUE(open_catalogue());
  press_preview(0);
  Tolvek_Window_Loading* loading = hub.get_loading_cur();
  ASSERT_TRUE(loading);
  platform::Slider& bar = *loading->slider_loading;
  EXPECT_TRUE(bar.object().active_self());
  ASSERT_TRUE(app.step_until([&] { return bar.value() > 0; }));
  EXPECT_NEAR(bar.value(), 0.25f, 0.01f);  // the first of four pieces, held
  bad.release();
  settle();
  EXPECT_TRUE(preview->is_playing());
}

TEST_F(BadTrackFixture, AnEmptyListOpensAnEmptyBox) {
  list({});
  ASSERT_TRUE(open_catalogue());
  EXPECT_TRUE(rows().empty());
  bad.reply("/tolvek/action", {.body = R"([{"name":"One","link":"x","id":"1"},{"name":"no link"},{"name":"Three","link":"y","id":"3"}])",
                               .content_type = "application/json"});
  // The open box was built from the empty list; closing it makes the next call build one from the
  // new reply.
  game.box_list_music_game->close();
  ASSERT_TRUE(open_catalogue());
  EXPECT_EQ(rows().size(), 1u);  // the list ends at the first element that is not a track
}

}  // namespace
}  // namespace tolvek
