/*
 * Builds the account screens' templates in code: the login and lost-password windows and the rows
 * for showing a profile, editing it and ranking players. Each builder puts a node tree under
 * `templates`, adds the component that runs it, points that component's fields at the parts and
 * hands the result to the user service or the game. Button actions capture no component: they look
 * it up on the object they are called with, so the component must sit on the window's root or the
 * row that the action was added with.
 */
#include "scene/account_windows.h"

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/box.h"
#include "framework/lang/tolvek_lang.h"
#include "framework/lang/tolvek_lang_show.h"
#include "framework/user/item_top_player.h"
#include "framework/user/item_user_edit.h"
#include "framework/user/item_user_info.h"
#include "framework/user/tolvek_user.h"
#include "framework/user/window_lost_password.h"
#include "framework/user/window_user_login.h"
#include "game/picture_catalogue.h"
#include "platform/widgets/dropdown.h"
#include "scene/style.h"
#include "scene/window_frame.h"

namespace scene {

using namespace platform;
using namespace tolvek;

namespace {

// The height is the sum of the edit row's parts: 8 above the title, 34 of title, 8 between, 60 of
// value field and 14 below make 124.
constexpr Vec2 kEditRow{820, 124};
constexpr int kBadgePixels = 96;

// The light backgrounds of the profile's command rows, under ink text.
constexpr Rgba32 kEditRowColor{214, 240, 238, 255};
constexpr Rgba32 kPasswordRowColor{255, 240, 205, 255};
constexpr Rgba32 kLogoutRowColor{255, 222, 214, 255};

// A label above a field: a caption in the muted ink.
void field_caption(Scene& scene, UiObject& body, Tolvek_lang_show& texts, const std::string& name, float top,
                   const std::string& key, const std::string& english) {
  // Hangs from the body's top edge over its whole width, so `top` is negative: -72 starts the
  // caption 72 below the top and, being 32 high, it ends at -104.
  UiObject& area = node(scene, name, body, {{0, 1}, {1, 1}, {0.5f, 1}, {0, top}, {0, 32}});
  localize_label(texts, add_label(scene, area, "text", "", style::kCaption, style::kInkMuted, TextAlign::Left, true),
                 key, english);
}

// Takes the same kind of negative offset as field_caption. Callers pass a value 36 below the
// caption's, which leaves 4 between the 32-high caption and its field.
Place field_at(float top) { return {{0, 1}, {1, 1}, {0.5f, 1}, {0, top}, {0, 56}}; }

// Adds a localized button whose press calls `act` on the window. The button keeps just the member
// pointer and finds the Window on the object it is handed, so frame.root must carry a Window
// component by the time of a press: the lookup's result is used unchecked.
template <class Window>
TextButton window_button(Scene& scene, UiObject& buttons, SceneArt& art, WindowFrame& frame, Tolvek_lang_show& texts,
                         const std::string& name, RgbaF background, RgbaF ink, const std::string& key,
                         const std::string& english, void (Window::*act)()) {
  TextButton b = text_button(scene, buttons, art, name, at(0, 0, kActionButton), background, ink);
  localize_label(texts, b.label, key, english);
  b.button.add(frame.root, [act](UiObject& w) { (w.get_component<Window>()->*act)(); });
  return b;
}

// The header's close button at its right end.
UiObject& header_close(Scene& scene, WindowFrame& frame, SceneArt& art) {
  IconButton close = icon_button(scene, frame.header, art, "close", "close", at(1, 0.5f, {56, 56}, {-16, 0}),
                                 style::kOnPrimary, style::kPrimary);
  // With the pivot on the right edge, the -16 above is the gap to the header's end, and the button
  // covers 16 to 72 from it. No action is attached here; the caller adds its own.
  close.obj.rect_transform().pivot = {1, 0.5f};
  return close.obj;
}

void build_login_window(Scene& scene, UiObject& templates, SceneArt& art, Tolvek_User& user) {
  WindowFrame frame = window_frame(scene, templates, art, "window_login", {700, 640});
  auto& window = frame.root.add_component<Tolvek_Window_User_Login>();
  auto& texts = frame.root.add_component<Tolvek_lang_show>();
  header_icon(scene, frame, art, 44).picture = art.icon("user");
  // Starts 100 from the left, past the header icon, and stops 170 short of the right end. The
  // language button reaches 144 from that end, so a long translation has 26 to spare before it.
  UiObject& title = node(scene, "title_area", frame.header, {{0, 0}, {1, 1}, {0, 0.5f}, {100, 0}, {-100 - 170, 0}});
  localize_label(texts, add_label(scene, title, "title", "", style::kHeading, style::kOnPrimary, TextAlign::Left, true),
                 "login", "Log in");
  UiObject& close = header_close(scene, frame, art);
  close.get_component<Button>()->add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Window_User_Login>()->close(); });
  IconButton flag = icon_button(scene, frame.header, art, "btn_lang", "language", at(1, 0.5f, {56, 56}, {-88, 0}),
                                style::kOnPrimary, style::kOnPrimary);
  // Measured from the right edge like the close button: it covers 88 to 144 from the header's end,
  // 16 away from the close button's 72.
  flag.obj.rect_transform().pivot = {1, 0.5f};
  // The tint multiplies the picture, so white shows the picture in its own colours instead of the
  // header's ink.
  flag.glyph.color = {1, 1, 1, 1};
  // Hands the glyph to the window's language component, which can then change the picture it
  // shows.
  texts.List_img_change_icon_lang.emplace_back(&flag.glyph);
  flag.button.add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Window_User_Login>()->btn_show_list_lang(); });

  UiObject& tip = node(scene, "tip", frame.body, band(Edge::Top, 64));
  localize_label(texts, add_label(scene, tip, "text", "", style::kCaption, style::kInkMuted, TextAlign::Left), "login_tip",
                 "Log in to your Tolvek account to join the ranking and write reviews");
  // The column runs down in steps of 108: caption at -72 and field at -108, then caption at -180
  // and field at -216. Each field is 56 high, which leaves 16 before what follows it. A part added
  // between them has to shift all the offsets below.
  field_caption(scene, frame.body, texts, "user_caption", -72, "label_login_user", "User name or e-mail");
  window.inp_login_username = &input_field(scene, art, frame.body, field_at(-108));
  field_caption(scene, frame.body, texts, "password_caption", -180, "field_password", "Password");
  window.inp_login_password = &input_field(scene, art, frame.body, field_at(-216));
  // Only the display is masked; the field's text() still gives the password as typed.
  window.inp_login_password->content_type = InputField::ContentType::Password;

  // Tick box, wording, caption and place are all children of this node, so the window can show or
  // hide the whole choice through obj_remember. The 120 of height is filled exactly: 44 of tick
  // box, a gap of 8, the 32-high caption from 52 to 84 and the 36-high place from 84 to 120.
  UiObject& remember = node(scene, "remember", frame.body, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -288}, {0, 120}});
  window.obj_remember = &remember;
  IconButton tick = icon_button(scene, remember, art, "btn_remember", "done", at(0, 1, {44, 44}, {0, 0}),
                                style::kSurfaceSunk, style::kPrimary);
  tick.obj.rect_transform().pivot = {0, 1};
  window.img_remember_tick = &tick.glyph.object();
  tick.button.add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Window_User_Login>()->btn_remember(); });
  // The left inset of 60 is the 44-wide tick box and a gap of 16; the width gives up the same 60,
  // so the text ends at the block's right edge.
  UiObject& remember_text = node(scene, "text", remember, {{0, 1}, {1, 1}, {0, 1}, {60, 0}, {-60, 44}});
  localize_label(texts, add_label(scene, remember_text, "text", "", style::kBody, style::kInk, TextAlign::Left),
                 "remember_login", "Remember me on this computer");
  field_caption(scene, remember, texts, "place_caption", -52, "remember_login_tip",
                "Your password will then be saved, unencrypted, in a file that only you can read:");
  UiObject& place = node(scene, "place", remember, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -84}, {0, 36}});
  // The one label here that is left empty and not localized: a place is no fixed phrase, so the
  // window gets the label itself to write to.
  window.txt_remember_place = &add_label(scene, place, "text", "", style::kCaption, style::kInkMuted, TextAlign::Left);

  UiObject& buttons = button_row(scene, frame.body);
  window_button(scene, buttons, art, frame, texts, "btn_login", style::kPrimary, style::kOnPrimary, "login", "Log in",
                &Tolvek_Window_User_Login::btn_user_login);
  window_button(scene, buttons, art, frame, texts, "btn_register", style::kSecondary, style::kOnPrimary, "btn_register",
                "Create account", &Tolvek_Window_User_Login::btn_show_register);
  window_button(scene, buttons, art, frame, texts, "btn_lost_password", style::kSurfaceSunk, style::kInk,
                "forgot_password", "Forgotten password", &Tolvek_Window_User_Login::btn_show_lost_password);
  auto& ui = add_window_ui(frame, buttons);
  // Lists the controls outside the button row, in the order fields, tick box, language, close. The
  // row's own buttons are not repeated, because add_window_ui is given the row. A new control in
  // the header or body has to be added here.
  ui.obj_gamepad = {Ref<UiObject>(&window.inp_login_username->object()),
                    Ref<UiObject>(&window.inp_login_password->object()), Ref<UiObject>(&tick.obj),
                    Ref<UiObject>(&flag.obj), Ref<UiObject>(&close)};
  window.UI = &ui;
  // Published last, when the window's fields and its UI are all set.
  user.window_login_template = &frame.root;
}

