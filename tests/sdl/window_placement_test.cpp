/*
 * Checks how a window's placement survives between runs: it is written to a file, read back with
 * checks, and then fitted to the displays present. Reading gives nothing for a missing or
 * malformed file and raises a size that is too small to the minimum. Fitting comes after reading
 * and may shrink the window below that minimum again.
 */
#include "platform/sdl/window_placement.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// A window that overlaps a display is cut to its size and pushed inside: x 1500 with width 800
// becomes 1920 - 800 = 1120. One that touches no display is centred: (1920 - 800) / 2 = 560. With
// two displays the larger overlap wins: 1700 to 3300 covers 220 columns of the first and 1280 of
// the second.
TEST(WindowPlacement, AKeptPlacementIsFittedOnTheDisplaysThereAreNow) {
  const std::vector<DesktopArea> one{{0, 0, 1920, 1080}};
  const std::vector<DesktopArea> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* what;
    std::vector<DesktopArea> displays;
    WindowPlacement kept, fitted;
  } cases[] = {
      {"fits as it is", one, {100, 80, {1280, 720}}, {100, 80, {1280, 720}}},
      {"larger than the display", one, {100, 80, {2560, 1440}}, {0, 0, {1920, 1080}}},
      {"partly off the right and bottom edges", one, {1500, 900, {800, 600}}, {1120, 480, {800, 600}}},
      {"on a display that is gone", one, {2500, 100, {800, 600}}, {560, 240, {800, 600}}},
      {"far off to the upper left", one, {-5000, -5000, {640, 480}}, {640, 300, {640, 480}}},
      {"mostly on the second display", two, {1700, 50, {1600, 900}}, {1920, 50, {1280, 900}}},
      {"no displays known: left alone", {}, {-5000, 7, {9000, 5}}, {-5000, 7, {9000, 5}}},
  };
  for (const Case& c : cases) {
    WindowPlacement kept = c.kept, fitted = c.fitted;
    kept.fullscreen = fitted.fullscreen = true;  // the flags go along unchanged
    EXPECT_EQ(fit_on_displays(kept, c.displays), fitted) << c.what;
  }
}

TEST(WindowPlacement, IsKeptInAFileAndAFileThatHoldsNoneGivesNothing) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "window.json";
  EXPECT_FALSE(read_window_placement(file)) << "no file yet";
  const WindowPlacement kept{-30, 40, {900, 600}, true, false};
  ASSERT_TRUE(write_window_placement(file, kept));
  EXPECT_EQ(read_window_placement(file), kept);

  for (const char* text : {"", "not json", "[1,2]", R"({"x":1,"y":2,"width":0,"height":5})",
                           R"({"x":1,"y":2,"width":"800","height":600})", R"({"x":1.5,"y":2,"width":800,"height":600})",
                           R"({"x":1,"width":800,"height":600})", R"({"x":1,"y":2,"width":99999999,"height":600})"}) {
    // The temporary stream truncates the old text and closes at the end of the statement, so the
    // read below sees just this text.
    std::ofstream(file) << text;
    EXPECT_FALSE(read_window_placement(file)) << text;
  }
}

TEST(WindowPlacement, AKeptSizeTooSmallToPlayInComesBackAtTheSmallestThatIs) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "window.json";
  // The fixed sizes in the cases, such as 1000 and 900, must stay at or above this minimum, or the
  // expected values no longer hold.
  const int min_w = kMinKeptWindowSize.width, min_h = kMinKeptWindowSize.height;
  struct Case {
    int width, height;
    ScreenSize read;
  } cases[] = {
      {1, 1, {min_w, min_h}},
      {min_w - 1, 900, {min_w, 900}},
      {1000, 2, {1000, min_h}},
      {min_w, min_h, {min_w, min_h}},
      {1280, 720, {1280, 720}},
  };
  // Width and height are raised independently, and the position and flags come back unchanged.
  for (const Case& c : cases) {
    ASSERT_TRUE(write_window_placement(file, {10, 20, {c.width, c.height}, false, true}));
    const auto read = read_window_placement(file);
    ASSERT_TRUE(read) << c.width << "x" << c.height;
    EXPECT_EQ(*read, (WindowPlacement{10, 20, c.read, false, true})) << c.width << "x" << c.height;
  }
  // A display smaller than the smallest window still holds the whole window.
  ASSERT_TRUE(write_window_placement(file, {0, 0, {1, 1}, false, false}));
  // Reading raises 1x1 to the minimum, then fitting cuts that to 500x300, so the display's limit
  // has the last word.
  EXPECT_EQ(fit_on_displays(*read_window_placement(file), {{0, 0, 500, 300}}), (WindowPlacement{0, 0, {500, 300}}));
}

}  // namespace
}  // namespace platform
