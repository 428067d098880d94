/*
 * Builds the message, loading, input and item box windows and the house ad as templates under one
 * parent object. Each builder starts from window_frame, adds the window's component, hangs the
 * visible parts on header and body, and stores pointers to them in the component. A window's
 * buttons call back with its root, where the handler looks up the component. The first four
 * windows are set on the hub, while the house ad's root is returned to the caller.
 */
#include "scene/window_templates.h"

#include "framework/ads/window_ads.h"
#include "scene/window_frame.h"
#include "framework/hub/box.h"
#include "framework/hub/tolvek_ui.h"
#include "framework/hub/window_input.h"
#include "framework/hub/window_loading.h"
#include "framework/hub/window_msg.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/widgets/grid_layout.h"
#include "platform/widgets/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/vertical_layout.h"
#include "scene/kit.h"
#include "scene/style.h"
#include "scene/window_frame.h"

namespace scene {

using namespace platform;
using namespace tolvek;

namespace {

// Title and button row both start inactive, so a bare message shows just the icon, the text and
// the close button. The component also gets a picture for each of four kinds of message, with the
// alert one showing at first.
void build_msg(Scene& scene, UiObject& templates, Tolvek& hub, SceneArt& art) {
  WindowFrame frame = window_frame(scene, templates, art, "window_msg", {600, 330});
  auto& msg = frame.root.add_component<Tolvek_Window_Msg>();
  frame.root.add_component<Tolvek_lang_show>();  // the texts each message is given, for a change of language
  msg.msg_title = &header_title(scene, frame, 24);
  msg.msg_title->object().set_active(false);  // shown when a title is set
  UiObject& icon = node(scene, "icon", frame.body, at(0, 1, {88, 88}, {8, -8}));
  // With the pivot at its top-left corner the icon covers 8 to 96 units from the body's left, 16
  // short of the text at 112.
  icon.rect_transform().pivot = {0, 1};
  auto& icon_img = icon.add_component<ImageWidget>();
  icon_img.color = style::kPrimary;
  icon_img.raycast_target = false;
  msg.icon_msg_img = &icon_img;
  // The text starts level with the icon's middle and reads down from there.
  UiObject& text = node(scene, "text", frame.body, {{0, 0}, {1, 1}, {0, 1}, {112, -32}, {-112, -kActionButton.y - 2 * style::kGap - 32}});
  // The text area ends 56 + 2 * 16 = 88 units above the body's bottom, so the text stays clear of
  // the button row when that is shown.
  msg.msg_txt = &add_label(scene, text, "text", "", style::kBody, style::kInk, TextAlign::TopLeft);
  UiObject& buttons = button_row(scene, frame.body);
  buttons.set_active(false);  // shown when a button is added
  msg.panel_msg_btn = &buttons;
  msg.icon_msg_alert = art.icon("msg_alert");
  msg.icon_msg_error = art.icon("msg_error");
  msg.icon_msg_success = art.icon("msg_success");
  msg.icon_msg_question = art.icon("msg_question");
  icon_img.picture = msg.icon_msg_alert;

  TextButton button = text_button(scene, templates, art, "window_msg_button", at(0, 0, kActionButton),
                                  style::kSecondary, style::kOnPrimary);
  msg.item_btn_msg_template = &button.button.object();
  // Every message can be put away, also one that was given no button of its own.
  IconButton close = icon_button(scene, frame.header, art, "close", "close", at(1, 0.5f, {56, 56}, {-16, 0}),
                                 style::kOnPrimary, style::kPrimary);
  // With a right-hand pivot, -16 is the gap to the header's end. The button covers 16 to 72 units
  // from it, which header_title's default right margin of 96 clears.
  close.obj.rect_transform().pivot = {1, 0.5f};
  close.button.add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Window_Msg>()->close(); });
  msg.UI = &add_window_ui(frame, buttons);
  // The UI pointer must be set before this. The row may hold no buttons, while the close button is
  // there from the start.
  msg.UI->obj_gamepad = {Ref<UiObject>(&close.obj)};
  hub.window_msg_template = &frame.root;
}