// Follows the same steps as the login window, but with no close button in the header: Cancel calls
// the window's close() instead.
void build_lost_password_window(Scene& scene, UiObject& templates, SceneArt& art, Tolvek_User& user) {
  WindowFrame frame = window_frame(scene, templates, art, "window_lost_password", {640, 360});
  auto& window = frame.root.add_component<Tolvek_Window_User_Lost_Password>();
  auto& texts = frame.root.add_component<Tolvek_lang_show>();
  header_icon(scene, frame, art, 44).picture = art.icon("lock");
  localize_label(texts, header_title(scene, frame, 100), "forgot_password", "Forgotten password");
  UiObject& tip = node(scene, "tip", frame.body, band(Edge::Top, 72));
  localize_label(texts, add_label(scene, tip, "text", "", style::kCaption, style::kInkMuted, TextAlign::TopLeft),
                 "forgot_password_tip", "Type your user name or e-mail address, and we will e-mail you a temporary password.");
  // This field has no caption, so it sits right under the tip: the band is 72 high and the offset
  // of -88 leaves 16 between them.
  window.inp_lost_password = &input_field(scene, art, frame.body, field_at(-88));
  UiObject& buttons = button_row(scene, frame.body);
  window_button(scene, buttons, art, frame, texts, "btn_send", style::kPrimary, style::kOnPrimary, "btn_send", "Send",
                &Tolvek_Window_User_Lost_Password::get_passowrd);
  window_button(scene, buttons, art, frame, texts, "cancel", style::kSurfaceSunk, style::kInk, "btn_cancel", "Cancel",
                &Tolvek_Window_User_Lost_Password::close);
  auto& ui = add_window_ui(frame, buttons);
  // The field is the only control outside the button row.
  ui.obj_gamepad = {Ref<UiObject>(&window.inp_lost_password->object())};
  window.UI = &ui;
  user.window_lost_password_template = &frame.root;
}

