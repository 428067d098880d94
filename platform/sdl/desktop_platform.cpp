/*
 * Joins the SDL window, renderer, input, sound and stores into one platform that a scene and its
 * frame loop run on. The constructor builds the services, and attach() then hands them to the
 * scene as raw pointers and adds the per-frame hooks: input first takes queued and SDL events,
 * services are pumped, and with a window the frame is rendered. A resize replaces the renderer and
 * tells the scene its new size. The flags redraw_ and moving_ carry what happened in a frame to
 * the presenting code and to seconds_to_sleep(), which decides whether the loop may wait. Headless
 * there is no window and no render hook, so drawing happens in capture().
 */
#include "platform/sdl/desktop_platform.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/headless/headless_audio.h"
#include "platform/base/log.h"
#include "platform/sdl/desktop_window.h"
#include "platform/sdl/window_placement.h"
#include "platform/sdl/event_pump.h"
#include "platform/sdl/pointer_router.h"
#include "platform/sdl/screen_capture.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_library.h"
#include "platform/widgets/text_entry.h"
#include "platform/sdl/ui_renderer.h"
#include "platform/ui/frame_wake.h"

namespace platform {

namespace {

constexpr std::uint32_t kHeadlessRandomSeed = 1;

// The event that wakes a sleeping window loop; one at a time is enough, so a busy worker does not
// fill SDL's queue.
std::atomic<std::uint32_t> wake_event_type{0};
std::atomic<bool> wake_queued{false};

// Does nothing while no event type is registered or while an earlier wake is still pending.
// exchange() sets the flag and tests it in one step, so of several threads calling at once a
// single one pushes.
void push_wake_event() {
  const std::uint32_t type = wake_event_type.load();
  if (type == 0 || wake_queued.exchange(true)) return;
  SDL_Event event{};
  event.type = type;
  // SDL_PushEvent answers 1 only when the event was queued; otherwise the flag is taken back, or
  // later wakes would be dropped while nothing is pending.
  if (SDL_PushEvent(&event) != 1) wake_queued = false;
}

// The folder of the app's stored data, created (readable by the user only) when missing.
std::filesystem::path prepare_root(const DesktopOptions& options) {
  std::filesystem::path root = options.data_root;
  if (root.empty()) root = DataFolder::default_for_app(options.app_name);
  if (root.empty()) {
    root = std::filesystem::temp_directory_path() / options.app_name;
    log_line("platform: no data folder for the app; using " + root.string());
  }
  std::error_code error;
  // create_directories is true only when it made a folder, so one that already exists keeps the
  // permissions it has.
  if (std::filesystem::create_directories(root, error)) {
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, error);
  }
  if (error) log_line("platform: cannot create " + root.string() + ": " + error.message());
  return root;
}

DesktopDeviceOptions device_options(const DesktopOptions& options) {
  DesktopDeviceOptions d;
  d.app_name = options.app_name;
  d.open_urls = !options.headless;
  if (options.headless) d.random_seed = kHeadlessRandomSeed;
  return d;
}

// Falls back to the silent audio when no device opens, so the result is never null and callers
// need no check.
std::unique_ptr<Audio> make_audio(bool headless, const Clock& game_clock) {
  if (!headless) {
    if (auto sdl = SdlAudio::open()) return sdl;
    log_line("audio: running silent");
  }
  return std::make_unique<HeadlessAudio>(game_clock);
}

std::unique_ptr<CredentialStore> make_credentials(const DesktopOptions& options, const std::filesystem::path& root) {
  if (options.headless) return std::make_unique<FileCredentialStore>(root / "credentials");
  return make_credential_store(options.app_name, root / "credentials");
}

}  // namespace

