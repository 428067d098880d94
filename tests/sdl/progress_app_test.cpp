// The real game, started as the built program with --automation --headless: the history buttons
// as a player reaches them, the progress found again after a restart, and after a SIGKILL at any
// moment of painting.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "framework/hub/pref_keys.h"
#include "game/progress_blocks.h"
#include "game/progress_unit.h"
#include "game/step_log.h"
#include "platform/base/json.h"
#include "platform/image/png_codec.h"
#include "platform/store/data_folder.h"
#include "platform/store/pref_store.h"
#include "tests/support/file_size_limit.h"
#include "tests/sdl/app_process.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testsupport::AppProcess;
using testsupport::label_text;
using testsupport::node_at;

constexpr const char* kPour = "Canvas/panel_home/thumbs_view/thumbs/thumb";  // the first picture, a pour one
constexpr const char* kPaint = "Canvas/panel_home/thumbs_view/thumbs/thumb[4]";
constexpr const char* kStage = "Canvas/picture_stage/pic_0";
constexpr const char* kCanvas = "Canvas/panel_play/panel_draw/canvas";
constexpr const char* kBar = "Canvas/panel_play/menu_history/";
constexpr const char* kHome = "Canvas/panel_play/btn_back_home";
constexpr int kCanvasPixels = 1024;
constexpr Rgba32 kBrush{235, 64, 52, 255};  // the tray's first colour, chosen when a picture opens

Json ok(AppProcess& app, const Json& request) {
  Json answer = app.ask(request);
  EXPECT_EQ(answer["ok"], true) << request << " -> " << answer << "\n" << app.errors();
  return answer;
}
void tap(AppProcess& app, const std::string& at) { ok(app, {{"cmd", "tap"}, {"at", at}}); }
void tap(AppProcess& app, Vec2 at) { ok(app, {{"cmd", "tap"}, {"at", {at.x, at.y}}}); }

std::string tint(AppProcess& app, int region) {
  const std::string path = std::string(kStage) + "/r" + std::to_string(region);
  const Json tree = app.ask({{"cmd", "tree"}, {"path", path}});
  const Json* node = node_at(tree, path);
  return node ? (*node)["components"][0]["tint"].get<std::string>() : "(no region)";
}
bool shown(AppProcess& app, const std::string& path) {
  const Json tree = app.ask({{"cmd", "tree"}, {"path", path}});
  const Json* node = node_at(tree, path);
  return node && (*node)["shown"] == true;
}
// The world rect of a node; screenshots have their row 0 at the bottom as well.
Rect rect_of(AppProcess& app, const std::string& path) {
  const Json tree = app.ask({{"cmd", "tree"}, {"path", path}});
  const Json* node = node_at(tree, path);
  if (!node) return {};
  const Json& r = (*node)["rect"];
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}
void start(AppProcess& app) {
  ASSERT_TRUE(app.started());
  ok(app, {{"cmd", "frames"}, {"count", 1}});
}
void quit(AppProcess& app) {
  ok(app, {{"cmd", "quit"}});
  const int status = app.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << app.errors();
}
std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The one picture's folder of saved progress, or nothing.
std::optional<fs::path> progress_of(const fs::path& dir) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir / "tolvek-colouring" / "data" / "progress", error)) {
    if (entry.is_directory()) return entry.path();
  }
  return std::nullopt;
}