// Adds a picture centred vertically in a row, with its left edge `x` from the row's left. The
// returned image has no picture yet: the caller sets one or leaves it to the row's component.
ImageWidget& row_icon(Scene& scene, UiObject& row, const std::string& name, Vec2 size, float x) {
  UiObject& icon = node(scene, name, row, at(0, 0.5f, size, {x, 0}));
  icon.rect_transform().pivot = {0, 0.5f};
  auto& image = icon.add_component<ImageWidget>();
  // The row is what gets pressed, so the icon must not take the pointer from it.
  image.raycast_target = false;
  return image;
}

UiObject& info_row_template(Scene& scene, UiObject& templates, SceneArt& art) {
  UiObject& row = node(scene, "item_user_info", templates, at(0, 0, style::kBoxRow));
  // The row gets its Tolvek_item_user_info just after this call, so pressable_row cannot count on
  // finding one while it runs.
  pressable_row<Tolvek_item_user_info>(row, art);
  auto& item = row.add_component<Tolvek_item_user_info>();
  item.img_icon = &row_icon(scene, row, "icon", {48, 48}, 20);
  item.img_icon->picture = art.icon("write");
  item.img_icon->color = style::kPrimary;
  UiObject& title = node(scene, "title", row, {{0, 0.5f}, {1, 1}, {0, 0.5f}, {88, -2}, {-88 - 24, 0}});
  item.txt_title = &add_label(scene, title, "title", "", style::kCaption, style::kInkMuted, TextAlign::Left);
  UiObject& value = node(scene, "value", row, {{0, 0}, {1, 0.5f}, {0, 0.5f}, {88, 4}, {-88 - 24, 0}});
  item.txt_value = &add_label(scene, value, "value", "", style::kBody, style::kInk, TextAlign::Left, true);
  return row;
}

