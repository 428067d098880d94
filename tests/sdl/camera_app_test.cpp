// The camera in the real app against the real development server, driven through the automation
// channel: the demo player logs in, takes a photo with the test-pattern camera from the account
// form, opens it from the photo list in the editor, tints it red and saves it, picks the photo as
// the avatar and sends the form; the server then holds the edited photo as the player's avatar.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "framework/camera/photo_filters.h"
#include "framework/user/avatar_photo.h"
#include "platform/base/base64.h"
#include "platform/base/json.h"
#include "platform/headless/headless_camera.h"
#include "platform/image/png_codec.h"
#include "tests/sdl/app_driver.h"
#include "tests/sdl/app_process.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_images.h"

namespace {

using platform::Json;
using testsupport::AppProcess;
using testsupport::label_text;
using testsupport::png_file;

struct Driver : testsupport::AppDriver {
  // The row, under `under`, whose value label reads `text`.
  std::string row_saying(const std::string& under, const std::string& text) {
    const Json tree = ask({{"cmd", "tree"}});
    for (const Json& node : tree["nodes"]) {
      const std::string path = node.value("path", "");
      if (!node.value("shown", false) || !path.starts_with(under) || !path.ends_with("/value/value")) continue;
      if (label_text(tree, path) == text) return path.substr(0, path.size() - std::string("/value/value").size());
    }
    return "";
  }