TEST(ProgressApp, TheHistoryButtonsWorkAndThePictureIsAsItWasAfterARestart) {
  testsupport::TempDir dir;
  std::string r1, r2;
  {
    AppProcess app(dir.path());
    start(app);
    tap(app, kPour);
    EXPECT_FALSE(shown(app, std::string(kBar) + "btn_undo")) << "nothing to undo yet";
    tap(app, std::string(kStage) + "/r1");
    tap(app, "Canvas/panel_play/menu_color/tools/paint_tool[5]");
    tap(app, std::string(kStage) + "/r2");
    r1 = tint(app, 1);
    r2 = tint(app, 2);
    ASSERT_NE(r1, r2);
    tap(app, std::string(kBar) + "btn_undo");
    EXPECT_EQ(tint(app, 2), "#ffffffff");
    tap(app, std::string(kBar) + "btn_redo");
    EXPECT_EQ(tint(app, 2), r2);
    tap(app, std::string(kStage) + "/r3");
    tap(app, std::string(kBar) + "btn_undo");  // r3 is white again, and stays so after the restart
    tap(app, kHome);
    quit(app);
  }
  {
    AppProcess app(dir.path());
    start(app);
    tap(app, kPour);
    EXPECT_EQ(tint(app, 1), r1);
    EXPECT_EQ(tint(app, 2), r2);
    EXPECT_EQ(tint(app, 3), "#ffffffff");
    ASSERT_TRUE(shown(app, std::string(kBar) + "btn_redo")) << "the history came back too";
    tap(app, std::string(kBar) + "btn_undo");
    EXPECT_EQ(tint(app, 2), "#ffffffff");
    tap(app, std::string(kBar) + "btn_redo");
    tap(app, "Canvas/panel_play/menu_left/btn_reset");
    EXPECT_EQ(tint(app, 1), "#ffffffff");
    quit(app);  // on the painting screen: quitting saves too
  }
  AppProcess app(dir.path());
  start(app);
  tap(app, kPour);
  EXPECT_EQ(tint(app, 1), "#ffffffff") << "a reset clears the saved picture";
  tap(app, std::string(kBar) + "btn_undo");
  EXPECT_EQ(tint(app, 1), r1) << "and can still be undone after a restart";
  quit(app);
}

// The pixels of `area` on the screen as the app draws it now.
std::vector<Rgba32> screen_pixels(AppProcess& app, const Rect& area, const fs::path& file) {
  ok(app, {{"cmd", "screenshot"}, {"path", file.string()}});
  const auto shot = testsupport::png_file(file);
  if (!shot) return {};
  return shot->get_pixels32({int(area.x), int(area.y), int(area.w), int(area.h)});
}

// Moves the keyboard's focus frame onto the painting screen's button at `path`: up from the
// picture to the top row, then along it.
bool focus_on(AppProcess& app, const std::string& path) {
  constexpr const char* kFrame = "Canvas/panel_play/focus_button";
  const Rect target = rect_of(app, path);
  auto on_target = [&] {
    const Rect f = rect_of(app, kFrame);
    return shown(app, kFrame) && f.x + f.w / 2 == target.x + target.w / 2 && f.y + f.h / 2 == target.y + target.h / 2;
  };
  auto key = [&](const char* name) {
    ok(app, {{"cmd", "key"}, {"name", name}});
    ok(app, {{"cmd", "frames"}, {"count", 1}});  // the frame follows the focus at the next frame
  };
  for (int i = 0; i < 12 && !shown(app, kFrame); ++i) key("UpArrow");
  for (const char* name : {"LeftArrow", "RightArrow"}) {
    for (int i = 0; i < 8 && !on_target(); ++i) key(name);
  }
  return on_target();
}

// While a replay runs its button is a stop button, pressed with a tap or with Space on the
// keyboard's focus frame; stopping puts the picture back exactly as it was before the replay.
TEST(ProgressApp, TheReplayButtonStopsAReplayAndLeavesThePictureAsItWas) {
  testsupport::TempDir dir;
  const auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  const std::string replay = std::string(kBar) + "btn_replay";
  const struct {
    const char* way;
    bool keyboard;
  } ways[] = {{"a tap", false}, {"the keyboard", true}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    testsupport::TempDir data;
    AppProcess app(data.path(), {"--automation", "--headless", "--server-port", std::to_string(server->port())});
    start(app);
    tap(app, kPour);
    const char* cells[] = {"paint_tool", "paint_tool[3]", "paint_tool[5]"};
    std::vector<std::string> coloured;
    for (int r = 1; r <= 3; ++r) {
      tap(app, std::string("Canvas/panel_play/menu_color/tools/") + cells[r - 1]);
      tap(app, std::string(kStage) + "/r" + std::to_string(r));
      coloured.push_back(tint(app, r));
    }
    const Rect button = rect_of(app, replay);
    if (w.keyboard) ASSERT_TRUE(focus_on(app, replay));
    const auto glyph = screen_pixels(app, button, data.path() / "idle.png");
    auto press = [&] {
      if (w.keyboard) {
        ok(app, {{"cmd", "key"}, {"name", "Space"}});
      } else {
        tap(app, replay);
      }
    };
    press();
    ok(app, {{"cmd", "advance"}, {"seconds", 2.0}});  // of about five
    EXPECT_EQ(tint(app, 3), "#ffffffff") << "the replay runs";
    ASSERT_TRUE(shown(app, replay)) << "a replay can be stopped";
    EXPECT_NE(screen_pixels(app, button, data.path() / "replaying.png"), glyph) << "the button shows that it stops";
    press();
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(tint(app, r), coloured[std::size_t(r - 1)]) << "region " << r;
    EXPECT_EQ(screen_pixels(app, button, data.path() / "stopped.png"), glyph) << "the replay button again";
    press();
    EXPECT_EQ(tint(app, 1), "#ffffffff") << "and it replays again";
    quit(app);
  }
}

