/*
 * Supplies the fallback screen shape: the scene's size in whole units, with no position.
 */
#include "platform/automation/automation_target.h"

#include "platform/ui/scene.h"

namespace platform {

ScreenShape AutomationTarget::screen_shape() {
  const Vec2 size = scene().screen_size();
  return {WindowSpace::unscaled({int(size.x), int(size.y)})};
}

}  // namespace platform