  const Json* component(const std::string& path, const std::string& type) {
    tree_ = ask({{"cmd", "tree"}, {"path", path}});
    if (tree_["nodes"].empty()) return nullptr;
    for (const Json& c : tree_["nodes"][0]["components"])
      if (c["type"] == type) return &c;
    return nullptr;
  }
  Json tree_;
};

// The window root of a node's path: "Canvas/<window>".
std::string window_of(const std::string& path) { return path.substr(0, path.find("/card/")); }

// The seeded demo player logs in and opens the account form; returns the form's camera button.
std::string open_account_form(AppProcess& app, Driver& d) {
  EXPECT_EQ(d.ask({{"cmd", "frames"}, {"count", 2}})["ok"], true) << app.errors();
  EXPECT_TRUE(d.tap("Canvas/panel_home/top_bar/btn_user"));
  EXPECT_FALSE(d.wait_for("/buttons/btn_login").empty()) << app.errors();
  EXPECT_TRUE(d.tap("Canvas/Tolvek Window/card/body/field"));
  d.ask({{"cmd", "text"}, {"text", "demo"}});
  EXPECT_TRUE(d.tap("Canvas/Tolvek Window/card/body/field[1]"));
  d.ask({{"cmd", "text"}, {"text", "demo1234"}});
  EXPECT_TRUE(d.tap("Canvas/Tolvek Window/card/body/buttons/btn_login"));
  EXPECT_FALSE(d.wait_for("Window Account Information").empty()) << app.errors();
  // The row's name is the code's English until the account's pack has come, then the pack's.
  std::string update = d.row_saying("Canvas/Window Account Information", "Edit account");
  const Json pack_name = d.ask({{"cmd", "pref"}, {"key", "acc_edit"}})["value"];
  if (update.empty() && pack_name.is_string())
    update = d.row_saying("Canvas/Window Account Information", pack_name.get<std::string>());
  EXPECT_FALSE(update.empty());
  if (update.empty() || !d.tap(update)) return "";
  return d.wait_for("/avatar_panel/btn_camera");
}

// The photo stored in a slot of the photo list.
std::shared_ptr<platform::Image> stored_photo(Driver& d, int slot) {
  const Json stored = d.ask({{"cmd", "pref"}, {"key", "tolvek_img_photo_" + std::to_string(slot)}})["value"];
  if (!stored.is_string()) return nullptr;
  const auto png = platform::base64_decode(stored.get<std::string>());
  return png ? platform::decode_png(*png) : nullptr;
}

// The demo player's app against a development server of its own.
struct CameraApp : ::testing::Test {
  testsupport::TempDir dir;
  std::unique_ptr<devserver::DevServer> server = testsupport::start_devserver(dir.path() / "server");
  AppProcess app{dir.path(), {"--automation", "--headless", "--server-port", std::to_string(server ? server->port() : 0)}};
  Driver d{{app, {}}, {}};
  void SetUp() override { ASSERT_TRUE(server); }
};

TEST_F(CameraApp, APhotoTakenEditedAndPickedBecomesTheAvatarOnTheServer) {
  const std::string camera_button = open_account_form(app, d);
  ASSERT_FALSE(camera_button.empty()) << "no avatar row in the form";

  // A photo from the form's camera button.
  ASSERT_TRUE(d.tap(camera_button));
  const std::string take = d.wait_for("/camera_buttons/btn_take_photo");
  ASSERT_FALSE(take.empty());
  ASSERT_TRUE(d.tap(take));
  d.ask({{"cmd", "frames"}, {"count", 3}});
  EXPECT_EQ(d.ask({{"cmd", "pref"}, {"key", "leng_img_photo"}})["value"], 1);
  EXPECT_TRUE(d.shown("/camera_buttons/btn_take_photo").empty()) << "taking the photo closed the camera";

  // The photo, opened from the list in the editor, tinted red and saved.
  ASSERT_TRUE(d.tap(camera_button));
  const std::string library = d.wait_for("/camera_buttons/btn_photo_libary");
  ASSERT_FALSE(library.empty()) << "a photo exists: the list button shows";
  ASSERT_TRUE(d.tap(library));
  const std::string cell = d.wait_for("/content/photo_0");
  ASSERT_FALSE(cell.empty());
  ASSERT_TRUE(d.tap(cell));
  const std::string red = d.wait_for("/panel_edit_photo_tool_menu/btn_tool_red");
  ASSERT_FALSE(red.empty()) << "pressing the photo opens the editor";
  ASSERT_TRUE(d.tap(red));
  const std::string slider = d.wait_for("/panel_edit_photo_tool_val/controls/slider_edit_photo");
  ASSERT_FALSE(slider.empty());
  const Json rect = d.ask({{"cmd", "tree"}, {"path", slider}})["nodes"][0]["rect"];
  const double x = rect[0].get<double>() + rect[2].get<double>() * 0.8, y = rect[1].get<double>() + rect[3].get<double>() / 2;
  ASSERT_EQ(d.ask({{"cmd", "drag"}, {"from", slider}, {"to", {x, y}}, {"steps", 5}})["ok"], true);
  const Json* s = d.component(slider, "Slider");
  ASSERT_NE(s, nullptr);
  const float tint = (*s)["value"].get<float>();
  EXPECT_GT(tint, 0.5f) << "the drag moved the slider";
  ASSERT_TRUE(d.tap(window_of(slider) + "/card/body/panel_edit_photo_tool_val/controls/btn_save"));
  const auto photo = platform::make_test_pattern(640, 480);
  const auto edited = tolvek::color_text(*photo, tint, {1, 0, 0, 1});
  const auto saved = png_file(dir.path() / "tolvek-colouring" / "data" / "img_photo_0");
  ASSERT_TRUE(saved) << "Save wrote the edited photo";
  EXPECT_TRUE(testsupport::same_pixels(*saved, *edited));
  // The edited photo takes the place of the one opened: the list keeps one photo, now edited.
  EXPECT_EQ(d.ask({{"cmd", "pref"}, {"key", "leng_img_photo"}})["value"], 1);
  const auto in_list = stored_photo(d, 0);
  ASSERT_TRUE(in_list);
  EXPECT_TRUE(testsupport::same_pixels(*in_list, *edited)) << "the photo list holds the edited photo";
  ASSERT_TRUE(d.tap(window_of(slider) + "/card/header/close"));

  // The photo picked from the list becomes the avatar, and the form goes to the server.
  ASSERT_TRUE(d.tap(cell + "/buttons/photo_cell_button"));
  d.ask({{"cmd", "frames"}, {"count", 2}});
  EXPECT_TRUE(d.shown("/content/photo_0").empty()) << "picking closed the list";
  EXPECT_TRUE(d.shown("/camera_buttons/btn_take_photo").empty()) << "and the camera";
  const std::string done = d.row_saying(window_of(camera_button), "Done");
  ASSERT_FALSE(done.empty()) << "no Done row in the account form";
  ASSERT_TRUE(d.tap(done));
  ASSERT_FALSE(d.wait_for("Window Msg").empty()) << "no reply to the update\n" << app.errors();

  std::vector<std::filesystem::path> avatars;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "server" / "devserver-media" / "avatars"))
    if (entry.path().filename().string().starts_with("u")) avatars.push_back(entry.path());
  ASSERT_EQ(avatars.size(), 1u) << "the server stored one uploaded avatar";
  const auto on_server = png_file(avatars.front());
  ASSERT_TRUE(on_server);
  EXPECT_TRUE(testsupport::same_pixels(*on_server, *tolvek::avatar_of(*edited)))
      << "the edited photo from the list, as the form makes an avatar of it";
  d.ask({{"cmd", "quit"}});
  app.wait_exit();
}

