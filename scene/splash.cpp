/*
 * Builds the waiting screen from plain colours and text with its own canvas scaler, so it needs no
 * SceneArt and can be destroyed as one object.
 */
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
  auto& texts = splash.add_component<tolvek::Tolvek_lang_show>();
  // The 80-unit title, raised by 30, ends 10 units below the centre, just where the 40-unit line
  // lowered by 30 begins.
  UiObject& title = node(scene, "title", splash, at(0.5f, 0.5f, {900, 80}, {0, 30}));
  localize_label(texts, add_label(scene, title, "text", "", style::kTitle, style::kPrimary, TextAlign::Center, true),
                 "game_title", "Tolvek Colouring");
  UiObject& line = node(scene, "line", splash, at(0.5f, 0.5f, {900, 40}, {0, -30}));
  localize_label(texts, add_label(scene, line, "text", "", style::kBody, style::kInkMuted), "game_preparing",
                 "Getting the pictures ready...");
  return splash;
}

}  // namespace scene