// Members are built in the order the class declares them, not the order of this list: options_,
// root_ and sdl_ come first because the others use them. The size callback tests renderer_ because
// it is null until the end of the body and stays null when the constructor returns early.
DesktopPlatform::DesktopPlatform(DesktopOptions options, const Clock& game_clock)
    : options_(std::move(options)),
      root_(prepare_root(options_)),
      sdl_(options_.headless ? nullptr
                             : std::make_unique<SdlSubsystems>(SDL_INIT_VIDEO | SDL_INIT_EVENTS |
                                                               SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER)),
      device(device_options(options_),
             {[this] { return renderer_ ? ScreenSize{renderer_->width(), renderer_->height()} : ScreenSize{}; },
              [this] { input.rumble(); }, [this] { quit_ = true; }}),
      camera(options_.headless),
      http(HttpTimeouts{std::chrono::milliseconds(15'000), std::chrono::milliseconds(0)}),
      prefs(root_ / "prefs.sqlite"),
      data(root_ / "data"),
      credentials(make_credentials(options_, root_)) {
  headless_space_ = WindowSpace::scaled(options_.size, headless_scale_);
  ScreenSize size = headless_space_.drawable;
  if (sdl_) {
    display_missing_ = !sdl_->ok() || !video_driver_shows_windows();
    if (display_missing_) {
      log_line("window: no display to show a window on");
      // Leaves audio and renderer_ null, which makes ok() false; the same holds for the return
      // after a window that failed to open.
      return;
    }
    const auto kept = options_.size_given ? std::nullopt : read_window_placement(placement_file());
    window_ = std::make_unique<DesktopWindow>(options_.title, options_.size, kept);
    if (!window_->ok()) return;
    size = window_->drawable_size();
    SDL_StartTextInput();
    const std::uint32_t type = SDL_RegisterEvents(1);
    // SDL answers -1 when it has no event numbers left. No waker is set then, and a sleeping loop
    // wakes on SDL's own events or its timeout.
    if (type != std::uint32_t(-1)) {
      wake_event_type = type;
      set_frame_waker(push_wake_event);
    }
  }
  audio = make_audio(options_.headless, game_clock);  // after the window: no device is opened for nothing
  renderer_ = make_renderer(size);
}

DesktopPlatform::~DesktopPlatform() {
  if (window_) {
    // The waker goes before the type is zeroed: a push_wake_event() that starts after both finds
    // type 0 and returns.
    set_frame_waker(nullptr);
    wake_event_type = 0;
  }
  if (window_ && window_->ok()) write_window_placement(placement_file(), window_->placement());
}

bool DesktopPlatform::ok() const {
  return renderer_ && renderer_->ok() && (options_.headless || (window_ && window_->ok()));
}

// The scene's services, the hooks and the event callbacks hold pointers into this object, so it
// must outlive every frame the loop runs and every use of those services.
void DesktopPlatform::attach(Scene& scene, FrameLoop& loop) {
  scene_ = &scene;
  if (renderer_) scene.set_screen_size({float(renderer_->width()), float(renderer_->height())});
  Services& s = scene.services();
  s.device = &device;
  s.input = &input;
  s.audio = audio.get();
  s.camera = &camera;
  s.http = &http;
  s.prefs = &prefs;
  s.data = &data;
  s.credentials = credentials.get();
  s.mobile_ads = &mobile_ads;
  s.video_ads = &video_ads;
  s.capture_screen = [this](const std::string& file_name) {
    const auto image = capture();
    return image && write_png_file(*image, data, file_name);
  };
  // Removing a file that does not exist sets no error, so it counts as success.
  s.forget_window_placement = [this] {
    std::error_code error;
    std::filesystem::remove(placement_file(), error);
    if (error) log_line("window: cannot remove " + placement_file().string() + ": " + error.message());
    return !error;
  };

  router_ = std::make_unique<PointerRouter>(scene, loop.pointer());
  if (window_) {
    events_ = std::make_unique<EventPump>(scene, *router_, input);
    events_->on_quit = [this] { quit_ = true; };
    events_->on_reshape = [this] { window_reshaped(); };
    events_->on_expose = [this] { redraw_ = true; };
    events_->on_key_pressed = [this](KeyCode code) { special_key(code); };
    events_->set_window_space(window_->space());
  }
  loop.add_input_hook([this] {
    input.begin_frame();
    // Read before delivery, which empties the queue. This also clears what the last frame left in
    // moving_; polling and render() can set it again.
    moving_ = !queued_.empty();
    deliver_queued_input();
    wake_queued = false;  // before the poll: a wake posted from now on comes in another event
    if (events_ && events_->poll() > 0) moving_ = true;
  });
  loop.add_service_hook([this] {
    http.pump();
    mobile_ads.deliver_pending();
    video_ads.deliver_pending();
    camera.pump();
  });
  if (window_) loop.add_render_hook([this] { render(); });
}

void DesktopPlatform::resize(ScreenSize drawable) {
  if (drawable.width <= 0 || drawable.height <= 0) return;
  // A window that only moved arrives here with its old size and keeps its renderer.
  if (renderer_ && renderer_->width() == drawable.width && renderer_->height() == drawable.height) return;
  renderer_.reset();  // a window has one renderer at a time
  renderer_ = make_renderer(drawable);
  redraw_ = true;
  if (scene_) scene_->set_screen_size({float(drawable.width), float(drawable.height)});
}

void DesktopPlatform::window_reshaped() {
  window_->note_placement();
  // The pointer mapping is updated before the resize, so later events are converted with the
  // window's new units and pixels.
  if (events_) events_->set_window_space(window_->space());
  resize(window_->drawable_size());
}

void DesktopPlatform::special_key(KeyCode code) {
  if (code == KeyCode::F11 && window_) window_->set_fullscreen(!window_->fullscreen());
}

WindowSpace DesktopPlatform::window_space() const { return window_ ? window_->space() : headless_space_; }

bool DesktopPlatform::fullscreen() const { return window_ && window_->fullscreen(); }

std::optional<std::pair<int, int>> DesktopPlatform::window_position() const {
  if (!window_) return std::nullopt;
  return window_->position();
}

// Every refusal comes before anything is changed. A headless scale is remembered: a later call
// without one uses the last scale given.
std::string DesktopPlatform::reshape(ScreenSize size, std::optional<double> scale,
                                     std::optional<std::pair<int, int>> position) {
  if (!window_) {
    if (position) return "a headless screen has no place on a desktop";
    if (scale) headless_scale_ = *scale;
    headless_space_ = WindowSpace::scaled(size, headless_scale_);
    resize(headless_space_.drawable);
    return "";
  }
  if (scale) return "a window has the scale of its display; give no \"scale\"";
  if (window_->fullscreen()) return "the window is full screen; leave it first (F11)";
  window_->set_size(size);
  if (position) window_->set_position(position->first, position->second);
  // Applied at once rather than on SDL's event, so the renderer and scene already have the new
  // size when this returns.
  window_reshaped();
  const ScreenSize got = window_->size();
  if (got != size) {
    return "the desktop gave the window " + std::to_string(got.width) + "x" + std::to_string(got.height) +
           " instead";
  }
  if (position && window_->position() != *position) return "the desktop put the window elsewhere";
  return "";
}

// An unsuitable target is destroyed at the end of the inner block, before the in-memory renderer
// is made.
std::unique_ptr<UiRenderer> DesktopPlatform::make_renderer(ScreenSize size) {
  if (window_ && try_graphics_card_) {
    auto target = std::make_unique<RenderTarget>(window_->handle());
    if (target->ok() && !target->drawn_on_processor()) {
      log_line("render: drawing with the " + target->name() + " renderer");
      return std::make_unique<UiRenderer>(std::move(target), fonts_);
    }
    // A software OpenGL costs more time and memory than drawing in memory ourselves; the answer
    // stays the same, so a resize does not ask again.
    if (target->ok()) log_line("render: drawing in memory: the " + target->name() + " renderer draws on the processor");
    try_graphics_card_ = false;
  }
  return std::make_unique<UiRenderer>(size.width, size.height, fonts_);
}

void DesktopPlatform::render() {
  if (!renderer_ || !scene_) return;
  const ScreenRegion changed = renderer_->update(*scene_);
  if (renderer_->target().accelerated()) {
    // The window's buffers are swapped, not kept: the whole frame goes up, a copy on the GPU.
    if (redraw_ || !changed.empty()) renderer_->target().present();
  } else if (redraw_) {
    window_->present(renderer_->target().surface(), ScreenRegion::whole(renderer_->width(), renderer_->height()));
  } else if (!changed.empty()) {
    window_->present(renderer_->target().surface(), changed);
  }
  // A shown change keeps the loop awake for another frame; it may sleep after one that shows
  // nothing new and takes no input.
  if (redraw_ || !changed.empty()) moving_ = true;
  redraw_ = false;
}

double DesktopPlatform::seconds_to_sleep(double longest) const {
  if (moving_ || !queued_.empty() || http.active_count() > 0 || camera.feeding() || !scene_) return 0;
  return std::min(longest, scene_->scheduler().seconds_to_next_wake());
}

// Rounds up to whole milliseconds, at least 1: 0.0123 s waits 13 ms and 0.0002 s waits 1 ms.
// Rounding down would wake the loop before its task is due.
void DesktopPlatform::sleep(double seconds) {
  if (seconds <= 0) return;
  // A null event leaves what comes in SDL's queue for the next frame's input phase.
  SDL_WaitEventTimeout(nullptr, std::max(1, int(std::ceil(seconds * 1000))));
}

void DesktopPlatform::queue_input(std::function<void()> event) { queued_.push_back(std::move(event)); }

void DesktopPlatform::deliver_queued_input() {
  // The queue is moved out first, so an event that queues another puts it into the next frame
  // instead of growing the vector being walked.
  auto events = std::move(queued_);
  queued_.clear();
  for (auto& e : events) e();
}

PointerRouter& DesktopPlatform::pointer() { return *router_; }

// Only a press is offered to the focused field, so a release reaches the input even when the field
// took the press. F11 works in either case.
void DesktopPlatform::key(KeyCode code, bool down) {
  const bool field_took = down && scene_ && edit_key(*scene_, code);
  if (!field_took) input.key_event(code, down);
  if (down) special_key(code);
}

// Draws afresh instead of reusing the last frame, since headless no render hook has drawn one.
std::shared_ptr<Image> DesktopPlatform::capture() {
  if (!renderer_ || !scene_) return nullptr;
  renderer_->draw(*scene_);
  return renderer_->capture();
}

bool DesktopPlatform::save_screenshot(const std::filesystem::path& file) {
  const auto image = capture();
  return image && write_png_file(*image, file);
}

}  // namespace platform