// The camera's preview, as the screen shows it, against the photo then taken, for each setting of
// turn and mirror: at points of the preview where the photo is opaque, the screen shows the
// photo's colour there (the preview is drawn scaled, so up to a small difference).
TEST_F(CameraApp, ThePreviewShowsThePhotoAsItWillBeStored) {
  const std::string camera_button = open_account_form(app, d);
  ASSERT_FALSE(camera_button.empty()) << "no avatar row in the form";
  struct Case {
    const char* what;
    bool turn, mirror;
  } cases[] = {{"as it comes", false, false}, {"turned", true, false}, {"mirrored", false, true}, {"turned and mirrored", true, true}};
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(d.tap(camera_button));
    const std::string take = d.wait_for("/camera_buttons/btn_take_photo");
    ASSERT_FALSE(take.empty());
    const std::string buttons = take.substr(0, take.rfind('/'));
    if (c.turn) {
      ASSERT_TRUE(d.tap(buttons + "/btn_turn"));
    }
    if (c.mirror) {
      ASSERT_TRUE(d.tap(buttons + "/btn_mirror"));
    }
    const std::string preview = d.wait_for("/preview_holder/preview");
    ASSERT_FALSE(preview.empty());
    const Json rect = d.ask({{"cmd", "tree"}, {"path", preview}})["nodes"][0]["rect"];
    const std::filesystem::path shot = dir.path() / ("preview_" + std::to_string(slot) + ".png");
    ASSERT_EQ(d.ask({{"cmd", "screenshot"}, {"path", shot.string()}})["ok"], true);
    ASSERT_TRUE(d.tap(take));
    d.ask({{"cmd", "frames"}, {"count", 3}});
    const auto photo = stored_photo(d, slot++);
    ASSERT_TRUE(photo) << "the photo was stored";
    const auto screen = png_file(shot);
    ASSERT_TRUE(screen);
    const double rx = rect[0].get<double>(), ry = rect[1].get<double>();
    const double rw = rect[2].get<double>(), rh = rect[3].get<double>();
    EXPECT_NEAR(rw / rh, double(photo->width()) / photo->height(), 0.02) << "the preview has the photo's shape";
    int compared = 0;
    for (int i = 1; i < 10; ++i) {
      for (int j = 1; j < 10; ++j) {
        const double fx = i / 10.0, fy = j / 10.0;
        const int u = int(fx * photo->width()), v = int(fy * photo->height());
        bool opaque = true;  // around the point too: the edge of a turned photo is blended on screen
        for (int du = -3; du <= 3; ++du)
          for (int dv = -3; dv <= 3; ++dv) opaque = opaque && photo->get_pixel32(u + du, v + dv).a == 255;
        if (!opaque) continue;
        const platform::Rgba32 want = photo->get_pixel32(u, v);
        const platform::Rgba32 got = screen->get_pixel32(int(rx + fx * rw), int(ry + fy * rh));
        EXPECT_NEAR(got.r, want.r, 8) << "at " << fx << ", " << fy;
        EXPECT_NEAR(got.g, want.g, 8) << "at " << fx << ", " << fy;
        ++compared;
      }
    }
    EXPECT_GT(compared, 20) << "most of the photo is opaque";
  }
  d.ask({{"cmd", "quit"}});
  app.wait_exit();
}

}  // namespace
