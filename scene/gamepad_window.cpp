#include "scene/gamepad_window.h"

#include "framework/gamepad/tolvek_gamepad.h"
#include "platform/widgets/grid_layout.h"
#include "scene/kit.h"
#include "scene/style.h"
#include "scene/window_frame.h"

namespace scene {

using namespace platform;
using tolvek::Tolvek_Gamepad;

namespace {

constexpr Vec2 kCard{960, 640};
constexpr Vec2 kKeyCell{430, 60};
constexpr float kNameBand = 36;
// The part of a mapping button that names the button; the key's name takes the rest.
constexpr float kNameShare = 0.42f;

struct ButtonText {
  const char* key;
  const char* english;
  const char* icon;  // of the button's function
};
// The position in this table is the index given to setup_button_gamepad. A kGamepadButtons below
// ten would not compile; one above it would leave null strings at the end, which mapping_button
// cannot turn into text.
const ButtonText kButtons[tolvek::kGamepadButtons] = {
    {"gamepad_btn_up", "Up", "d_pad"},           {"gamepad_btn_right", "Right", "d_pad"},
    {"gamepad_btn_left", "Left", "d_pad"},       {"gamepad_btn_down", "Down", "d_pad"},
    {"gamepad_btn_select", "Select", "palette"}, {"gamepad_btn_start", "Start", "view"},
    {"gamepad_btn_y", "Button Y", "palette"},    {"gamepad_btn_x", "Button X", "palette"},
    {"gamepad_btn_a", "Button A", "bucket"},     {"gamepad_btn_b", "Button B", "back"},
};

template <typename Fn>
void bind(Button& button, UiObject& root, Fn act) {
  // Looks the gamepad up on the object it is handed instead of capturing one, so the handler holds
  // no pointer to the template's own component. The result is dereferenced unchecked: root must
  // carry a Tolvek_Gamepad by the time of a press.
  button.add(root, [act](UiObject& w) { act(*w.get_component<Tolvek_Gamepad>()); });
}

// A mapping button: the key's name on the right (the first label: the gamepad writes it), what
// the button is on the left, and the dot that goes dark while its key is held. The key's pill
// stops short of the dot, so a long name shrinks inside the pill rather than running into it.
void mapping_button(Scene& scene, UiObject& keys, UiObject& root, SceneArt& art, Tolvek_Gamepad& pad,
                    tolvek::Tolvek_lang_show& texts, int index) {
  const ButtonText& b = kButtons[index];
  UiObject& obj = node(scene, std::string("key_") + std::to_string(index), keys, at(0, 0, kKeyCell));
  auto& bg = add_shape(obj, art, "button", style::kButtonCorner, style::kSurfaceSunk, true);
  auto& button = obj.add_component<Button>();
  button.target_graphic = &bg;
  button.colors = pressable_colors();
  bind(button, root, [index](Tolvek_Gamepad& g) { g.setup_button_gamepad(index); });
  pad.btn_gamepad.emplace_back(&button);
  UiObject& key = node(scene, "key", obj, {{kNameShare, 0}, {1, 1}, {1, 0.5f}, {-56, 0}, {-60, -12}});
  add_shape(key, art, "circle", 18, style::kSurface);
  add_label(scene, key, "text", "", style::kCaption, style::kInk, TextAlign::Center, true);
  UiObject& name = node(scene, "name", obj, {{0, 0}, {kNameShare, 1}, {0, 0.5f}, {20, 0}, {-28, 0}});
  localize_label(texts, add_label(scene, name, "text", "", style::kBody, style::kInk, TextAlign::Left), b.key, b.english);
  UiObject& dot = node(scene, "pressed", obj, at(1, 0.5f, {24, 24}, {-26, 0}));
  add_shape(dot, art, "circle", 12, style::kInkMuted);
  UiObject& lit = node(scene, "lit", dot, fill(4));
  pad.img_gamepad_mapping.emplace_back(&add_shape(lit, art, "circle", 8, style::kSurface));
  pad.sp_icon_func_gamepad.push_back(art.icon(b.icon));
}

// Over the mapping buttons while one waits for its key: what it does, and the key as it comes.
void setup_panel(Scene& scene, UiObject& area, SceneArt& art, Tolvek_Gamepad& pad, tolvek::Tolvek_lang_show& texts) {
  UiObject& panel = node(scene, "panel_setup", area, fill());
  add_shape(panel, art, "panel", style::kCorner, style::kSurface, true);  // takes the pointer off the keys below
  UiObject& icon = node(scene, "icon", panel, at(0, 1, {88, 88}, {40, -40}));
  icon.rect_transform().pivot = {0, 1};
  pad.img_icon_func_gamepad = &icon.add_component<ImageWidget>();
  pad.img_icon_func_gamepad->color = style::kPrimary;
  pad.img_icon_func_gamepad->raycast_target = false;
  UiObject& ask = node(scene, "ask", panel, {{0, 1}, {1, 1}, {0, 1}, {160, -40}, {-200, 40}});
  localize_label(texts, add_label(scene, ask, "text", "", style::kBody, style::kInkMuted, TextAlign::Left),
                 "gamepad_press_key", "Press the key or button for this control");
  UiObject& key = node(scene, "key_name", panel, {{0, 1}, {1, 1}, {0, 1}, {160, -88}, {-200, 56}});
  pad.Text_set_gamepad_name = &add_label(scene, key, "text", "", style::kTitle, style::kInk, TextAlign::Left, true);
  const char* rows[][3] = {{"game", "gamepad_in_game", "In the game"}, {"menu", "gamepad_in_menus", "In menus"}};
  for (int i = 0; i < 2; ++i) {
    // Measured down from the panel's top: -180 for the game row and -250 for the menu row, which
    // leaves 14 units between rows 56 high. Captions end at 240 and tips start at 250.
    const float y = -180 - 70 * float(i);
    UiObject& caption = node(scene, std::string("caption_") + rows[i][0], panel, {{0, 1}, {0, 1}, {0, 1}, {40, y}, {200, 56}});
    localize_label(texts, add_label(scene, caption, "text", "", style::kCaption, style::kInkMuted, TextAlign::Left, true),
                   rows[i][1], rows[i][2]);
    UiObject& tip = node(scene, std::string("tip_") + rows[i][0], panel, {{0, 1}, {1, 1}, {0, 1}, {250, y}, {-290, 56}});
    TextLabel& label = add_label(scene, tip, "text", "", style::kBody, style::kInk, TextAlign::Left);
    (i == 0 ? pad.txt_gamepad_name_func_game : pad.txt_gamepad_name_func_menu) = &label;
  }
  // Starts hidden, or it would cover the keys and take their presses.
  panel.set_active(false);
  pad.panel_setup_button_gamepad = &panel;
}

TextButton action(Scene& scene, UiObject& row, SceneArt& art, tolvek::Tolvek_lang_show& texts, const char* name,
                  const char* key, const char* english, RgbaF background, RgbaF text) {
  TextButton b = text_button(scene, row, art, name, at(0, 0, kActionButton), background, text);
  localize_label(texts, b.label, key, english);
  return b;
}

}  // namespace

void build_gamepad_template(Scene& scene, UiObject& templates, tolvek::Tolvek_game& game, SceneArt& art) {
  // The window's object stays shown, so the gamepad goes on reading its keys; its panel is the
  // window the player sees, shade and card.
  UiObject& root = node(scene, "window_gamepad", templates, fill());
  WindowFrame frame = window_frame(scene, root, art, "panel_gamepad", kCard);
  auto& pad = root.add_component<Tolvek_Gamepad>();
  auto& texts = root.add_component<tolvek::Tolvek_lang_show>();
  pad.color_no_set_gamepad = to_rgba32(style::kSurfaceSunk);
  pad.panel_gamepad = &frame.root;

  header_icon(scene, frame, art, 44).picture = art.icon("gamepad");
  localize_label(texts, header_title(scene, frame, 96), "gamepad_customise", "Customise controls");
  UiObject& id = node(scene, "id", frame.header, {{0.5f, 0}, {1, 1}, {1, 0.5f}, {-24, 0}, {-24, 0}});
  pad.Text_id_gamepad = &add_label(scene, id, "text", "", style::kBody, style::kOnPrimary, TextAlign::Right, true);

  UiObject& name = node(scene, "joystick", frame.body, band(Edge::Top, kNameBand));
  pad.txt_gamepad_name = &add_label(scene, name, "text", "", style::kCaption, style::kInkMuted, TextAlign::Left);
  UiObject& area = node(scene, "keys_area", frame.body,
                        {{0, 0}, {1, 1}, {0.5f, 1}, {0, -kNameBand}, {0, -kNameBand - kActionButton.y - 2 * style::kGap}});
  UiObject& keys = node(scene, "keys", area, fill());
  auto& grid = keys.add_component<GridLayout>();
  grid.cell_size = kKeyCell;
  grid.cell_spacing = {style::kGap, 12};
  grid.center_rows = true;
  for (int i = 0; i < tolvek::kGamepadButtons; ++i) mapping_button(scene, keys, root, art, pad, texts, i);
  setup_panel(scene, area, art, pad, texts);

  UiObject& buttons = button_row(scene, frame.body);
  TextButton edit_all = action(scene, buttons, art, texts, "edit_all", "gamepad_edit_all", "Edit all", style::kSecondary,
                               style::kOnPrimary);
  bind(edit_all.button, root, [](Tolvek_Gamepad& g) { g.btn_edit_all_gamepad(); });
  pad.obj_btn_edit_all = &edit_all.button.object();
  TextButton stop = action(scene, buttons, art, texts, "edit_all_done", "gamepad_edit_all_done", "Stop editing",
                           style::kSecondary, style::kOnPrimary);
  bind(stop.button, root, [](Tolvek_Gamepad& g) { g.end_assignment(); });
  pad.obj_btn_edit_all_done = &stop.button.object();
  stop.button.object().set_active(false);
  TextButton defaults = action(scene, buttons, art, texts, "defaults", "gamepad_defaults", "Defaults",
                               style::kSurfaceSunk, style::kInk);
  bind(defaults.button, root, [](Tolvek_Gamepad& g) { g.btn_set_default_gamepad(); });
  pad.obj_btn_set_default = &defaults.button.object();
  TextButton close = action(scene, buttons, art, texts, "close", "gamepad_close", "Close", style::kPrimary,
                            style::kOnPrimary);
  bind(close.button, root, [](Tolvek_Gamepad& g) { g.close_setting_gamepad(); });

  auto& ui = root.add_component<tolvek::Tolvek_UI>();
  ui.emp_theme = {Ref<ImageWidget>(&frame.header_shape)};
  ui.area_btns = {Ref<UiObject>(&keys), Ref<UiObject>(&buttons)};
  ui.is_not_destroy = true;
  pad.UI = &ui;
  game.obj_gamepad_template = &root;

  // The console focus: a navy ring just outside the focused element, which keeps its own colours;
  // navy stands out on the white cards, the coral headers and the teal and coral buttons alike.
  UiObject& focus = node(scene, "console_focus", templates, fill(-style::kFocusOut));
  add_shape(focus, art, "ring", 14, style::kInk);
  game.obj_focus_frame_template = &focus;
}

}  // namespace scene
