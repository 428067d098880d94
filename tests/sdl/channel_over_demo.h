#pragma once
// The automation channel on the desktop platform offscreen, over the widget demo scene: what the
// app runs with --automation --headless, in this process.
#include <filesystem>

#include "platform/automation/automation_channel.h"
#include "platform/base/json.h"
#include "platform/sdl/desktop_automation.h"
#include "platform/sdl/desktop_platform.h"
#include "tests/sdl/demo_scene.h"

namespace testsupport {

struct ChannelOverDemo {
  explicit ChannelOverDemo(const std::filesystem::path& dir) : platform(options(dir), scene.game_clock()) {
    platform.attach(scene, loop);
    build_demo_scene(scene);
  }
  static platform::DesktopOptions options(const std::filesystem::path& dir) {
    platform::DesktopOptions o;
    o.headless = true;
    o.data_root = dir;
    return o;
  }
  platform::Json ask(const platform::Json& request) {
    return platform::parse_json(channel.handle(platform::to_json_text(request))).value_or(platform::Json());
  }

  platform::Scene scene{{1280, 720}};
  platform::DesktopPlatform platform;
  platform::FrameLoop loop{scene};
  platform::DesktopAutomationTarget target{platform, loop};
  platform::AutomationChannel channel{target, 1.0 / 60};
};

}  // namespace testsupport