TEST(ProgressApp, APaintedCanvasLooksTheSameAfterARestart) {
  testsupport::TempDir dir;
  const fs::path fresh = dir.path() / "fresh.png", before = dir.path() / "before.png", after = dir.path() / "after.png";
  Rect canvas_rect;
  {
    AppProcess app(dir.path());
    start(app);
    tap(app, kPaint);
    ok(app, {{"cmd", "screenshot"}, {"path", fresh.string()}});
    canvas_rect = rect_of(app, kCanvas);
    for (int i = 0; i < 3; ++i) tap(app, "Canvas/panel_play/menu_left/panel_size_paint/btn_add_size");
    ok(app, {{"cmd", "drag"}, {"from", {450, 200}}, {"to", {800, 500}}, {"steps", 20}});
    tap(app, kHome);
    tap(app, kPaint);
    ok(app, {{"cmd", "screenshot"}, {"path", before.string()}});
    quit(app);
  }
  AppProcess app(dir.path());
  start(app);
  tap(app, kPaint);
  ok(app, {{"cmd", "screenshot"}, {"path", after.string()}});
  quit(app);
  // The canvas's part of the screen (the brush size shown beside it starts at 1 again).
  const auto a = decode_png(read_file(before)), b = decode_png(read_file(after)), blank = decode_png(read_file(fresh));
  ASSERT_TRUE(a && b && blank);
  const IntRect shown{int(canvas_rect.x), int(canvas_rect.y), int(canvas_rect.w), int(canvas_rect.h)};
  EXPECT_TRUE(a->get_pixels32(shown) == b->get_pixels32(shown)) << "the canvas after the restart differs from the one before";
  EXPECT_FALSE(a->get_pixels32(shown) == blank->get_pixels32(shown)) << "nothing was painted";
}

// Each round paints one pixel of its own on the paint picture (the first change of a visit is
// saved at once) and is killed a little later, while that save is under way or just after; every
// fifth round quits instead. After each round the saved canvas and step log read whole, a pixel
// once saved is never lost again, and a round that quit lost nothing.
TEST(ProgressApp, KilledWhileSavingItLosesAtMostTheLastSecondAndNeverASavedPicture) {
  constexpr int kRounds = 50;
  testsupport::TempDir dir;
  std::set<int> saved;  // rounds whose pixel reached the disk
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    AppProcess app(dir.path());
    start(app);
    tap(app, kPaint);
    const Rect r = rect_of(app, kCanvas);
    ASSERT_GT(r.w, 0);
    const float rx = r.x, ry = r.y, rw = r.w, rh = r.h;
    const int px = 100 + 15 * round, py = 300 + 7 * (round % 5);
    tap(app, Vec2{rx + (float(px) + 0.5f) * rw / kCanvasPixels, ry + (float(py) + 0.5f) * rh / kCanvasPixels});
    const bool graceful = round % 5 == 4;
    if (graceful) {
      quit(app);
    } else {
      usleep(useconds_t(1000 * (round % 12) * 12));  // from at once to well after the save
      app.kill();
    }
    const auto folder = progress_of(dir.path());
    ASSERT_TRUE(folder || !graceful);
    if (!folder) continue;
    // The unit reads whole, or (killed before its first save) is not there at all.
    const DataFolder data(dir.path() / "tolvek-colouring" / "data");
    const auto unit = colouring::read_progress(data, folder->filename().string());
    ASSERT_TRUE(unit || !colouring::has_progress(data, folder->filename().string())) << "the saved progress does not read";
    if (!unit || !unit->canvas) continue;
    const auto image = decode_png(*unit->canvas);
    ASSERT_TRUE(image) << "the saved canvas does not decode";
    ASSERT_EQ(image->width(), kCanvasPixels);
    if (!unit->blocks.empty()) ASSERT_TRUE(colouring::lay_blocks(unit->blocks, *image)) << "the saved blocks do not fit";
    EXPECT_TRUE(colouring::Step_Log::decode(unit->steps, kCanvasPixels)) << "the saved step log does not read";
    auto painted = [&](int r) { return image->get_pixel32(100 + 15 * r, 300 + 7 * (r % 5)) == kBrush; };
    for (int r : saved) EXPECT_TRUE(painted(r)) << "the pixel of round " << r << " was lost";
    if (graceful) EXPECT_TRUE(painted(round)) << "a quit lost the last pixel";
    if (painted(round)) saved.insert(round);
  }
  RecordProperty("rounds_whose_pixel_was_saved", int(saved.size()));
  EXPECT_GE(saved.size(), std::size_t(kRounds / 5));
}

