#pragma once
// Every platform service in its desktop form: an SDL window (or, headless, an offscreen target),
// the UI renderer, SDL events, keyboard, mouse, touch and joysticks, SDL_mixer sound, the Linux
// device facts, V4L2 cameras, and the engine's stores and HTTP client in the app's XDG data
// folder. attach() wires them into a scene and its frame loop.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/interfaces/audio.h"
#include "platform/camera/desktop_camera.h"
#include "platform/base/clock.h"
#include "platform/store/credential_store.h"
#include "platform/store/data_folder.h"
#include "platform/device/desktop_device.h"
#include "platform/ui/frame_loop.h"
#include "platform/headless/headless_ads.h"
#include "platform/interfaces/window_space.h"
#include "platform/net/http_client.h"
#include "platform/store/pref_store.h"
#include "platform/sdl/desktop_input.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/render_target.h"

namespace platform {

class DesktopWindow;
class EventPump;
class PointerRouter;
class SdlSubsystems;
class UiRenderer;

struct DesktopOptions {
  std::string app_name = "tolvek-colouring";
  std::string title = "Tolvek Colouring";
  // The window's size in window units (headless: the offscreen screen's, see `scale`).
  ScreenSize size{1280, 720};
  // The size was asked for: the window opens at it, not as it was when the app last ended.
  bool size_given = false;
  // Headless: pixels per window unit of the offscreen screen, as a HiDPI display has them.
  double scale = 1;
  // Offscreen and deterministic, for automation: no window and no SDL events, silent audio on the
  // game clock, no joysticks, the synthetic camera only, secrets in a file, URLs only logged, a
  // fixed random seed. The scene is drawn only when a capture asks for it.
  bool headless = false;
  // Where the preference store, the data folder ("data") and the credential file live; empty:
  // the app's XDG data folder.
  std::filesystem::path data_root;
};

class DesktopPlatform {
  // First made and last gone: the services below are made from these, and SDL must outlive the
  // joysticks and the window.
  DesktopOptions options_;
  std::filesystem::path root_;
  std::unique_ptr<SdlSubsystems> sdl_;

 public:
  // `game_clock` is the scene's (headless audio players run on it).
  DesktopPlatform(DesktopOptions options, const Clock& game_clock);
  ~DesktopPlatform();
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  // Whether there is something to draw into (and, unless headless, a window).
  bool ok() const;
  // Not ok() because there is no display to show a window on (not headless only).
  bool display_missing() const { return display_missing_; }
  const std::filesystem::path& data_root() const { return root_; }

  // Fills in the scene's services, sizes it to the screen and adds the per-frame hooks.
  void attach(Scene& scene, FrameLoop& loop);

  // The window was closed or the app asked to quit.
  bool quit_requested() const { return quit_; }

  // --- a window's frame loop sleeps while nothing changes ---
  // How long the loop may wait before its next frame: 0 while something moves (the last frame
  // showed a change or took input, a transfer or a camera feed runs, a task waits for a frame
  // or a condition), else until the first timed task is due, at most `longest`.
  double seconds_to_sleep(double longest) const;
  // Sleeps up to `seconds`, until an event comes or a thread wakes the loop (wake_frame_loop).
  void sleep(double seconds);

  // --- the screen: a window, or headless its offscreen stand-in ---
  // Its size in window units and in the pixels the scene is drawn in.
  WindowSpace window_space() const;
  bool fullscreen() const;
  // The window's top-left corner on the desktop; nothing headless.
  std::optional<std::pair<int, int>> window_position() const;
  // A new size (and, in a window, perhaps a new place; headless, perhaps a new scale). In a
  // window the desktop has the last word: the error text says what it gave instead. Empty when
  // done.
  std::string reshape(ScreenSize size, std::optional<double> scale, std::optional<std::pair<int, int>> position);
  // Where the window's size and place are kept from one start to the next.
  std::filesystem::path placement_file() const { return root_ / "window.json"; }

  // --- input from outside the event queue (the automation channel) ---
  // Runs `event` in the next frame's input phase, after the earlier ones.
  void queue_input(std::function<void()> event);
  PointerRouter& pointer();  // after attach()
  // A key going down or up: a focused input field takes the keys it owns (edit_key), the input sees the rest.
  void key(KeyCode code, bool down);

  // Draws the attached scene as it is now and returns the picture; nullptr before attach().
  std::shared_ptr<Image> capture();
  bool save_screenshot(const std::filesystem::path& file);

  DesktopInput input;
  DesktopDevice device;
  std::unique_ptr<Audio> audio;  // silent without an audio device; null when not ok()
  DesktopCamera camera;
  HttpClient http;
  PrefStore prefs;
  DataFolder data;
  std::unique_ptr<CredentialStore> credentials;
  ScriptedMobileAds mobile_ads;
  ScriptedVideoAds video_ads;

 private:
  // The screen's pixels changed to `drawable`: a new frame of that size, and the scene told.
  void resize(ScreenSize drawable);
  // The window changed its size, its place or its display.
  void window_reshaped();
  void special_key(KeyCode code);
  void deliver_queued_input();
  void render();
  // On the window's accelerated renderer when there is one, else in memory.
  std::unique_ptr<UiRenderer> make_renderer(ScreenSize size);

  std::unique_ptr<DesktopWindow> window_;
  double headless_scale_ = options_.scale;
  WindowSpace headless_space_;
  FontLibrary fonts_;
  std::unique_ptr<UiRenderer> renderer_;
  // Whether a window's renderer may be on the graphics card (asked once, when there is one).
  bool try_graphics_card_ = graphics_device_present();
  // The window shows again what changed, and all of the frame when it was uncovered or resized.
  bool redraw_ = true;
  Scene* scene_ = nullptr;
  std::unique_ptr<PointerRouter> router_;
  std::unique_ptr<EventPump> events_;
  std::vector<std::function<void()>> queued_;
  bool quit_ = false;
  bool display_missing_ = false;
  // Whether this frame took input or showed a change.
  bool moving_ = true;
};

}  // namespace platform