// A progress window: the slider only displays, and Cancel starts hidden. The centred title may use
// the whole header, as there is no icon or close button to keep clear of.
void build_loading(Scene& scene, UiObject& templates, Tolvek& hub, SceneArt& art) {
  WindowFrame frame = window_frame(scene, templates, art, "window_loading", {460, 240});
  auto& loading = frame.root.add_component<Tolvek_Window_Loading>();
  auto& texts = frame.root.add_component<Tolvek_lang_show>();
  UiObject& title = node(scene, "title_area", frame.header, fill(style::kGap));
  localize_label(texts, add_label(scene, title, "title", "", style::kHeading, style::kOnPrimary, TextAlign::Center, true),
                 "loading", "Loading...");
  UiObject& bar = node(scene, "bar", frame.body, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-16, 28}});
  auto& slider = bar.add_component<Slider>();
  slider.interactable = false;
  // A slider that is not interactable is drawn with its disabled tint; white leaves its colours as
  // they are.
  slider.colors.disabled = {1, 1, 1, 1};
  loading.slider_loading = &slider;
  UiObject& buttons = button_row(scene, frame.body);
  TextButton cancel = text_button(scene, buttons, art, "cancel", at(0, 0, kActionButton), style::kPrimary,
                                  style::kOnPrimary);
  localize_label(texts, cancel.label, "btn_cancel", "Cancel");
  cancel.button.object().set_active(false);  // shown for a session that can be cancelled
  cancel.button.add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Window_Loading>()->close(); });
  loading.obj_btn_close_session = &cancel.button.object();
  loading.UI = &add_window_ui(frame, buttons);
  hub.window_loading_template = &frame.root;
}

// Title, tip and field start blank; only the two button labels are localized here. Done goes to
// inp_done_act, Cancel just closes.
void build_input(Scene& scene, UiObject& templates, Tolvek& hub, SceneArt& art) {
  WindowFrame frame = window_frame(scene, templates, art, "window_input", {640, 340});
  auto& input = frame.root.add_component<Tolvek_Window_Input>();
  auto& texts = frame.root.add_component<Tolvek_lang_show>();
  input.img_icon = &header_icon(scene, frame, art, 44);
  input.title = &header_title(scene, frame, 80);
  UiObject& tip = node(scene, "tip", frame.body, band(Edge::Top, 56));
  input.tip = &add_label(scene, tip, "tip", "", style::kCaption, style::kInkMuted, TextAlign::Left);
  // In the 340-high card the body is 252 high. The field lies 72 to 132 below its top, under the
  // 56-unit tip, and the buttons begin at 180.
  input.inp_text = &input_field(scene, art, frame.body, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -72}, {0, 60}});
  UiObject& buttons = button_row(scene, frame.body);
  TextButton done = text_button(scene, buttons, art, "done", at(0, 0, kActionButton), style::kSecondary,
                                style::kOnPrimary);
  localize_label(texts, done.label, "done", "Done");
  done.button.add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Window_Input>()->inp_done_act(); });
  TextButton cancel = text_button(scene, buttons, art, "cancel", at(0, 0, kActionButton), style::kSurfaceSunk,
                                  style::kInk);
  localize_label(texts, cancel.label, "btn_cancel", "Cancel");
  cancel.button.add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Window_Input>()->close(); });
  input.UI = &add_window_ui(frame, buttons);
  hub.window_input_template = &frame.root;
}

