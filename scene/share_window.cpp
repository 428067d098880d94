/*
 * Builds the share window once and leaves its root on the hub as a template. The parts hang on the
 * common modal frame, and pointers to them go into the window component. The UI component is added
 * last, because its lists refer to the target area and the link field.
 */
#include "scene/share_window.h"

#include "framework/lang/tolvek_lang_show.h"
#include "framework/outreach/window_share.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid_layout.h"
#include "scene/style.h"
#include "scene/window_frame.h"

namespace scene {

using namespace platform;
using namespace tolvek;

namespace {

constexpr Vec2 kTarget{88, 88};

}  // namespace

void build_share_window(Scene& scene, UiObject& templates, Tolvek& hub, SceneArt& art) {
  WindowFrame frame = window_frame(scene, templates, art, "window_share", {760, 480});
  auto& window = frame.root.add_component<Tolvek_Window_Share>();
  auto& texts = frame.root.add_component<Tolvek_lang_show>();
  header_icon(scene, frame, art, 44).picture = art.icon("share");
  localize_label(texts, header_title(scene, frame, 100), "share", "Share");
  UiObject& tip = node(scene, "tip", frame.body, band(Edge::Top, 64));
  window.txt_share_tip = &add_label(scene, tip, "text", "", style::kCaption, style::kInkMuted, TextAlign::TopLeft);
  window.inp_link_share = &input_field(scene, art, frame.body, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -72}, {0, 56}});
  // In the 480-high card the body is 392 high, so this area gets 392 - 268 = 124: one row of
  // 88-unit targets. Seven fit across, as 7 * 88 + 6 * 16 = 712 of 728.
  UiObject& area = node(scene, "area_all_item_share", frame.body, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -14}, {0, -268}});
  auto& grid = area.add_component<GridLayout>();
  grid.cell_size = kTarget;
  grid.cell_spacing = {style::kGap, style::kGap};
  grid.center_rows = true;
  window.area_all_item_share = &area;
  window.item_share_template = &icon_tile(scene, templates, art, "item_share", kTarget).obj;  // pressed as the window says
  UiObject& buttons = button_row(scene, frame.body);
  TextButton close = text_button(scene, buttons, art, "btn_close", at(0, 0, kActionButton), style::kSurfaceSunk, style::kInk);
  localize_label(texts, close.label, "btn_close", "Close");
  close.button.add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Window_Share>()->close(); });
  auto& ui = add_window_ui(frame, buttons);
  // Inserted after add_window_ui, which assigns the whole list and would drop an earlier entry.
  ui.area_btns.insert(ui.area_btns.begin(), Ref<UiObject>(&area));  // the targets first, then Close
  ui.obj_gamepad = {Ref<UiObject>(&window.inp_link_share->object())};
  window.UI = &ui;
  hub.window_share_template = &frame.root;
}

}  // namespace scene
