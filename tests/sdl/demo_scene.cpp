/*
 * Builds a widget tree in code under one stretched root object. The entry point makes the root,
 * then hands it to one builder per widget group, and the builders share three helpers that create
 * a positioned object, a text child and a coloured panel. Callbacks that later change a label hold
 * a Ref to it and test it before use. The services are tested for null wherever they are used, so
 * the tree can also be built on a scene with no platform attached.
 */
#include "tests/sdl/demo_scene.h"

#include <string>

#include "platform/interfaces/device.h"
#include "platform/interfaces/input.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"
#include "platform/widgets/button.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text_label.h"
#include "platform/widgets/vertical_layout.h"

namespace testsupport {

using namespace platform;

namespace {

constexpr RgbaF kBackground{0.93f, 0.95f, 0.97f, 1};
constexpr RgbaF kAccent{0.16f, 0.50f, 0.92f, 1};
constexpr RgbaF kWhite{1, 1, 1, 1};
constexpr RgbaF kInk{0.13f, 0.14f, 0.17f, 1};
constexpr RgbaF kMutedInk{0.55f, 0.57f, 0.62f, 1};
constexpr RgbaF kRowColors[2] = {{0.98f, 0.98f, 1.0f, 1}, {0.90f, 0.93f, 0.98f, 1}};
// Thirty rows of 52 units come to 1560 before spacing and padding, well over the 480 units of the
// view, so the list has something to scroll.
constexpr int kRowCount = 30;

// The back key quits the app.
class DemoBackKey : public ComponentOf<DemoBackKey, Behaviour> {
 public:
  // Polls once per update. Either service may be null, so both are tested before the key is read.
  void update(float) override {
    const Services& s = scene().services();
    if (s.input && s.device && s.input->get_key_down(kBackKey)) s.device->quit();
  }
};

// Anchors and pivot keep the defaults of a new object. size is the object's real size only while
// its two anchors coincide. Callers that spread the anchors to {0, 0} and {1, 1} afterwards turn
// it into a difference from the parent's size, which is why some pass negative widths.
UiObject& place(Scene& scene, const char* name, UiObject& parent, Vec2 position, Vec2 size) {
  UiObject& obj = scene.create(name, &parent);
  obj.rect_transform().anchored_position = position;
  obj.rect_transform().size_delta = size;
  return obj;
}

// The text gets a child object of its own, stretched over the parent, so the parent stays free to
// carry a panel. The label is returned for callers to make bold or link to a widget.
TextLabel& add_label(Scene& scene, UiObject& parent, const char* name, std::string text, float size,
                     RgbaF color, TextAlign align) {
  UiObject& obj = scene.create(name, &parent);
  obj.rect_transform().stretch_full();
  auto& label = obj.add_component<TextLabel>();
  label.text = std::move(text);
  label.font_size = size;
  label.color = color;
  label.alignment = align;
  return label;
}

ImageWidget& add_panel(UiObject& obj, RgbaF color) {
  auto& image = obj.add_component<ImageWidget>();
  image.color = color;
  return image;
}

void build_title(Scene& scene, UiObject& canvas) {
  // With anchors and pivot both at the top middle, the -30 puts the title's top edge 30 below the
  // canvas top at any screen height.
  UiObject& title = place(scene, "Title", canvas, {0, -30}, {900, 64});
  title.rect_transform().anchor_min = title.rect_transform().anchor_max = {0.5f, 1};
  title.rect_transform().pivot = {0.5f, 1};
  add_label(scene, title, "Text", "Tolvek Colouring", 44, kInk, TextAlign::Center).bold = true;
}

void build_counter(Scene& scene, UiObject& canvas) {
  UiObject& button_obj = place(scene, "Button", canvas, {-300, 150}, {260, 64});
  auto& button = button_obj.add_component<Button>();
  button.target_graphic = &add_panel(button_obj, kAccent);
  add_label(scene, button_obj, "Label", "Tap me", 26, kWhite, TextAlign::Center).bold = true;

  UiObject& counter_obj = place(scene, "Counter", canvas, {-300, 80}, {360, 40});
  PrefStore* prefs = scene.services().prefs;
  const std::int64_t stored = prefs ? prefs->get_int(kDemoTapsKey, 0) : 0;
  TextLabel& counter = add_label(scene, counter_obj, "Text", "Taps: " + std::to_string(stored), 26, kInk,
                                 TextAlign::Center);
  // The count is read from the store again on each tap, not kept in the closure: with 4 stored, a
  // tap writes 5 and shows "Taps: 5". The scene is captured by reference, which holds because the
  // button is one of its objects.
  button.add([&scene, counter_ref = Ref<TextLabel>(&counter)] {
    PrefStore* store = scene.services().prefs;
    const std::int64_t count = (store ? store->get_int(kDemoTapsKey, 0) : 0) + 1;
    if (store) store->set_int(kDemoTapsKey, count);
    if (TextLabel* label = counter_ref.get()) label->text = "Taps: " + std::to_string(count);
  });
}

void build_slider(Scene& scene, UiObject& canvas) {
  UiObject& slider_obj = place(scene, "Slider", canvas, {-300, 10}, {320, 28});
  auto& slider = slider_obj.add_component<Slider>();
  // The maximum and the whole-number rule come before the value, so that 3 is set under the final
  // range.
  slider.set_max_value(10);
  slider.set_whole_numbers(true);
  slider.set_value(3);
  UiObject& value_obj = place(scene, "Value", canvas, {-80, 10}, {80, 40});
  // The callback is attached only after set_value(3), so it does not fill in this first text.
  // Change the "3" here together with the starting value.
  TextLabel& value = add_label(scene, value_obj, "Text", "3", 24, kInk, TextAlign::Left);
  slider.on_value_changed = [value_ref = Ref<TextLabel>(&value)](float v) {
    if (TextLabel* label = value_ref.get()) label->text = std::to_string(int(v));
  };
}

void build_input(Scene& scene, UiObject& canvas) {
  UiObject& input_obj = place(scene, "Input", canvas, {-300, -70}, {320, 52});
  auto& field = input_obj.add_component<InputField>();
  field.target_graphic = &add_panel(input_obj, kWhite);
  field.placeholder = "Type your name";
  // Spread anchors with a width of -24 make the area 320 - 24 = 296 wide. The typed text and the
  // placeholder both stretch over it, so they appear in the same place.
  UiObject& area = place(scene, "Area", input_obj, {0, 0}, {-24, 0});
  area.rect_transform().anchor_min = {0, 0};
  area.rect_transform().anchor_max = {1, 1};
  field.text_component = &add_label(scene, area, "Text", "", 24, kInk, TextAlign::Left);
  field.placeholder_component = &add_label(scene, area, "Placeholder", "", 24, kMutedInk, TextAlign::Left);
  // Comes last because both labels must be linked before the field can bring them up to date.
  field.force_label_update();
}

void build_dropdown(Scene& scene, UiObject& canvas) {
  UiObject& obj = place(scene, "Dropdown", canvas, {-300, -150}, {320, 52});
  auto& dropdown = obj.add_component<Dropdown>();
  dropdown.target_graphic = &add_panel(obj, kWhite);
  dropdown.options = {"Red", "Green", "Blue"};
  // The caption area is 320 - 64 = 256 wide and moved 20 to the left. With a centred pivot that
  // leaves 12 free on the left and 52 on the right.
  UiObject& area = place(scene, "Area", obj, {-20, 0}, {-64, 0});
  area.rect_transform().anchor_min = {0, 0};
  area.rect_transform().anchor_max = {1, 1};
  dropdown.caption_text = &add_label(scene, area, "Caption", "", 24, kInk, TextAlign::Left);
  // The caption label was created empty, so this needs the options and caption_text in place
  // first.
  dropdown.refresh_shown_value();
}

void build_list(Scene& scene, UiObject& canvas) {
  UiObject& view = place(scene, "List", canvas, {300, -40}, {420, 480});
  add_panel(view, kWhite);
  view.add_component<RectMask>();
  auto& scroll = view.add_component<ScrollRect>();

  UiObject& content = scene.create("Content", &view);
  // The content spans the view's width and hangs from its top edge. Its pivot is at the top too,
  // so it grows downwards as the layout and the fitter give it height, and the first row stays at
  // the top.
  RectTransform& t = content.rect_transform();
  t.anchor_min = {0, 1};
  t.anchor_max = {1, 1};
  t.pivot = {0.5f, 1};
  t.size_delta = {0, 0};
  auto& layout = content.add_component<VerticalLayout>();
  layout.padding = {8, 8, 8, 8};
  layout.spacing = 4;
  content.add_component<ContentSizeFitter>();
  scroll.content = &content;

  for (int i = 0; i < kRowCount; ++i) {
    // All rows share the name "Row", so a search by name cannot tell them apart; their texts, "Row
    // 1" to "Row 30", can.
    UiObject& row = scene.create("Row", &content);
    row.rect_transform().size_delta = {0, 52};
    add_panel(row, kRowColors[i % 2]);
    UiObject& text_area = place(scene, "Area", row, {0, 0}, {-32, 0});
    text_area.rect_transform().anchor_min = {0, 0};
    text_area.rect_transform().anchor_max = {1, 1};
    add_label(scene, text_area, "Text", "Row " + std::to_string(i + 1), 22, kInk, TextAlign::Left);
  }
}

}  // namespace

// The root comes first because every group is parented to it. Its name matters outside this
// function: a window test finds "Canvas" and hangs an image of its own under it. The background is
// no raycast target, so it does not catch the pointer.
void build_demo_scene(Scene& scene) {
  UiObject& canvas = scene.create("Canvas");
  canvas.rect_transform().stretch_full();
  add_panel(canvas, kBackground).raycast_target = false;
  canvas.add_component<DemoBackKey>();
  build_title(scene, canvas);
  build_counter(scene, canvas);
  build_slider(scene, canvas);
  build_input(scene, canvas);
  build_dropdown(scene, canvas);
  build_list(scene, canvas);
}

}  // namespace testsupport