// A scrolling view inside the box's body: the mask and scroll on the view, its content laid out
// by `layout` and grown to fit.
template <typename Layout>
UiObject& scroll_view(Scene& scene, UiObject& body, const char* name, Ref<ScrollRect>& scroll_out) {
  // Scrolling moves the content while the mask on the view stays put. The content is what is
  // returned, since that is where items are added.
  UiObject& view = node(scene, name, body, fill());
  view.add_component<RectMask>();
  auto& hit = view.add_component<ImageWidget>();  // takes wheel and drag between the rows
  hit.color = {1, 1, 1, 0};
  auto& scroll = view.add_component<ScrollRect>();
  // Anchored to the view's top with a top pivot and no height of its own, so that
  // ContentSizeFitter grows it downwards and the first row stays at the top.
  UiObject& content = node(scene, "content", view, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  content.add_component<Layout>();
  content.add_component<ContentSizeFitter>();
  scroll.content = &content;
  scroll_out = &scroll;
  return content;
}

// Serves in two places: build_box hands it to the row template and to the box itself. The click is
// handled by the item on the button's own object, not by the window.
UiObject& extension_template(Scene& scene, UiObject& templates, SceneArt& art) {
  IconButton ext = icon_button(scene, templates, art, "box_extension", "play", at(0, 0, {56, 56}), style::kSecondary,
                               style::kOnPrimary);
  auto& item = ext.obj.add_component<Tolvek_Box_Btn_Item>();
  item.icon = &ext.glyph;
  ext.button.add(ext.obj, [](UiObject& e) { e.get_component<Tolvek_Box_Btn_Item>()->click(); });
  return ext.obj;
}

// The row's item keeps a pointer to the extension template, so that one has to be built first.
UiObject& row_template(Scene& scene, UiObject& templates, SceneArt& art, UiObject& extension) {
  UiObject& row = node(scene, "box_row", templates, at(0, 0, style::kBoxRow));
  pressable_row<Tolvek_Box_Item>(row, art);
  auto& item = row.add_component<Tolvek_Box_Item>();
  UiObject& icon = node(scene, "icon", row, at(0, 0.5f, {56, 56}, {44, 0}));
  item.img_icon = &icon.add_component<ImageWidget>();
  item.img_icon->color = style::kPrimary;
  item.img_icon->raycast_target = false;
  // Name and tip take the row's upper and lower half, each moved 2 units towards the middle. Of
  // the 820-unit row 88 go to the icon and 200 to the extensions, which leaves 532 for text.
  UiObject& name = node(scene, "name", row, {{0, 0.5f}, {1, 1}, {0, 0.5f}, {88, -2}, {-88 - 200, 0}});
  item.txt_name = &add_label(scene, name, "name", "", style::kBody, style::kInk, TextAlign::Left, true);
  UiObject& tip = node(scene, "tip", row, {{0, 0}, {1, 0.5f}, {0, 0.5f}, {88, 2}, {-88 - 200, 0}});
  item.txt_tip = &add_label(scene, tip, "tip", "", style::kCaption, style::kInkMuted, TextAlign::Left);
  UiObject& extensions = node(scene, "extensions", row, {{1, 0}, {1, 1}, {1, 0.5f}, {-12, 0}, {190, -16}});
  // Three extension buttons need 3 * 56 + 2 * 8 = 184 of the 190 units; a fourth would not fit
  // beside them.
  auto& grid = extensions.add_component<GridLayout>();
  grid.cell_size = {56, 56};
  grid.cell_spacing = {8, 8};
  item.area_all_btn_extension = &extensions;
  item.item_extension_template = &extension;
  return row;
}

// The seasonal hats: small ornaments hung on the card's top-left corner.
UiObject& hat(Scene& scene, UiObject& card, SceneArt& art, const char* name, RgbaF color, RgbaF trim) {
  UiObject& obj = node(scene, name, card, at(0, 1, {48, 48}, {-6, 6}));
  add_shape(obj, art, "circle", 24, color);
  UiObject& dot = node(scene, "trim", obj, at(0.5f, 0.5f, {18, 18}));
  add_shape(dot, art, "circle", 9, trim);
  obj.set_active(false);
  return obj;
}

// The box adds its Tolvek_UI by hand, because add_window_ui takes a single button area and the box
// has two, the list and the grid. Both views fill the same body, and neither is hidden here.
void build_box(Scene& scene, UiObject& templates, Tolvek& hub, SceneArt& art) {
  WindowFrame frame = window_frame(scene, templates, art, "window_box", {900, 640});
  auto& box = frame.root.add_component<Tolvek_Box>();
  frame.root.add_component<Tolvek_lang_show>();  // the texts a box's rows are given, for a change of language
  box.img_icon = &header_icon(scene, frame, art, 64);  // clear of the seasonal hat
  // Room for three header buttons beside the close button; a longer title shrinks to fit.
  constexpr float kHeaderButtons = 3 * 56 + 2 * 8;
  // 88 clears the close button and 184 the three header buttons, so with the last 8 a width of 280
  // is kept free on the right. With 116 on the left, a 900-unit header leaves 504 for the title.
  box.txt_title = &header_title(scene, frame, 116, 88 + kHeaderButtons + 8);  // clear of the icon
  UiObject& header_buttons = node(scene, "header_buttons", frame.header, {{1, 0}, {1, 1}, {1, 0.5f}, {-88, 0}, {kHeaderButtons, -16}});
  auto& header_grid = header_buttons.add_component<GridLayout>();
  header_grid.cell_size = {56, 56};
  header_grid.cell_spacing = {8, 8};
  box.area_btn_header = &header_buttons;
  IconButton close = icon_button(scene, frame.header, art, "close", "close", at(1, 0.5f, {56, 56}, {-16, 0}),
                                 style::kOnPrimary, style::kPrimary);
  close.obj.rect_transform().pivot = {1, 0.5f};
  close.button.add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Box>()->close(); });
  box.btn_close = &close.button;

  auto& ui = frame.root.add_component<Tolvek_UI>();
  ui.emp_theme = {Ref<ImageWidget>(&frame.header_shape)};
  ui.obj_gamepad = {Ref<UiObject>(&close.obj)};
  UiObject& list = node(scene, "list", frame.body, fill());
  // This call also fills ui.scrollRect with the list's ScrollRect, so ui has to exist by now.
  UiObject& list_items = scroll_view<VerticalLayout>(scene, list, "view", ui.scrollRect);
  auto& rows = *list_items.get_component<VerticalLayout>();
  rows.spacing = 8;
  // The focus ring stands out 4 units past a row and the view's mask would cut it; 6 all round
  // leaves 2 to spare.
  const float room = style::kFocusOut + 2;
  rows.padding = {room, room, room, room};
  UiObject& grid = node(scene, "grid", frame.body, fill());
  // scroll_view needs somewhere to put the ScrollRect. The grid's goes to a local, and
  // ui.scrollRect keeps pointing at the list's.
  Ref<ScrollRect> grid_scroll;
  UiObject& grid_items = scroll_view<GridLayout>(scene, grid, "view", grid_scroll);
  auto& cells = *grid_items.get_component<GridLayout>();
  cells.cell_spacing = {10, 10};
  cells.padding = {18, 0, 12, 12};
  ui.area_btns = {Ref<UiObject>(&list_items), Ref<UiObject>(&grid_items)};
  box.UI = &ui;
  box.obj_list = &list;
  box.obj_grid = &grid;
  box.area_list_contain = &list_items;
  box.area_grid_contain = &grid_items;
  box.obj_hat_noel = &hat(scene, frame.card, art, "hat_noel", style::rgb(214, 40, 57), style::kSurface);
  box.obj_hat_halloween = &hat(scene, frame.card, art, "hat_halloween", style::rgb(255, 140, 26), style::kInk);

  UiObject& extension = extension_template(scene, templates, art);
  box.box_item_template = &row_template(scene, templates, art, extension);
  box.box_btn_item_template = &extension;
  hub.window_box_template = &frame.root;
}

}  // namespace

