#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/desktop_platform.h"
#include "platform/sdl/desktop_window.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/ui_renderer.h"
#include "platform/widgets/image_widget.h"
#include "tests/support/placed_object.h"
#include "tests/sdl/demo_scene.h"
#include "tests/support/temp_dir.h"
#include "tests/sdl/virtual_display.h"

namespace platform {
namespace {

using testsupport::rerun_under_xvfb;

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

// The first of SDL's render drivers that is accelerated and can draw into textures, or -1.
int accelerated_driver() {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    const Uint32 wanted = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & wanted) == wanted) return i;
  }
  return -1;
}

// Where the display offers an accelerated renderer, it draws what the offscreen renderer draws:
// the same pictures scaled, tinted and sliced, the same texts, within a small tolerance (a GPU
// rasterises edges its own way).
TEST(DesktopWindow, AcceleratedRendererDrawsTheOffscreenPixels) {
  if (!getenv("DISPLAY")) {
    // OpenGL drivers keep memory for the process's life and are unloaded before LeakSanitizer
    // reports, so their leaks cannot be told from ours by library: the run on the virtual display
    // checks no leaks (every other test does, through the same renderer code).
    const char* asan = getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    int status = -1;
    if (!rerun_under_xvfb("DesktopWindow.AcceleratedRendererDrawsTheOffscreenPixels", status)) {
      GTEST_SKIP() << "no DISPLAY, and xvfb-run (package xvfb) cannot be started";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run under xvfb-run failed";
    return;
  }
  SdlSubsystems sdl(SDL_INIT_VIDEO);
  ASSERT_TRUE(sdl.ok());
  const int driver = accelerated_driver();
  if (driver < 0) GTEST_SKIP() << "the display offers no accelerated renderer";
  Scene scene{{640, 400}};
  testsupport::build_demo_scene(scene);
  auto art = std::make_shared<Image>(90, 60);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 90; ++x) art->set_pixel32(x, y, {std::uint8_t(x * 2), std::uint8_t(y * 4), 160, 255});
  }
  art->apply();
  auto& scaled = testsupport::placed_object(scene, "Scaled", {20, 20, 150, 50}, scene.find("Canvas"))
                     .add_component<ImageWidget>();
  scaled.picture = make_picture(art);
  scaled.color = {1, 0.8f, 0.6f, 1};

  DesktopWindow window("accelerated", {640, 400});
  ASSERT_TRUE(window.ok());
  auto target = std::make_unique<RenderTarget>(window.handle(), driver);
  ASSERT_TRUE(target->ok() && target->accelerated());
  FontLibrary fonts;
  UiRenderer accelerated(std::move(target), fonts);
  UiRenderer software(640, 400, fonts);
  accelerated.draw(scene);
  software.draw(scene);
  const auto a = accelerated.capture(), b = software.capture();
  ASSERT_TRUE(a && b);
  constexpr int kTolerance = 2;  // per channel
  int off = 0, worst = 0;
  for (int i = 0; i < 640 * 400; ++i) {
    const Rgba32 p = a->pixels()[i], q = b->pixels()[i];
    const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    worst = std::max(worst, d);
    off += d > kTolerance ? 1 : 0;
  }
  EXPECT_LE(off, 640 * 400 / 200) << "pixels off by more than " << kTolerance << "; the worst by " << worst;
}

// A software OpenGL is not taken for a graphics card; real drivers that mention LLVM (their shader
// compiler) are.
TEST(DesktopWindow, SoftwareOpenGlIsToldFromGraphicsCards) {
  const struct {
    const char* gl_renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI swrast", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navy_flounder, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"SVGA3D; build: RELEASE;  LLVM;", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_software_gl(c.gl_renderer), c.software) << c.gl_renderer;
}

TEST(DesktopWindow, AGraphicsDeviceIsAnEntryInTheDirectRenderingFolder) {
  testsupport::TempDir dir;
  EXPECT_FALSE(graphics_device_present(dir.path() / "dri")) << "no folder";
  std::filesystem::create_directory(dir.path() / "dri");
  EXPECT_FALSE(graphics_device_present(dir.path() / "dri")) << "an empty folder";
  std::ofstream(dir.path() / "dri" / "renderD128").put('\0');
  EXPECT_TRUE(graphics_device_present(dir.path() / "dri"));
}

}  // namespace
}  // namespace platform
