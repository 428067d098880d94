// The real game over its automation channel against the real development server: a fast drag
// with the brush as a new player makes it leaves a line, one step that undo, redo, the replay and
// a restart keep whole; and the brush shows beside its size as large as it paints, in both layouts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>

#include "platform/base/json.h"
#include "tests/sdl/app_process.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testsupport::AppProcess;
using testsupport::node_at;

constexpr const char* kPaint = "Canvas/panel_home/thumbs_view/thumbs/thumb[4]";  // the dinosaur, a paint picture
constexpr const char* kCanvas = "Canvas/panel_play/panel_draw/canvas";
constexpr const char* kSize = "Canvas/panel_play/menu_left/panel_size_paint/";
constexpr const char* kDab = "Canvas/panel_play/menu_left/panel_size_paint/brush_preview/window/dab";
constexpr const char* kUndo = "Canvas/panel_play/menu_history/btn_undo";
constexpr int kCanvasPixels = 1024;
constexpr Rgba32 kBrush{235, 64, 52, 255};  // the tray's first colour, chosen when a picture opens

struct Player {
  AppProcess& app;

  Json ok(const Json& request) {
    Json answer = app.ask(request);
    EXPECT_EQ(answer["ok"], true) << request << " -> " << answer << "\n" << app.errors();
    return answer;
  }
  void tap(const std::string& at) { ok({{"cmd", "tap"}, {"at", at}}); }
  Json node(const std::string& path) {
    const Json tree = app.ask({{"cmd", "tree"}, {"path", path}});
    const Json* found = node_at(tree, path);
    return found ? *found : Json();
  }
  Rect rect(const std::string& path) {
    const Json n = node(path);
    if (n.is_null()) return {};
    const Json& r = n["rect"];
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
  }
  std::shared_ptr<Image> screenshot(const fs::path& path) {
    ok({{"cmd", "screenshot"}, {"path", path.string()}});
    return testsupport::png_file(path);
  }
  void quit() {
    ok({{"cmd", "quit"}});
    const int status = app.wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << app.errors();
  }
};

std::vector<Rgba32> pixels_of(const Image& shot, const Rect& r) {
  return shot.get_pixels32({int(r.x), int(r.y), int(r.w), int(r.h)});
}

// A point of the screen where the line drawing (its lines and their soft edges) lies over the
// canvas: the white canvas shows there as something else.
bool drawing_at(const Image& fresh, int x, int y) { return fresh.get_pixel32(x, y) != Rgba32{255, 255, 255, 255}; }

