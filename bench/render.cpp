// Frames of the real game at 1280x720, drawn by the desktop renderer as the app draws them and
// presented in a window as the app presents them: a full redraw of the home screen, of the
// painting screen and of the painting screen with the colour box open (as after a change that
// covers the screen), each redraw with its present timed beside one memcpy of the 1280x720 RGBA
// frame, the ratio of their medians (`without_present_ms`: the redraw alone); one frame of a drag
// that scrolls the colour box, from the input to the present, beside the same copy; and one brush
// drag event on the painting screen from the input to the present, with the progress saver's
// processor time for the saves the drag causes, beside a full redraw of that screen presented
// whole.
//
// With a DISPLAY (run it under xvfb-run for a player's X server) the windows are real X windows;
// without one they are windows of SDL's offscreen video driver, whose present costs next to
// nothing. Drawing is SDL's software renderer unless SDL_RENDER_DRIVER names another (this
// machine has no GPU). Every benchmark
// reports the same counters, so every output format can hold them: `reference_ms` (the other side
// of the ratio), `ratio` (this one over the reference) and `bound` (the most the ratio may be).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "bench/scratch_folder.h"
#include "game/apps.h"
#include "game/art_paths.h"
#include "game/draw_on_image.h"
#include "game/pic.h"
#include "game/picture_history.h"
#include "platform/sdl/desktop_platform.h"
#include "platform/sdl/desktop_window.h"
#include "platform/sdl/image_resampler.h"
#include "platform/sdl/pointer_router.h"
#include "platform/sdl/ui_renderer.h"
#include "platform/ui/pointer.h"
#include "platform/ui/scene.h"
#include "scene/colouring_scene.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrame = 1.0 / 60;

double median_of(std::vector<double> times) {
  if (times.empty()) return 0;
  std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2), times.end());
  return times[times.size() / 2];
}

// The median of `runs` timings of `work`, in milliseconds.
double median_ms(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return median_of(std::move(times));
}

// Copies of a whole 1280x720 RGBA frame, timed in short bursts between the frames they are the
// reference of, so both sides of a ratio see the same machine: on a shared host a slow spell would
// otherwise fall on one side only. Within a burst the copies after the first find the buffers in
// the cache, so their median is a copy at its fastest: the strict side of the bound.
class FrameCopy {
 public:
  FrameCopy() : from_(kBytes, 7), to_(kBytes) { time_ms(); }  // the first copy touches the pages

  double time_ms() {
    const auto start = Clock::now();
    std::memcpy(to_.data(), from_.data(), kBytes);
    benchmark::DoNotOptimize(to_.data());
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

 private:
  static constexpr std::size_t kBytes = std::size_t(kWidth) * kHeight * 4;
  std::vector<std::uint8_t> from_, to_;
};

void report(benchmark::State& state, double measured_ms, double reference_ms, double bound) {
  state.counters["reference_ms"] = reference_ms;
  state.counters["ratio"] = measured_ms / reference_ms;
  state.counters["bound"] = bound;
}

// The processor time of the whole process, every thread of it, in milliseconds.
double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The time of one iteration of the state's loop so far, in milliseconds.
class IterationTimer {
 public:
  void add(Clock::duration d) { total_ += d, ++count_; }
  double ms() const { return count_ ? std::chrono::duration<double, std::milli>(total_).count() / double(count_) : 0; }

 private:
  Clock::duration total_{};
  int count_ = 0;
};

UiObject* find_in(UiObject& obj, const std::function<bool(UiObject&)>& wanted) {
  if (!obj.active_self()) return nullptr;
  if (wanted(obj)) return &obj;
  for (std::size_t i = 0; i < obj.child_count(); ++i) {
    if (UiObject* found = find_in(*obj.child(i), wanted)) return found;
  }
  return nullptr;
}

// The game in a 1280x720 window, started, its picture cache in a folder kept for the whole run.
class WindowedGame {
 public:
  enum class Screen { Home, Painting, ColourBox };