fs::path prefs_file(const fs::path& dir) { return dir / "tolvek-colouring" / "prefs.sqlite"; }
DataFolder data_of(const fs::path& dir) { return DataFolder(dir / "tolvek-colouring" / "data"); }
constexpr const char* kMessage = "Canvas/Window Msg/card/body/text/text";

// Colours r1 and r2 of the first pour picture with two tray colours and goes home; their tints.
std::pair<std::string, std::string> colour_two(AppProcess& app) {
  tap(app, kPour);
  tap(app, std::string(kStage) + "/r1");
  tap(app, "Canvas/panel_play/menu_color/tools/paint_tool[5]");
  tap(app, std::string(kStage) + "/r2");
  auto tints = std::pair{tint(app, 1), tint(app, 2)};
  tap(app, kHome);
  return tints;
}

// The preference store holds settings only: whatever happens to it, the colouring stays.
TEST(ProgressApp, ADamagedPreferenceStoreLosesNoColouring) {
  const struct {
    const char* name;
    void (*damage)(const fs::path& prefs);
  } damages[] = {
      {"garbage in its place", [](const fs::path& prefs) { testsupport::write_text(prefs, std::string(8192, 'x')); }},
      {"a folder in its place",
       [](const fs::path& prefs) {
         fs::remove(prefs);
         fs::create_directories(prefs / "inside");
       }},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.name);
    testsupport::TempDir dir;
    std::pair<std::string, std::string> tints;
    {
      AppProcess app(dir.path());
      start(app);
      tints = colour_two(app);
      quit(app);
    }
    for (const char* companion : {"-wal", "-shm"}) fs::remove(prefs_file(dir.path()).string() + companion);
    d.damage(prefs_file(dir.path()));
    AppProcess app(dir.path());
    start(app);
    EXPECT_EQ(label_text(app.ask({{"cmd", "tree"}, {"path", kMessage}}), kMessage),
              "Your settings and level could not be read, so they start afresh. Your coloured pictures are all "
              "still here. The old file was kept beside the new one.");
    tap(app, "Canvas/Window Msg/card/body/buttons/window_msg_button");
    tap(app, kPour);
    EXPECT_EQ(tint(app, 1), tints.first);
    EXPECT_EQ(tint(app, 2), tints.second);
    EXPECT_EQ(tint(app, 3), "#ffffffff");
    quit(app);
  }
}

// Progress saved before it was one unit: tints and presses in the preference store, the step log
// beside them in the picture's folder. It opens as it was and is moved into the unit once.
TEST(ProgressApp, ProgressKeptTheOldWayIsReadOnceAndMovedIntoItsFolder) {
  testsupport::TempDir dir;
  {
    AppProcess app(dir.path());  // only to learn the picture's key
    start(app);
    colour_two(app);
    quit(app);
  }
  const auto folder = progress_of(dir.path());
  ASSERT_TRUE(folder);
  const std::string key = folder->filename().string();
  fs::remove_all(*folder);
  constexpr Rgba32 kBlue{40, 80, 200, 255}, kWhite{255, 255, 255, 255};
  {
    PrefStore prefs(prefs_file(dir.path()));
    ASSERT_TRUE(prefs.is_open());
    const std::int64_t blue = 0x2850C8FF;
    for (int r : {0, 1}) {  // the store counts regions from 0: r1 and r2
      ASSERT_TRUE(prefs.set_int(std::string(tolvek::pref_keys::progress_tint_prefix) + key + "_" + std::to_string(r), blue));
    }
    ASSERT_TRUE(prefs.set_int(std::string(tolvek::pref_keys::progress_presses_prefix) + key, 2));
  }
  colouring::Step_Log old_log;
  old_log.push({colouring::Step::Kind::fill, {{0, kWhite, kBlue}}, {}});
  old_log.push({colouring::Step::Kind::fill, {{1, kWhite, kBlue}}, {}});
  const auto encoded = old_log.encode();
  testsupport::write_text(*folder / "steps", std::string(encoded.begin(), encoded.end()));
  {
    AppProcess app(dir.path());
    start(app);
    tap(app, kPour);
    EXPECT_EQ(tint(app, 1), "#2850c8ff");
    EXPECT_EQ(tint(app, 2), "#2850c8ff");
    tap(app, std::string(kBar) + "btn_undo");
    EXPECT_EQ(tint(app, 2), "#ffffffff") << "the old step log came along";
    tap(app, std::string(kBar) + "btn_redo");
    quit(app);
  }
  {
    PrefStore prefs(prefs_file(dir.path()));
    for (int r : {0, 1}) {
      EXPECT_FALSE(prefs.has_key(std::string(tolvek::pref_keys::progress_tint_prefix) + key + "_" + std::to_string(r)));
    }
    EXPECT_FALSE(prefs.has_key(std::string(tolvek::pref_keys::progress_presses_prefix) + key));
  }
  EXPECT_FALSE(fs::exists(*folder / "steps")) << "the old step log was moved";
  const auto unit = colouring::read_progress(data_of(dir.path()), key);
  ASSERT_TRUE(unit);
  ASSERT_GT(unit->colours.tints.size(), 2u);
  EXPECT_EQ(unit->colours.tints[0], kBlue);
  EXPECT_EQ(unit->colours.tints[1], kBlue);
  EXPECT_EQ(unit->colours.presses, 2);
  // Now the store can go and the picture stays.
  fs::remove(prefs_file(dir.path()));
  AppProcess app(dir.path());
  start(app);
  tap(app, kPour);
  EXPECT_EQ(tint(app, 2), "#2850c8ff");
  quit(app);
}