TEST(BrushApp, AFastDragLeavesAWideLineThatUndoRedoReplayAndARestartKeepWhole) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  const std::vector<std::string> options{"--automation", "--headless", "--server-port", std::to_string(server->port())};
  Rect canvas;
  std::shared_ptr<Image> fresh, painted;
  {
    AppProcess process(dir.path(), options);
    ASSERT_TRUE(process.started());
    Player player{process};
    player.ok({{"cmd", "frames"}, {"count", 1}});
    player.tap(kPaint);
    canvas = player.rect(kCanvas);
    ASSERT_GT(canvas.w, 100);
    fresh = player.screenshot(dir.path() / "fresh.png");
    // Three reports across the canvas: a quick stroke of a mouse or a finger.
    const Vec2 from{canvas.x + canvas.w * 0.15f, canvas.y + canvas.h * 0.2f};
    const Vec2 to{canvas.x + canvas.w * 0.85f, canvas.y + canvas.h * 0.6f};
    player.ok({{"cmd", "drag"}, {"from", {from.x, from.y}}, {"to", {to.x, to.y}}, {"steps", 3}});
    painted = player.screenshot(dir.path() / "painted.png");
    ASSERT_TRUE(fresh && painted);
    // Along the path, and two pixels to either side of it (the brush it starts with draws a line
    // that shows), the brush's colour wherever the line drawing is not over it.
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    const Vec2 across{-(to.y - from.y) / length, (to.x - from.x) / length};
    int gaps = 0, seen = 0;
    for (int i = 0; i <= int(length); ++i) {
      for (const float side : {-2.0f, 0.0f, 2.0f}) {
        const float f = float(i) / length;
        const int x = int(std::lround(from.x + (to.x - from.x) * f + across.x * side));
        const int y = int(std::lround(from.y + (to.y - from.y) * f + across.y * side));
        if (drawing_at(*fresh, x, y)) continue;  // the drawing shades what is under it
        ++seen;
        if (painted->get_pixel32(x, y) != kBrush) ++gaps;
      }
    }
    EXPECT_GT(seen, int(length));
    EXPECT_EQ(gaps, 0) << "of " << seen << " points along the stroke, " << gaps << " are not painted";

    player.tap(kUndo);
    EXPECT_TRUE(pixels_of(*player.screenshot(dir.path() / "undone.png"), canvas) == pixels_of(*fresh, canvas))
        << "one undo takes the whole stroke back";
    player.tap("Canvas/panel_play/menu_history/btn_redo");
    EXPECT_TRUE(pixels_of(*player.screenshot(dir.path() / "redone.png"), canvas) == pixels_of(*painted, canvas))
        << "one redo brings the whole stroke back";
    player.tap("Canvas/panel_play/btn_back_home");
    player.quit();
  }
  AppProcess process(dir.path(), options);
  ASSERT_TRUE(process.started());
  Player player{process};
  player.ok({{"cmd", "frames"}, {"count", 1}});
  player.tap(kPaint);
  EXPECT_TRUE(pixels_of(*player.screenshot(dir.path() / "restarted.png"), canvas) == pixels_of(*painted, canvas))
      << "the saved canvas holds the whole stroke";
  player.tap("Canvas/panel_play/menu_history/btn_replay");
  player.ok({{"cmd", "advance"}, {"seconds", 6}});
  EXPECT_TRUE(pixels_of(*player.screenshot(dir.path() / "replayed.png"), canvas) == pixels_of(*painted, canvas))
      << "the saved step replays as the whole stroke";
  player.tap(kUndo);
  EXPECT_TRUE(pixels_of(*player.screenshot(dir.path() / "undone_after_restart.png"), canvas) == pixels_of(*fresh, canvas))
      << "the saved step undoes the whole stroke";
  player.quit();
}

// The preview's square is as large on the screen as one dab of the brush (its side in canvas
// pixels, shown at the canvas's size on the screen), in the drawing colour; it follows the size
// buttons, the zoom, a colour pick and the portrait layout.
TEST(BrushApp, TheBrushShowsBesideItsSizeAsLargeAsItPaints) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  AppProcess process(dir.path(), {"--automation", "--headless", "--server-port", std::to_string(server->port())});
  ASSERT_TRUE(process.started());
  Player player{process};
  player.ok({{"cmd", "frames"}, {"count", 1}});
  player.tap(kPaint);
  struct Step {
    const char* what;
    Json request;
    int size;
    const char* tint;
  } steps[] = {
      {"opened", {{"cmd", "frames"}, {"count", 1}}, 16, "#eb4034ff"},
      {"larger", {{"cmd", "tap"}, {"at", std::string(kSize) + "btn_add_size"}}, 21, "#eb4034ff"},
      {"zoomed in", {{"cmd", "tap"}, {"at", "Canvas/panel_play/menu_right/btn_zoom_in"}}, 21, "#eb4034ff"},
      {"another colour", {{"cmd", "tap"}, {"at", "Canvas/panel_play/menu_color/tools/paint_tool[6]"}}, 21, "#285ac8ff"},
      {"portrait", {{"cmd", "resize"}, {"width", 720}, {"height", 1280}}, 21, "#285ac8ff"},
      {"smaller", {{"cmd", "tap"}, {"at", std::string(kSize) + "btn_minus_size"}}, 16, "#285ac8ff"},
  };
  for (const Step& step : steps) {
    player.ok(step.request);
    player.ok({{"cmd", "frames"}, {"count", 1}});
    const Json size_text = player.node(std::string(kSize) + "size_text/text");
    EXPECT_EQ(size_text["components"][0]["text"], std::to_string(step.size)) << step.what;
    const Json dab = player.node(kDab);
    ASSERT_FALSE(dab.is_null()) << step.what;
    EXPECT_EQ(dab["shown"], true) << step.what;
    const float expected = float(step.size + 1) * player.rect(kCanvas).w / float(kCanvasPixels);
    const Rect square = player.rect(kDab);
    EXPECT_NEAR(square.w, expected, 0.5f) << step.what;
    EXPECT_NEAR(square.h, expected, 0.5f) << step.what;
    EXPECT_EQ(dab["components"][0]["tint"], step.tint) << step.what;
  }
  player.quit();
}

}  // namespace
}  // namespace platform