// One row carries the parts for different kinds of profile entry: a text field and a dropdown in
// the same place, a show/hide toggle, a delete button and an avatar panel laid over that same
// area. They are not meant to be seen together, so the component holds a pointer to each and can
// choose which to show.
UiObject& edit_row_template(Scene& scene, UiObject& templates, SceneArt& art) {
  UiObject& row = node(scene, "item_user_edit", templates, at(0, 0, kEditRow));
  add_shape(row, art, "button", 14, style::kRowEven);
  auto& item = row.add_component<Tolvek_item_user_edit>();
  UiObject& title = node(scene, "title", row, {{0, 1}, {1, 1}, {0, 1}, {20, -8}, {-40, 34}});
  item.txt_title = &add_label(scene, title, "title", "", style::kCaption, style::kInkMuted, TextAlign::Left, true);
  // Shared by the text field and the dropdown. It ends 150 short of the row's right end, because
  // the delete button covers 20 to 72 from there and the toggle 88 to 140, which leaves 10. The
  // field's middle is 14 + 30 = 44 above the bottom, and so is the buttons', at 18 + 26.
  const Place value_place{{0, 0}, {1, 0}, {0, 0}, {20, 14}, {-20 - 150, 60}};
  item.inp_val = &input_field(scene, art, row, value_place);

  UiObject& choice = node(scene, "choice", row, value_place);
  auto& dropdown = choice.add_component<Dropdown>();
  dropdown.target_graphic = &add_shape(choice, art, "button", style::kButtonCorner, style::kSurfaceSunk, true);
  // The caption is 72 narrower than the box and shifted 20 to the left, which makes an inset of 16
  // on the left and 56 on the right.
  UiObject& caption = node(scene, "caption", choice, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, 0}, {-72, 0}});
  dropdown.caption_text = &add_label(scene, caption, "text", "", style::kBody, style::kInk, TextAlign::Left);
  item.dropdown_val = &dropdown;

  // The show/hide toggle is its own glyph: hiding the image hides the button.
  UiObject& toggle = node(scene, "view_pass", row, at(1, 0, {52, 52}, {-88, 18}));
  toggle.rect_transform().pivot = {1, 0};
  // Unlike the images from row_icon, this one keeps its raycast target, since it is the surface
  // the toggle is pressed on.
  auto& eye = toggle.add_component<ImageWidget>();
  eye.color = style::kInkMuted;
  auto& toggle_button = toggle.add_component<Button>();
  toggle_button.target_graphic = &eye;
  toggle_button.colors = pressable_colors();
  // Added with the row, not the toggle, because the component that answers sits on the row. The
  // delete, camera and file buttons below do the same.
  toggle_button.add(row, [](UiObject& r) { r.get_component<Tolvek_item_user_edit>()->btn_view_pass(); });
  item.img_view_pass = &eye;
  // Both pictures are kept on the item so that it can swap them; the toggle starts with the first.
  item.icon_view_pass = art.icon("view");
  item.icon_no_view_pass = art.icon("no_view");
  eye.picture = item.icon_view_pass;

  IconButton remove = icon_button(scene, row, art, "delete", "close", at(1, 0, {52, 52}, {-20, 18}), style::kSurfaceSunk,
                                  style::kInkMuted);
  remove.obj.rect_transform().pivot = {1, 0};
  remove.button.add(row, [](UiObject& r) { r.get_component<Tolvek_item_user_edit>()->btn_delete(); });
  item.button_delete = &remove.obj;

  // As high as the 76-high avatar it holds. Inside it the parts are placed by their left edges:
  // avatar 0 to 76, camera button 100 to 160, file button 176 to 236.
  UiObject& panel = node(scene, "avatar_panel", row, {{0, 0}, {1, 0}, {0, 0}, {20, 8}, {-40, 76}});
  UiObject& avatar = node(scene, "avatar", panel, at(0, 0.5f, {76, 76}));
  avatar.rect_transform().pivot = {0, 0.5f};
  item.img_avatar = &avatar.add_component<ImageWidget>();
  item.img_avatar->raycast_target = false;
  IconButton camera = icon_button(scene, panel, art, "btn_camera", "camera", at(0, 0.5f, {60, 60}, {100, 0}),
                                  style::kSecondary, style::kOnPrimary);
  camera.obj.rect_transform().pivot = {0, 0.5f};
  camera.button.add(row, [](UiObject& r) { r.get_component<Tolvek_item_user_edit>()->btn_show_camera(); });
  IconButton file = icon_button(scene, panel, art, "btn_avatar_file", "write", at(0, 0.5f, {60, 60}, {176, 0}),
                                style::kSurfaceSunk, style::kInk);
  file.obj.rect_transform().pivot = {0, 0.5f};
  file.button.add(row, [](UiObject& r) { r.get_component<Tolvek_item_user_edit>()->btn_show_avatar_file(); });
  item.panel_avatar = &panel;
  // Has to stay after the assignments above, so that each part the item may touch is already in
  // its field.
  item.hide_all_emp();
  return row;
}

