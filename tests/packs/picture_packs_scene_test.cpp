// The "More pictures" tile in the authored scene: against the real development server (the list,
// a pack downloaded into the grid and coloured, kept over a restart, removed), and against a
// scripted server answering packs no real server sends.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "framework/hub/tolvek.h"
#include "framework/hub/window_msg.h"
#include "game/apps.h"
#include "game/art_paths.h"
#include "game/packs/picture_packs.h"
#include "game/picture_history.h"
#include "game/picture_shelf.h"
#include "platform/base/json.h"
#include "platform/store/data_folder.h"
#include "platform/ui/pointer.h"
#include "platform/widgets/text_label.h"
#include "scene/colouring_scene.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/headless_app.h"
#include "tests/support/test_http_server.h"
#include "tests/support/top_window.h"

namespace {

namespace fs = std::filesystem;
using colouring::Apps;
using colouring::Picture_Shelf;
using colouring::packs::Picture_Packs;
using platform::UiObject;

struct PacksScene {
  testsupport::HeadlessApp app;
  tolvek::Tolvek* hub = nullptr;
  Apps* apps = nullptr;
  Picture_Packs* packs = nullptr;
  Picture_Shelf* shelf = nullptr;

  explicit PacksScene(int port, const fs::path& data_from = {}) {
    if (!data_from.empty()) fs::copy(data_from, data_root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    scene::build_colouring_scene(app.scene, {.assets_dir = colouring::assets_dir(), .localhost_port = port,
                                             .picture_pixels = 128, .watch_server = false});
    app.driver.step();
    hub = tolvek::find_hub(app.scene);
    hub->set_status_grown_up_gate(false);  // the gate has tests of its own
    UiObject* app_obj = app.scene.find("App");
    apps = app_obj->get_component<Apps>();
    packs = app_obj->get_component<Picture_Packs>();
    shelf = app_obj->get_component<Picture_Shelf>();
  }
  fs::path data_root() const { return app.scene.services().data->root(); }
  UiObject& thumbs() const { return *apps->tr_menu_lits_pic; }
  bool settle() {
    return app.step_until(
        [&] { return !hub->get_loading_cur() && hub->tasks().running_count() == 0 && !packs->busy(); }, 20000);
  }
  void tap_on(const UiObject& obj) {
    app.scene.layout();
    const auto point = platform::reachable_point(app.scene, obj);
    ASSERT_TRUE(point) << obj.name() << " cannot be reached by the pointer";
    app.driver.tap(*point);
    app.driver.step();
  }
  UiObject* box() const { return app.scene.find("Window Picture Packs"); }
  UiObject* row_button(const std::string& key, const char* button) const {
    UiObject* b = box();
    return b ? b->find_child("card/body/list/view/content/pack_" + key + "/extensions/" + button) : nullptr;
  }
  // Opens the box from the home grid's tile.
  void open_box() {
    UiObject* tile = thumbs().find_child("btn_more_pictures");
    ASSERT_TRUE(tile) << "the tile at the grid's end";
    packs->btn_more_pictures();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(box()) << "the box of packs";
  }
  std::size_t shown_pictures() const {
    std::size_t n = 0;
    for (const auto& p : apps->pic) n += bool(p);
    return n;
  }
};

struct PicturePacksScene : ::testing::Test {
  testsupport::TempDir server_dir;
  std::unique_ptr<devserver::DevServer> server = testsupport::start_devserver(server_dir.path() / "server");
};

TEST_F(PicturePacksScene, APackIsListedDownloadedColouredKeptOverARestartAndRemoved) {
  ASSERT_TRUE(server);
  testsupport::TempDir kept;
  {
    PacksScene s(server->port());
    const std::size_t shipped = s.shown_pictures();
    const std::size_t cells = s.thumbs().child_count();
    s.open_box();
    ASSERT_EQ(s.packs->listed().size(), 2u);
    EXPECT_EQ(s.packs->listed()[0].key, "farm");
    EXPECT_EQ(s.packs->listed()[0].count, 8);
    EXPECT_FALSE(s.row_button("farm", "btn_remove")) << "nothing to remove before it is installed";

    s.tap_on(*s.row_button("farm", "btn_download"));
    ASSERT_TRUE(s.settle());
    ASSERT_TRUE(s.apps->painting_shown()) << "the pack's first picture opens";
    EXPECT_EQ(s.shown_pictures(), shipped + 8);
    EXPECT_EQ(s.thumbs().child_count(), cells + 9) << "the pack's caption and its eight pictures";
    UiObject* caption = s.thumbs().find_child("pack_caption/text/text");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->get_component<platform::TextLabel>()->text, "Farm animals");
    EXPECT_TRUE(fs::is_regular_file(s.data_root() / "picture_packs/farm/pack.json"));

    // The opened picture coloured to completion, as a player taps its regions.
    colouring::Pic& opened = *s.apps->pic[shipped];
    ASSERT_FALSE(opened.sp_renderer.empty());
    for (const auto& region : opened.sp_renderer) {
      ASSERT_TRUE(region);
      s.tap_on(region->object());
    }
    EXPECT_EQ(s.apps->get_level(), 1) << "the pack's picture was finished";
    EXPECT_TRUE(s.apps->history->finished(shipped));
    s.app.step_until([&] { return s.shelf->background_done(); }, 20000);
    s.apps->btn_back_home();
    s.app.driver.step();
    scene::end_colouring_scene(s.app.scene);
    fs::copy(s.data_root(), kept.path(), fs::copy_options::recursive);
  }
  // Started again on the same data: the pack is on the grid with its progress, and can go.
  PacksScene again(server->port(), kept.path());
  const std::size_t with_pack = again.shown_pictures();
  ASSERT_TRUE(again.thumbs().find_child("pack_caption"));
  std::size_t finished_index = SIZE_MAX;
  for (std::size_t i = 0; i < again.apps->pic.size(); ++i)
    if (again.shelf->pack_of(i) == "farm" && finished_index == SIZE_MAX) finished_index = i;
  ASSERT_NE(finished_index, SIZE_MAX);
  EXPECT_TRUE(again.apps->history->finished(finished_index)) << "its progress came back";

