/*
 * Lets automation drive the desktop platform and its frame loop. Pointer, key and text input is
 * queued on the platform as closures, while frame steps, screenshots and screen changes are passed
 * on at once. The closures hold a pointer to this target, so it must outlive any input still
 * queued.
 */
#include "platform/sdl/desktop_automation.h"

#include "platform/ui/frame_loop.h"
#include "platform/sdl/desktop_platform.h"
#include "platform/sdl/pointer_router.h"
#include "platform/widgets/text_entry.h"

namespace platform {

Scene& DesktopAutomationTarget::scene() { return loop_.scene(); }

void DesktopAutomationTarget::step(double dt) { loop_.frame(dt); }

void DesktopAutomationTarget::queue_pointer(PointerAction action, Vec2 screen) {
  // Captures action and position by value, since the closure can run after this call has returned.
  platform_.queue_input([this, action, screen] {
    PointerRouter& pointer = platform_.pointer();
    switch (action) {
      case PointerAction::Press: pointer.press(screen); break;
      case PointerAction::Move: pointer.move(screen); break;
      case PointerAction::Release: pointer.release(screen); break;
    }
  });
  // The primary mouse button goes down and up with the pointer, as a real mouse's does.
  if (action != PointerAction::Move) queue_key(KeyCode::Mouse0, action == PointerAction::Press);
}

void DesktopAutomationTarget::queue_key(KeyCode code, bool down) {
  platform_.queue_input([this, code, down] { platform_.key(code, down); });
}

void DesktopAutomationTarget::queue_text(std::string utf8) {
  // The scene is looked up when the closure runs, not when the text is queued.
  platform_.queue_input([this, text = std::move(utf8)] { type_text(loop_.scene(), text); });
}

bool DesktopAutomationTarget::save_screenshot(const std::filesystem::path& file) {
  return platform_.save_screenshot(file);
}

ScreenShape DesktopAutomationTarget::screen_shape() {
  return {platform_.window_space(), platform_.fullscreen(), platform_.window_position()};
}

std::string DesktopAutomationTarget::change_screen(const ScreenChange& change) {
  return platform_.reshape(change.size, change.scale, change.position);
}

}  // namespace platform