// From the left the row holds the rank at 16 to 72, the avatar at 84 to 148 and the name from 164.
// The scores cover 24 to 174 from the right end and the name stops at 180, so a long name keeps 6
// clear of them.
UiObject& top_player_row_template(Scene& scene, UiObject& templates, SceneArt& art) {
  UiObject& row = node(scene, "item_top_player", templates, at(0, 0, style::kBoxRow));
  pressable_row<Tolvek_Item_top_player>(row, art);
  auto& item = row.add_component<Tolvek_Item_top_player>();
  // No picture is set here, unlike the avatar's below; the rank badges are loaded in
  // build_rankings and kept by the game.
  item.img_rank = &row_icon(scene, row, "rank", {56, 56}, 16);
  item.img_user = &row_icon(scene, row, "avatar", {64, 64}, 84);
  item.img_user->picture = art.icon("user");
  item.img_user->color = style::kSecondary;
  UiObject& name = node(scene, "name", row, {{0, 0}, {1, 1}, {0, 0.5f}, {164, 0}, {-164 - 180, -16}});
  item.txt_user_name = &add_label(scene, name, "name", "", style::kBody, style::kInk, TextAlign::Left, true);
  UiObject& scores = node(scene, "scores", row, {{1, 0}, {1, 1}, {1, 0.5f}, {-24, 0}, {150, -16}});
  item.txt_user_scores = &add_label(scene, scores, "scores", "", style::kHeading, style::kPrimary, TextAlign::Right, true);
  return row;
}

}  // namespace

// Adds the user service to the hub's object and fills it before hub.user points to it. The hub's
// box template has to be in place before this runs, since its row template is taken from there.
void build_user_service(Scene& scene, UiObject& hub_obj, Tolvek& hub, UiObject& templates, SceneArt& art) {
  auto& user = hub_obj.add_component<Tolvek_User>();
  user.icon_user_login_true = art.icon("user_on");
  user.icon_user_login_false = art.icon("user");
  user.icon_user_register = art.icon("user_add");
  user.icon_user_edit = art.icon("write");
  user.icon_user_info = art.icon("user");
  user.icon_user_logout = art.icon("logout");
  user.icon_user_done = art.icon("done");
  user.icon_user_change_password = art.icon("lock");
  user.color_edit = kEditRowColor;
  user.color_logout = kLogoutRowColor;
  user.color_change_password = kPasswordRowColor;
  // The window builders store their templates in `user` themselves, while the row builders return
  // theirs to be stored here.
  build_login_window(scene, templates, art, user);
  build_lost_password_window(scene, templates, art, user);
  user.item_user_info_template = &info_row_template(scene, templates, art);
  user.item_user_edit_template = &edit_row_template(scene, templates, art);
  // With no box template, or one that has no Tolvek_Box, box_info_item_template simply keeps the
  // value it had.
  if (auto* box = hub.window_box_template ? hub.window_box_template->get_component<Tolvek_Box>() : nullptr)
    user.box_info_item_template = box->box_item_template;
  hub.user = &user;
}

void build_rankings(Scene& scene, Tolvek_game& game, UiObject& templates, SceneArt& art,
                    const std::filesystem::path& assets_dir) {
  game.icon_top_player = art.icon("ranking");
  game.item_top_player_template = &top_player_row_template(scene, templates, art);
  // The order matters: index 0 holds the badge of rank 1, index 1 that of rank 2 and so on. The
  // badges are appended, so a second call on the same game would add three more behind them.
  for (const char* badge : {"rank_1", "rank_2", "rank_3"})
    game.icon_rank_player.push_back(colouring::load_icon(assets_dir / "badges" / (std::string(badge) + ".svg"), kBadgePixels));
}

}  // namespace scene
