#include <gtest/gtest.h>

#include <SDL.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "platform/sdl/desktop_platform.h"
#include "platform/sdl/desktop_window.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/ui_renderer.h"
#include "tests/sdl/demo_scene.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace platform {
namespace {

// Window tests need an X display. Without one, the test runs itself again under xvfb-run (a
// virtual display) and passes or fails with that run.
bool rerun_under_xvfb(const char* test_name, int& status) {
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return false;
  const std::string filter = std::string("--gtest_filter=") + test_name;
  char* argv[] = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>(self.c_str()),
                  const_cast<char*>(filter.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xvfb-run", nullptr, nullptr, argv, environ) != 0) return false;
  waitpid(pid, &status, 0);
  return true;
}

std::shared_ptr<Image> window_pixels(SDL_Window* window) {
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  SDL_Surface* rgba = shown ? SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (!rgba) return nullptr;
  auto image = std::make_shared<Image>(rgba->w, rgba->h);
  for (int row = 0; row < rgba->h; ++row) {
    const auto* src = reinterpret_cast<const Rgba32*>(static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch);
    for (int x = 0; x < rgba->w; ++x) {
      Rgba32 c = src[x];
      c.a = 255;  // a window has no alpha
      image->set_pixel32(x, rgba->h - 1 - row, c);
    }
  }
  SDL_FreeSurface(rgba);
  return image;
}

TEST(DesktopWindow, ShowsExactlyTheOffscreenPixels) {
  if (!getenv("DISPLAY")) {
    int status = -1;
    if (!rerun_under_xvfb("DesktopWindow.ShowsExactlyTheOffscreenPixels", status)) {
      GTEST_SKIP() << "no DISPLAY, and xvfb-run (package xvfb) cannot be started";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run under xvfb-run failed";
    return;
  }
  testsupport::TempDir dir;
  DesktopOptions options;
  options.size = {640, 400};
  options.data_root = dir.path();
  Scene scene;
  DesktopPlatform platform(options, scene.game_clock());
  ASSERT_TRUE(platform.ok());
  FrameLoop loop(scene);
  platform.attach(scene, loop);
  EXPECT_EQ(scene.screen_size(), (Vec2{640, 400}));
  testsupport::build_demo_scene(scene);
  loop.frame(1.0 / 60);  // polls the window's events and presents a frame
  const auto offscreen = platform.capture();
  ASSERT_TRUE(offscreen);

  // The window shows the same pixels: draw the same tree into a window of its own.
  DesktopWindow window("test", {640, 400});
  ASSERT_TRUE(window.ok());
  FontLibrary fonts;
  UiRenderer renderer(640, 400, fonts);
  renderer.draw(scene);
  window.present(renderer.target().surface(), ScreenRegion::whole(640, 400));
  const auto shown = window_pixels(window.handle());
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->width(), 640);
  ASSERT_EQ(shown->height(), 400);
  int differing = 0;
  for (int i = 0; i < 640 * 400; ++i) differing += shown->pixels()[i] == offscreen->pixels()[i] ? 0 : 1;
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace platform
