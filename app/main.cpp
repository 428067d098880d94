// The desktop program: the scene on the desktop backend, run in real time in a window, or driven
// line by line through the automation channel.
#include "platform/device/desktop_file_chooser.h"
#include <SDL_timer.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/frame_log.h"
#include "build_info.h"
#include "platform/automation/automation_channel.h"
#include "platform/automation/line_reader.h"
#include "platform/sdl/desktop_automation.h"
#include "platform/sdl/desktop_platform.h"
#include "platform/sdl/window_loop.h"
#include "game/art_paths.h"
#include "scene/colouring_scene.h"
#include "scene/splash.h"

namespace {

constexpr double kFrameSeconds = platform::kWindowFrameSeconds;

void answer(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Headless: nothing happens between commands; each one runs the frames it needs.
void run_headless(platform::AutomationChannel& channel, platform::DesktopPlatform& platform) {
  platform::LineReader input(STDIN_FILENO);
  while (!channel.quit_requested() && !platform.quit_requested()) {
    const auto line = input.next(-1);
    if (!line) break;
    answer(channel.handle(*line));
  }
}

// A window shows the splash while the scene is built (icons drawn, thumbnails read). A new window
// takes a moment to appear on screen and drops what is drawn before: a few frames make sure the
// splash is seen.
void show_splash(platform::Scene& scene, platform::FrameLoop& loop) {
  constexpr int kSplashFrames = 6;
  platform::UiObject& splash = scene::build_splash(scene);
  for (int i = 0; i < kSplashFrames; ++i) {
    loop.frame(0);
    SDL_Delay(16);
  }
  splash.destroy();
}

void print_no_display_help(int argc, char** argv) {
  std::string command;
  for (int i = 0; i < argc; ++i) {
    if (i) command += ' ';
    command += argv[i];
  }
  std::fprintf(stderr,
               "%s: there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set,\n"
               "or nothing answers there). Either run it on a virtual X display (package xvfb):\n"
               "  xvfb-run -a %s\n"
               "or run it without a window, driven by JSON commands on stdin (docs/automation.md):\n"
               "  %s --headless --automation\n",
               argv[0], command.c_str(), argv[0]);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = app::parse_app_options(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "tolvek-colouring: %s\n%s", error.c_str(), app::kUsage);
    return 2;
  }
  if (options->show_help) {
    std::fputs(app::kUsage, stdout);
    return 0;
  }
  if (options->show_version) {
    std::printf("tolvek-colouring %s\n", build_info::kVersion);
    return 0;
  }
  platform::DesktopOptions desktop;
  desktop.headless = options->headless;
  desktop.size = {options->width, options->height};
  desktop.size_given = options->size_given;
  desktop.scale = options->scale;

  platform::Scene scene({float(options->width), float(options->height)});  // attach() gives it the screen's pixels
  platform::DesktopPlatform platform(desktop, scene.game_clock());
  if (!platform.ok()) {
    if (platform.display_missing()) {
      print_no_display_help(argc, argv);
    } else {
      std::fprintf(stderr, "%s: cannot set up drawing (see the lines above)\n", argv[0]);
    }
    return 1;
  }
  platform::FrameLoop loop(scene);
  platform.attach(scene, loop);
  platform::DesktopFileChooser file_chooser;  // a window's own; headless, a path is typed instead
  if (!options->headless) scene.services().file_chooser = &file_chooser;
  if (!options->headless) show_splash(scene, loop);
  scene::build_colouring_scene(scene, {colouring::assets_dir(), options->server_port, colouring::kPicturePixels, 0,
                                      colouring::baked_pictures_dir(), options->develop});

  platform::DesktopAutomationTarget target(platform, loop);
  platform::AutomationChannel channel(target, kFrameSeconds);
  if (options->headless) {
    run_headless(channel, platform);
  } else {
    std::optional<app::FrameLog> log;
    if (!options->frame_log.empty()) log.emplace(options->frame_log);
    if (log && log->ok()) loop.set_frame_timer([&log](auto start, auto end) { log->add(start, end); });
    platform::WindowLoopOptions run;
    if (options->automation) {
      run.channel = &channel;
      run.command_fd = STDIN_FILENO;
      run.answer = answer;
    }
    platform::run_window_loop(loop, platform, run);
    loop.set_frame_timer(nullptr);
  }
  scene::end_colouring_scene(scene);
  return 0;
}