// The text of a message window that comes up within a few seconds of real time (the saver writes
// off the frame loop), closed again; empty when none does.
std::string take_message(AppProcess& app, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    ok(app, {{"cmd", "advance"}, {"seconds", 0.1}});
    const Json tree = app.ask({{"cmd", "tree"}, {"path", kMessage}});
    if (tree.contains("nodes") && node_at(tree, kMessage)) {  // none: the request names no object
      const std::string said = label_text(tree, kMessage);
      tap(app, "Canvas/Window Msg/card/body/buttons/window_msg_button");
      return said;
    }
    usleep(20'000);
  }
  return {};
}

// When nothing can be written, the player hears of it once, and a picture opened again keeps the
// colours it was left with.
TEST(ProgressApp, WhenNothingCanBeSavedThePlayerIsToldOnceAndThePictureKeepsItsColours) {
  const struct {
    const char* name;
    bool full_disk;  // or a file where the progress folder would be
  } cases[] = {{"a full disk", true}, {"no room for the progress folder", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    {
      AppProcess app(dir.path());  // a first start with room, as the player's disk once had
      start(app);
      quit(app);
    }
    if (!c.full_disk) testsupport::write_text(dir.path() / "tolvek-colouring" / "data" / "progress", "in the way");
    std::optional<AppProcess> started;
    {
      std::optional<testsupport::FileSizeLimit> full;
      if (c.full_disk) full.emplace(0);  // the app inherits it; the test's own output does not
      started.emplace(dir.path());
    }
    AppProcess& app = *started;
    start(app);
    std::string said = take_message(app, 3);  // settings that cannot be written are told at once
    tap(app, kPour);
    tap(app, std::string(kStage) + "/r1");  // the first fill of a visit is saved at once
    if (said.empty()) said = take_message(app, 300);
    EXPECT_EQ(said, "The game cannot save on this computer at the moment: the disk may be full or locked. Your "
                    "colouring stays on the screen, and the game will keep trying to save it.");
    const std::string coloured = tint(app, 1);
    tap(app, kHome);
    tap(app, kPour);
    EXPECT_EQ(tint(app, 1), coloured) << "the picture opens as the player left it";
    tap(app, std::string(kStage) + "/r3");
    tap(app, kHome);
    EXPECT_EQ(take_message(app, 20), "") << "told once";
    if (c.full_disk) {
      quit(app);
      continue;
    }
    // Room again: what could not be saved is saved, at the latest when the game closes.
    fs::remove(dir.path() / "tolvek-colouring" / "data" / "progress");
    quit(app);
    AppProcess again(dir.path());
    start(again);
    tap(again, kPour);
    EXPECT_EQ(tint(again, 1), coloured) << "saved once there was room";
    EXPECT_NE(tint(again, 3), "#ffffffff");
    quit(again);
  }
}

}  // namespace
}  // namespace platform
