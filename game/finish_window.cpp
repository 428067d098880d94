#include "game/finish_window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/hub/tolvek.h"
#include "game/apps.h"
#include "platform/ui/scene.h"

namespace colouring {

namespace {
// A fraction in [0, 1) that looks random but is the same for the same (piece, what).
float scatter(std::size_t piece, std::uint32_t what) {
  std::uint32_t h = std::uint32_t(piece) * 0x9E3779B1u ^ what * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return float(h & 0xFFFFFF) / float(0x1000000);
}

Apps* find_apps(const platform::Scene& scene) {
  platform::UiObject* app = scene.find("App");
  return app ? app->get_component<Apps>() : nullptr;
}
}  // namespace

void Finish_Window::load(int level) {
  if (txt_level) txt_level->text = std::to_string(level);
  const tolvek::Tolvek* hub = tolvek::find_hub(scene());
  if (sound_cheer && hub && hub->get_status_sound()) sound_cheer->play();
  clock_ = 0;
  if (obj_confetti) obj_confetti->set_active(true);
  place_confetti(0);
}

void Finish_Window::btn_next() {
  if (Apps* apps = find_apps(scene())) {
    apps->btn_next_picture();
  } else {
    close();
  }
}

void Finish_Window::btn_home() {
  if (Apps* apps = find_apps(scene())) {
    apps->btn_back_home();
  } else {
    close();
  }
}

void Finish_Window::btn_close() {
  if (tolvek::Tolvek* hub = tolvek::find_hub(scene())) hub->play_sound_click();
  close();
}

void Finish_Window::close() { tolvek::close_window(object(), UI.get()); }

// Each piece falls from above the top edge to below the bottom one, starting a little later or
// sooner and at a pace of its own, swaying and turning; all of it comes from the piece's place in
// the list, so every celebration looks alike.
void Finish_Window::place_confetti(float t) {
  platform::UiObject* confetti = obj_confetti.get();
  if (!confetti) return;
  const std::size_t n = confetti->child_count();
  for (std::size_t i = 0; i < n; ++i) {
    platform::UiObject* piece = confetti->child(i);
    if (!piece) continue;
    const float delay = 0.3f * confetti_seconds * scatter(i, 1);
    const float fall = (0.5f + 0.2f * scatter(i, 2)) * confetti_seconds;
    const float share = std::clamp((t - delay) / fall, 0.0f, 1.0f);
    platform::RectTransform& r = piece->rect_transform();
    const float x = scatter(i, 3) + 0.03f * std::sin(6.0f * share + float(i));
    r.anchor_min = r.anchor_max = {x, 1.1f - 1.3f * share};
    r.rotation = 360.0f * share * (i % 2 ? 1.0f : -1.0f) + 40.0f * float(i);
  }
}

void Finish_Window::update(float dt) {
  if (clock_ < 0) return;
  clock_ += dt;
  if (clock_ >= confetti_seconds) {
    clock_ = -1;
    if (obj_confetti) obj_confetti->set_active(false);
    return;
  }
  place_confetti(clock_);
}

std::optional<std::size_t> next_picture(std::size_t current, const std::vector<bool>& can_open,
                                        const std::vector<bool>& finished) {
  const std::size_t count = can_open.size();
  std::optional<std::size_t> any;
  for (std::size_t step = 1; step < count; ++step) {
    const std::size_t i = (current + step) % count;
    if (!can_open[i]) continue;
    if (i >= finished.size() || !finished[i]) return i;
    if (!any) any = i;
  }
  return any;
}

}  // namespace colouring