  again.open_box();
  ASSERT_TRUE(again.row_button("farm", "btn_remove"));
  again.tap_on(*again.row_button("farm", "btn_remove"));
  auto* question = testsupport::top_window<tolvek::Tolvek_Window_Msg>(*again.hub);
  ASSERT_TRUE(question && question->panel_msg_btn && question->panel_msg_btn->child(0));
  again.tap_on(*question->panel_msg_btn->child(0));
  again.settle();
  EXPECT_EQ(again.shown_pictures(), with_pack - 8);
  EXPECT_FALSE(again.thumbs().find_child("pack_caption"));
  EXPECT_FALSE(fs::exists(again.data_root() / "picture_packs/farm"));
}

TEST_F(PicturePacksScene, OfflineTheLastListIsShownAndAllDataTakesThePacks) {
  ASSERT_TRUE(server);
  PacksScene s(server->port());
  s.open_box();
  s.tap_on(*s.row_button("sea", "btn_download"));
  ASSERT_TRUE(s.settle());
  s.apps->btn_back_home();
  server.reset();
  // The server went: the tile shows the list it saw last.
  s.hub->close_all_window();
  s.packs->btn_more_pictures();
  s.settle();
  ASSERT_EQ(s.packs->listed().size(), 2u);

  s.hub->close_all_window();
  const std::size_t pictures = s.shown_pictures();
  s.hub->act_delete_all_data_yes();
  for (int i = 0; i < 90; ++i) s.app.driver.step();
  EXPECT_FALSE(fs::exists(s.data_root() / "picture_packs"));
  EXPECT_EQ(s.shown_pictures(), pictures - 8);
  EXPECT_FALSE(s.thumbs().find_child("pack_caption"));
}

// A scripted server answering every request with a list of one pack until the box is open, then
// with the hostile pack.
struct HostileServer {
  testsupport::TestHttpServer http;
  HostileServer() {
    http.reply("/tolvek/action",
               {.body = R"([{"key":"farm","name":"Farm","tip":"Cows","icon":"","count":8,"size":100,"version":1}])",
                .content_type = "application/json"});
  }
  void answer_downloads_with(const std::string& pack) {
    http.reply("/tolvek/action", {.body = pack, .content_type = "application/json"});
  }
};

TEST(PicturePacksHostile, ABrokenOrHostilePackChangesNothingAndSaysSo) {
  const std::string script_svg =
      R"(<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><script>x()</script>)"
      R"(<g id=\"regions\"><rect id=\"r1\" width=\"9\" height=\"9\"/></g></svg>)";
  const std::string bad_svg_pack =
      R"({"key":"farm","version":1,"name":{"en":"Farm"},"pictures":[{"file":"cow.svg","title":"Cow",)"
      R"("titles":{"en":"Cow"},"kind":"pour","regions":1,"svg":")" + script_svg + R"("}]})";
  const struct {
    const char* what;
    std::string reply;
  } cases[] = {
      {"an SVG with a script", bad_svg_pack},
      {"not the shape", R"({"key":"farm","pictures":"none"})"},
      {"too large", R"({"key":"farm","padding":")" + std::string(colouring::packs::kMaxPackBytes, 'x') + R"("})"},
  };
  for (const auto& c : cases) {
    HostileServer server;
    PacksScene s(server.http.port());
    const std::size_t pictures = s.shown_pictures();
    const std::size_t cells = s.thumbs().child_count();
    s.open_box();
    server.answer_downloads_with(c.reply);
    s.tap_on(*s.row_button("farm", "btn_download"));
    ASSERT_TRUE(s.settle()) << c.what;
    auto* msg = testsupport::top_window<tolvek::Tolvek_Window_Msg>(*s.hub);
    ASSERT_TRUE(msg && msg->msg_txt) << c.what << ": a message says so";
    EXPECT_NE(msg->msg_txt->text.find("nothing was changed"), std::string::npos) << c.what;
    EXPECT_FALSE(s.apps->painting_shown()) << c.what;
    EXPECT_EQ(s.shown_pictures(), pictures) << c.what;
    EXPECT_EQ(s.thumbs().child_count(), cells) << c.what;
    EXPECT_FALSE(fs::exists(s.data_root() / "picture_packs/farm")) << c.what;
    EXPECT_FALSE(s.packs->busy()) << c.what;
  }
}

TEST(PicturePacksHostile, AServerThatStallsIsGivenUpAndChangesNothing) {
  HostileServer server;
  PacksScene s(server.http.port());
  const std::size_t pictures = s.shown_pictures();
  s.open_box();
  // The first piece of the pack, then nothing more until the test ends.
  server.http.reply("/tolvek/action", {.body = R"({"key":"farm",)", .content_type = "application/json",
                                       .chunks = 2, .chunked = false, .hold = true});
  s.tap_on(*s.row_button("farm", "btn_download"));
  ASSERT_TRUE(s.settle()) << "given up within the frames a settle runs";
  auto* msg = testsupport::top_window<tolvek::Tolvek_Window_Msg>(*s.hub);
  ASSERT_TRUE(msg && msg->msg_txt);
  EXPECT_NE(msg->msg_txt->text.find("nothing was changed"), std::string::npos);
  EXPECT_EQ(s.shown_pictures(), pictures);
  EXPECT_FALSE(fs::exists(s.data_root() / "picture_packs/farm"));
}

}  // namespace
