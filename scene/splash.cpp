#include "scene/splash.h"

#include "platform/widgets/canvas_scaler.h"
#include "scene/kit.h"
#include "scene/style.h"

namespace scene {

using namespace platform;

UiObject& build_splash(Scene& scene) {
  UiObject& splash = scene.create("Splash");
  splash.add_component<CanvasScaler>().apply();
  splash.add_component<ImageWidget>().color = style::kPaper;
  UiObject& title = node(scene, "title", splash, at(0.5f, 0.5f, {900, 80}, {0, 30}));
  add_label(scene, title, "text", "Tolvek Colouring", style::kTitle, style::kPrimary, TextAlign::Center, true);
  UiObject& line = node(scene, "line", splash, at(0.5f, 0.5f, {900, 40}, {0, -30}));
  add_label(scene, line, "text", "Getting the pictures ready...", style::kBody, style::kInkMuted);
  return splash;
}

}  // namespace scene