  explicit WindowedGame(Screen screen) : platform_(options(), scene_.game_clock()), loop_(scene_) {
    if (!platform_.ok()) return;
    platform_.attach(scene_, loop_);
    // The pictures as the app finds them: baked by the build, so no background drawing competes.
    scene::build_colouring_scene(scene_, {.assets_dir = colouring::assets_dir(),
                                          .baked_pictures = colouring::baked_pictures_dir(),
                                          .watch_server = false});
    frames(30);
    if (screen == Screen::Home) return;
    auto* apps = scene_.find("App")->get_component<colouring::Apps>();
    for (std::size_t i = 0; i < apps->pic.size(); ++i) {
      if (apps->pic[i] && apps->pic[i]->type == colouring::pic_type::paint) {
        tap(*apps->tr_menu_lits_pic->child(i));
        break;
      }
    }
    if (screen == Screen::ColourBox) {
      UiObject* button = find_in(*scene_.find("Canvas"), [](UiObject& o) { return o.name() == "btn_show_box_color"; });
      if (button) tap(*button);
    }
    frames(60);  // windows and panels come to rest
  }

  bool ok() const { return platform_.ok(); }
  Scene& scene() { return scene_; }
  DesktopPlatform& platform() { return platform_; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) loop_.frame(kFrame);
  }
  void tap(UiObject& target) {
    scene_.layout();
    const std::optional<Vec2> at = reachable_point(scene_, target);
    if (!at) return;
    platform_.queue_input([this, p = *at] {
      platform_.pointer().press(p);
      platform_.pointer().release(p);
    });
    frames(2);
  }
  // The shown brush canvas, if the screen has one.
  UiObject* canvas() {
    return find_in(*scene_.find("Canvas"), [](UiObject& o) {
      auto* draw = o.get_component<colouring::DrawOnImage>();
      return draw && draw->img && draw->img->object().active_self();
    });
  }

 private:
  static DesktopOptions options() {
    if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    static benchsupport::ScratchFolder root;  // the picture cache is made once a run
    DesktopOptions o;
    o.size = {kWidth, kHeight};
    o.data_root = root.path();
    return o;
  }

  Scene scene_{{float(kWidth), float(kHeight)}};
  DesktopPlatform platform_;
  FrameLoop loop_;
};

// A full redraw of the screen with every texture made and its present, beside a burst of frame
// copies every 32 redraws; the ratio is of their medians.
void BM_FullRedraw(benchmark::State& state) {
  WindowedGame game(WindowedGame::Screen(state.range(0)));
  if (!game.ok()) return state.SkipWithError("no window on the video driver");
  FontLibrary fonts;
  UiRenderer renderer(kWidth, kHeight, fonts);
  DesktopWindow window("full redraw", {kWidth, kHeight});
  renderer.draw(game.scene());
  FrameCopy copy;
  std::vector<double> frames, redraws, copies;
  for (auto _ : state) {
    const auto start = Clock::now();
    renderer.draw(game.scene());
    const auto drawn = Clock::now();
    window.present(renderer.target().surface(), ScreenRegion::whole(kWidth, kHeight));
    const auto end = Clock::now();
    frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    redraws.push_back(std::chrono::duration<double, std::milli>(drawn - start).count());
    if (frames.size() % 32 == 1) {
      state.PauseTiming();
      for (int i = 0; i < 11; ++i) copies.push_back(copy.time_ms());
      state.ResumeTiming();
    }
  }
  report(state, median_of(frames), median_of(copies), 10);
  state.counters["without_present_ms"] = median_of(redraws);
}
BENCHMARK(BM_FullRedraw)->ArgName("home0_painting1_box2")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One frame of a drag that scrolls the colour box's list up and down: the frame that takes the
// event, scrolls, redraws what moved and presents it; beside bursts of frame copies, the ratio of
// their medians.
void BM_ColourBoxScrollFrame(benchmark::State& state) {
  WindowedGame game(WindowedGame::Screen::ColourBox);
  if (!game.ok()) return state.SkipWithError("no window on the video driver");
  UiObject* body = game.scene().find("body");
  if (!body) return state.SkipWithError("the colour box is not open");
  game.scene().layout();
  const Rect area = body->world_rect();
  const float x = area.x + area.w * 0.5f, low = area.y + area.h * 0.3f, high = area.y + area.h * 0.7f;
  PointerRouter& pointer = game.platform().pointer();
  game.platform().queue_input([&] { pointer.press({x, low}); });
  game.frames(1);
  float y = low, step = 4;
  FrameCopy copy;
  std::vector<double> frames, copies;
  for (auto _ : state) {
    if (y + step > high || y + step < low) step = -step;
    y += step;
    const auto start = Clock::now();
    game.platform().queue_input([&pointer, p = Vec2{x, y}] { pointer.move(p); });
    game.frames(1);
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (frames.size() % 32 == 1) {
      state.PauseTiming();
      for (int i = 0; i < 11; ++i) copies.push_back(copy.time_ms());
      state.ResumeTiming();
    }
  }
  game.platform().queue_input([&] { pointer.release({x, y}); });
  game.frames(1);
  report(state, median_of(frames), median_of(copies), 5);
}
BENCHMARK(BM_ColourBoxScrollFrame)->Unit(benchmark::kMillisecond);