// The house ad: the promoted app's icon, name and description, a download button, the timer bar
// along the bottom and, in the header, the seconds left where the close button appears after them.
UiObject& build_house_ad_template(Scene& scene, UiObject& templates, SceneArt& art) {
  // Countdown and close button take the same 56-unit square in the header, and only the countdown
  // is visible at first.
  WindowFrame frame = window_frame(scene, templates, art, "window_ads", {760, 440});
  auto& ad = frame.root.add_component<Tolvek_Window_Ads>();
  auto& texts = frame.root.add_component<Tolvek_lang_show>();
  localize_label(texts, header_title(scene, frame, 24), "house_ad_title", "From the makers of this game");
  // The close button takes the countdown's place, over it.
  UiObject& countdown = node(scene, "countdown", frame.header, at(1, 0.5f, {56, 56}, {-16, 0}));
  countdown.rect_transform().pivot = {1, 0.5f};
  add_shape(countdown, art, "circle", 28, style::kOnPrimary);
  UiObject& seconds = node(scene, "seconds", countdown, fill(6));
  ad.txt_ads_countdown = &add_label(scene, seconds, "text", "10", style::kBody, style::kPrimary, TextAlign::Center, true);

  IconButton close = icon_button(scene, frame.header, art, "close", "close", at(1, 0.5f, {56, 56}, {-16, 0}),
                                 style::kOnPrimary, style::kPrimary);
  close.obj.rect_transform().pivot = {1, 0.5f};
  close.button.add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Window_Ads>()->close(); });
  close.obj.set_active(false);  // shown when the timer ends
  ad.button_close_ads = &close.obj;
  UiObject& icon = node(scene, "icon", frame.body, at(0, 1, {168, 168}, {24, -24}));
  icon.rect_transform().pivot = {0, 1};
  ad.pic_img_ads = &icon.add_component<ImageWidget>();
  ad.pic_img_ads->picture = art.icon("app");
  ad.pic_img_ads->color = style::kSecondary;  // the app's own icon replaces this in its colours
  ad.pic_img_ads->raycast_target = false;
  // The icon ends at 24 + 168 = 192 and the text column begins 24 further on, at 216. Cutting the
  // width by 232 keeps 16 free on the right.
  UiObject& name = node(scene, "name", frame.body, {{0, 1}, {1, 1}, {0, 1}, {216, -24}, {-232, 48}});
  ad.txt_ads_product_title = &add_label(scene, name, "text", "", style::kHeading, style::kInk, TextAlign::Left, true);
  // Runs from 84 to 192 below the body's top and so ends level with the icon.
  UiObject& tip = node(scene, "tip", frame.body, {{0, 1}, {1, 1}, {0, 1}, {216, -84}, {-232, 108}});
  ad.txt_ads_product_tip = &add_label(scene, tip, "text", "", style::kBody, style::kInkMuted, TextAlign::TopLeft);

  UiObject& buttons = button_row(scene, frame.body);
  // Lifts the row above the timer bar: both are placed 16 from the bottom, the bar takes 14 units,
  // and the other 14 are the gap between them.
  buttons.rect_transform().anchored_position.y += 28;
  TextButton download = text_button(scene, buttons, art, "download", at(0, 0, kActionButton), style::kSecondary,
                                    style::kOnPrimary);
  localize_label(texts, download.label, "house_ad_download", "Download");
  download.button.add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Window_Ads>()->btn_ads_download_app(); });
  UiObject& bar = node(scene, "timer", frame.body, band(Edge::Bottom, 14, style::kGap));
  auto& slider = bar.add_component<Slider>();
  slider.interactable = false;
  slider.colors.disabled = {1, 1, 1, 1};
  ad.slider_timer_ads = &slider;
  ad.UI = &add_window_ui(frame, buttons);
  ad.UI->obj_gamepad = {Ref<UiObject>(&close.obj)};
  return frame.root;
}

// The order is free: no builder uses what another made, and each sets its own template pointer on
// the hub.
void build_window_templates(Scene& scene, UiObject& templates, Tolvek& hub, SceneArt& art) {
  build_msg(scene, templates, hub, art);
  build_loading(scene, templates, hub, art);
  build_input(scene, templates, hub, art);
  build_box(scene, templates, hub, art);
}

}  // namespace scene
