// Any bytes as window.json: a placement read from it has a window of positive size, and fitted on a
// display it lies wholly on that display.
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/sdl/window_placement.h"
#include "tests/support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static testsupport::TempDir dir;
  static const std::filesystem::path file = dir / "window.json";
  fuzz::write_file(file, data, size);
  const auto placement = platform::read_window_placement(file);
  if (!placement) return 0;
  fuzz::expect(placement->size.width > 0 && placement->size.height > 0, "a window without a size");
  static const std::vector<std::vector<platform::DesktopArea>> desktops = {
      {{0, 0, 1920, 1080}},
      {{0, 0, 1280, 720}, {1280, -200, 800, 1280}},
      {{-1024, 0, 1024, 768}, {0, 0, 640, 480}},
  };
  for (const auto& displays : desktops) {
    const platform::WindowPlacement fitted = platform::fit_on_displays(*placement, displays);
    bool on_one = false;
    for (const platform::DesktopArea& d : displays)
      on_one |= fitted.x >= d.x && fitted.y >= d.y && fitted.size.width > 0 && fitted.size.height > 0 &&
                fitted.x + fitted.size.width <= d.x + d.width && fitted.y + fitted.size.height <= d.y + d.height;
    fuzz::expect(on_one, "a fitted window is not wholly on a display");
  }
  return 0;
}