// What a zoom step costs the frame it lands in: the game's 1024x1024 canvas resampled to the
// size it is shown at next (a quarter larger, and at twice that), as the texture cache makes it.
void BM_ZoomStepResample(benchmark::State& state) {
  Image canvas(1024, 1024);
  for (int y = 0; y < 1024; ++y) {
    for (int x = 0; x < 1024; ++x) canvas.set_pixel32(x, y, {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), 255});
  }
  const int side = int(state.range(0));
  const SDL_Rect target{0, 0, side, side};
  std::vector<Rgba32> out(std::size_t(side) * std::size_t(side));
  for (auto _ : state) {
    ImageResampler resampler(canvas, {0, 0, 1024, 1024}, target);
    resampler.write(target, out.data(), side, 0, 0);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ZoomStepResample)->Arg(540)->Arg(675)->Arg(1350)->Unit(benchmark::kMillisecond);

// One movement of a brush drag on the painting screen: the frame that takes the event, paints the
// dab, redraws what it changed and presents it. Beside it, the same screen redrawn whole and
// presented whole in a window of its own.
void BM_BrushDragEvent(benchmark::State& state) {
  WindowedGame game(WindowedGame::Screen::Painting);
  if (!game.ok()) return state.SkipWithError("no window on the video driver");
  UiObject* canvas = game.canvas();
  if (!canvas) return state.SkipWithError("the painting screen shows no brush canvas");
  game.scene().layout();
  const Rect area = canvas->world_rect();
  const float left = area.x + area.w * 0.25f, right = area.x + area.w * 0.75f, y = area.y + area.h * 0.5f;
  PointerRouter& pointer = game.platform().pointer();
  game.platform().queue_input([&] { pointer.press({left, y}); });
  game.frames(1);
  float x = left, step = 3;
  IterationTimer timer;
  // The progress saver's thread saves the drag once a second of game time: its processor time,
  // up to the last save written, is part of what an event costs.
  colouring::Picture_History* history = game.scene().find("App")->get_component<colouring::Apps>()->history.get();
  const double cpu_start = process_cpu_ms();
  // Strokes of half a second: a stroke's end makes its step, which the next save writes.
  constexpr int kStrokeEvents = 30;
  int event = 0;
  for (auto _ : state) {
    if (x + step > right || x + step < left) step = -step;
    x += step;
    const auto start = Clock::now();
    const int in_stroke = ++event % kStrokeEvents;
    game.platform().queue_input([&pointer, p = Vec2{x, y}, in_stroke] {
      if (in_stroke == 0) pointer.press(p);
      pointer.move(p);
      if (in_stroke == kStrokeEvents - 1) pointer.release(p);
    });
    game.frames(1);
    timer.add(Clock::now() - start);
  }
  if (history) history->flush();
  const double with_saver_ms = (process_cpu_ms() - cpu_start) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  game.platform().queue_input([&] { pointer.release({x, y}); });
  game.frames(1);

  FontLibrary fonts;
  UiRenderer renderer(kWidth, kHeight, fonts);
  DesktopWindow window("full redraw", {kWidth, kHeight});
  renderer.draw(game.scene());
  const double full_ms = median_ms(31, [&] {
    renderer.draw(game.scene());
    window.present(renderer.target().surface(), ScreenRegion::whole(kWidth, kHeight));
  });
  report(state, with_saver_ms, full_ms, 1.0 / 20);
  state.counters["frame_loop_ms"] = timer.ms();  // the event's frame alone, without the saver
}
BENCHMARK(BM_BrushDragEvent)->Unit(benchmark::kMillisecond);

}  // namespace
