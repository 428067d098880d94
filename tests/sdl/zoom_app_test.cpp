// The real game, started as the built program with --automation --headless against the real
// development server: a zoomed picture, of either kind and in either layout, is drawn and tapped
// only inside its stage, never behind the toolbars around it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "platform/base/json.h"
#include "tests/sdl/app_process.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using testsupport::AppProcess;
using testsupport::node_at;

constexpr const char* kZoomIn = "Canvas/panel_play/menu_right/btn_zoom_in";
constexpr const char* kZoomColumn = "Canvas/panel_play/menu_right";  // its zoom factor changes
// The brush's preview grows with the zoom, as the brush does on the screen.
constexpr const char* kBrushPreview = "Canvas/panel_play/menu_left/panel_size_paint/brush_preview";
constexpr const char* kUndo = "Canvas/panel_play/menu_history/btn_undo";

Json ok(AppProcess& app, const Json& request) {
  Json answer = app.ask(request);
  EXPECT_EQ(answer["ok"], true) << request << " -> " << answer << "\n" << app.errors();
  return answer;
}

Json node(AppProcess& app, const std::string& path) {
  const Json tree = app.ask({{"cmd", "tree"}, {"path", path}});
  const Json* found = node_at(tree, path);
  return found ? *found : Json();
}

// The world rect of a node, in screen pixels with row 0 at the bottom, as screenshots have it.
IntRect rect_of(AppProcess& app, const std::string& path) {
  const Json r = node(app, path)["rect"];
  if (!r.is_array()) return {};
  return {int(r[0].get<float>()), int(r[1].get<float>()), int(r[2].get<float>()), int(r[3].get<float>())};
}

std::shared_ptr<Image> screenshot(AppProcess& app, const std::filesystem::path& file) {
  ok(app, {{"cmd", "screenshot"}, {"path", file.string()}});
  return testsupport::png_file(file);
}

// The pixels that differ between two screenshots outside the rects given.
int differing_outside(const Image& a, const Image& b, std::initializer_list<IntRect> left_out) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      bool out = false;
      for (const IntRect& r : left_out) out = out || (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h);
      if (!out && a.get_pixel32(x, y) != b.get_pixel32(x, y)) ++differing;
    }
  }
  return differing;
}

TEST(ZoomApp, AZoomedPictureIsDrawnAndTappedOnlyInsideItsStage) {
  testsupport::TempDir dir;
  const auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  const struct {
    const char* layout;
    int width, height;
  } layouts[] = {{"landscape", 1280, 720}, {"portrait", 720, 1280}};
  const struct {
    const char* kind;
    const char* thumb;
    const char* stage;  // what holds the zoomed picture, at the stage's place
    bool whats_left;    // the light bulb zooms to a region away from the middle
  } pictures[] = {
      {"pour", "Canvas/panel_home/thumbs_view/thumbs/thumb", "Canvas/picture_stage", true},
      {"paint", "Canvas/panel_home/thumbs_view/thumbs/thumb[4]", "Canvas/panel_play/panel_draw", false},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.layout);
    testsupport::TempDir data;
    AppProcess app(data.path(), {"--automation", "--headless", "--server-port", std::to_string(server->port()), "--size",
                                 std::to_string(layout.width) + "x" + std::to_string(layout.height)});
    ASSERT_TRUE(app.started());
    ok(app, {{"cmd", "advance"}, {"seconds", 1.5}});  // the orientation watcher has seen the screen
    for (const auto& picture : pictures) {
      SCOPED_TRACE(picture.kind);
      ok(app, {{"cmd", "tap"}, {"at", picture.thumb}});
      ok(app, {{"cmd", "tap"}, {"at", "Canvas/panel_play/menu_right/btn_zoom_center"}});
      const IntRect stage = rect_of(app, picture.stage);
      ASSERT_GT(stage.w, 0);
      const IntRect column = rect_of(app, kZoomColumn);
      const IntRect preview = node(app, kBrushPreview).value("shown", false) ? rect_of(app, kBrushPreview) : IntRect{};
      const auto unzoomed = screenshot(app, data.path() / "unzoomed.png");
      ASSERT_TRUE(unzoomed);
      auto expect_inside = [&](const std::string& how) {
        SCOPED_TRACE(how + " to " + node(app, "Canvas/panel_play/menu_right/zoom_text/text")["components"][0].value("text", ""));
        const auto zoomed = screenshot(app, data.path() / "zoomed.png");
        ASSERT_TRUE(zoomed);
        EXPECT_EQ(differing_outside(*unzoomed, *zoomed, {stage, column, preview}), 0) << "the picture spreads out of its stage";
      };
      if (picture.whats_left) {
        for (int i = 0; i < 2; ++i) ok(app, {{"cmd", "tap"}, {"at", "Canvas/panel_play/menu_right/btn_whats_left"}});
        ok(app, {{"cmd", "advance"}, {"seconds", 0.5}});
        expect_inside("zoomed by the light bulb");
        ok(app, {{"cmd", "tap"}, {"at", "Canvas/panel_play/menu_right/btn_zoom_center"}});
      }
      int presses = 0;
      for (const int wanted : {5, 10, 15}) {  // 2x, 3x, 4x
        for (; presses < wanted; ++presses) ok(app, {{"cmd", "tap"}, {"at", kZoomIn}});
        expect_inside("zoomed in");
      }
      // Just outside each edge of the stage, where the zoomed picture would be.
      const int m = 6, cx = stage.x + stage.w / 2, cy = stage.y + stage.h / 2;
      for (const auto& at : {std::pair{stage.x - m, cy}, std::pair{stage.x + stage.w + m, cy}, std::pair{cx, stage.y - m},
                             std::pair{cx, stage.y + stage.h + m}}) {
        ok(app, {{"cmd", "tap"}, {"at", {at.first, at.second}}});
      }
      EXPECT_EQ(node(app, kUndo)["shown"], false) << "a tap outside the stage coloured the picture";
      ok(app, {{"cmd", "tap"}, {"at", "Canvas/panel_play/btn_back_home"}});
    }
    ok(app, {{"cmd", "quit"}});
    const int status = app.wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << app.errors();
  }
}

}  // namespace
}  // namespace platform
