/*
 * Builds the card shown over a finished picture, its confetti and its cheer, and wires them to a
 * Finish_Window component on the window's root. Fixed words go through the root's language
 * component, while the level number's label is handed to the window to fill. The three buttons
 * call back into that component. The confetti is added after the card's contents so that it lies
 * above them, and the root is passed to `apps` at the end as the template.
 */
#include "scene/finish_window.h"

#include "framework/lang/tolvek_lang_show.h"
#include "game/art_paths.h"
#include "game/finish_window.h"
#include "platform/interfaces/audio.h"
#include "platform/widgets/grid_layout.h"
#include "scene/home_panel.h"
#include "scene/style.h"
#include "scene/window_frame.h"

namespace scene {

using namespace platform;

namespace {

constexpr int kConfettiPieces = 36;
// Used for the row's grid cells as well as for the buttons, so the two sizes stay equal. Two of
// them take 480 of the card's 600 units, leaving 120 for the gap and the sides.
constexpr Vec2 kWideButton{240, kActionButton.y};

// Stars and paper strips in the game's own colours, above the card; they take no pointer.
UiObject& add_confetti(Scene& scene, UiObject& root, SceneArt& art) {
  UiObject& confetti = node(scene, "confetti", root, fill());
  const RgbaF colours[] = {style::kPrimary, style::kSecondary, style::kAccent, style::rgb(120, 200, 80),
                           style::rgb(90, 130, 230), style::rgb(240, 120, 180)};
  // Every third piece is a star: 12 stars and 24 strips. With six colours taken in turn, stars
  // land on entries 0 and 3 only and strips on the other four, so reordering the colours or
  // changing their number changes which shapes wear them.
  for (int i = 0; i < kConfettiPieces; ++i) {
    const RgbaF colour = colours[std::size_t(i) % std::size(colours)];
    if (i % 3 == 0) {
      // The pieces all start at the same place, the middle of the top edge; spreading them is left
      // to the holder of `obj_confetti`.
      UiObject& star = node(scene, "star", confetti, at(0.5f, 1, {34, 34}));
      add_icon(scene, star, art, "rate", colour, 0).raycast_target = false;
    } else {
      UiObject& strip = node(scene, "strip", confetti, at(0.5f, 1, {12, 22}));
      add_shape(strip, art, "button", 4, colour);
    }
  }
  return confetti;
}

}  // namespace

void build_finish_window(Scene& scene, UiObject& templates, colouring::Apps& apps, SceneArt& art,
                         const std::filesystem::path& assets_dir) {
  WindowFrame frame = window_frame(scene, templates, art, "window_finished", {600, 350});
  // A lighter shade than other windows': the finished picture is what the moment is about.
  frame.root.get_component<ImageWidget>()->color = style::rgb(20, 22, 40, 70);
  auto& window = frame.root.add_component<colouring::Finish_Window>();
  auto& texts = frame.root.add_component<tolvek::Tolvek_lang_show>();
  header_icon(scene, frame, art, 44).picture = art.icon("rate");
  localize_label(texts, header_title(scene, frame, 100), "game_finished_title", "Well done!");
  // Closing the card leaves the player with the finished picture, to look at it or save it.
  IconButton close = icon_button(scene, frame.header, art, "close", "close", at(1, 0.5f, {56, 56}, {-16, 0}),
                                 style::kOnPrimary, style::kPrimary);
  // With the pivot on the button's right edge, the offset of -16 is the gap between that edge and
  // the header's.
  close.obj.rect_transform().pivot = {1, 0.5f};
  close.button.add(frame.root, [](UiObject& w) { w.get_component<colouring::Finish_Window>()->btn_close(); });

  UiObject& message = node(scene, "message", frame.body, band(Edge::Top, 56, 8));
  localize_label(texts, add_label(scene, message, "text", "", style::kBody, style::kInk), "game_finished",
                 "You have finished the picture!");
  // The message above ends at 8 + 56 = 64 units, so a top edge at 76 leaves a gap of 12.
  UiObject& badge = node(scene, "level_badge", frame.body, at(0.5f, 1, {260, 84}, {0, -76}));
  badge.rect_transform().pivot = {0.5f, 1};
  // The badge must have its size by now: level_pill takes half its height, here 42, as the corner
  // radius.
  window.txt_level = &level_pill(scene, badge, art, texts, style::kHeading, style::kTitle);

  UiObject& buttons = button_row(scene, frame.body);
  buttons.get_component<GridLayout>()->cell_size = kWideButton;  // "Next picture" runs long in translation
  TextButton next = text_button(scene, buttons, art, "btn_next", at(0, 0, kWideButton), style::kPrimary, style::kOnPrimary);
  localize_label(texts, next.label, "game_next_picture", "Next picture");
  next.button.add(frame.root, [](UiObject& w) { w.get_component<colouring::Finish_Window>()->btn_next(); });
  TextButton home = text_button(scene, buttons, art, "btn_home", at(0, 0, kWideButton), style::kSurfaceSunk, style::kInk);
  localize_label(texts, home.label, "game_home", "Home");
  home.button.add(frame.root, [](UiObject& w) { w.get_component<colouring::Finish_Window>()->btn_home(); });
  auto& ui = add_window_ui(frame, buttons);
  // Lists just the close button; the row with the other two is passed to add_window_ui above.
  ui.obj_gamepad = {Ref<UiObject>(&close.obj)};
  window.UI = &ui;

  window.obj_confetti = &add_confetti(scene, frame.root, art);
  auto& cheer = frame.root.add_component<AudioSource>();
  window.sound_cheer = &cheer;
  Audio* audio = scene.services().audio;
  const auto wav = colouring::read_art_file(assets_dir / "sounds" / "cheer.wav");
  // Without an audio service or a readable file the source stays on the window with no clip set
  // here, and the build carries on.
  if (audio && wav) cheer.set_clip(audio->clip_from_bytes(*wav));
  apps.finish_window_template = &frame.root;
}

}  // namespace scene
