/*
 * Checks that a scene's fingerprint holds still while nothing changes and differs after each of a
 * list of visible changes. Each change gets a newly built demo scene, which is fingerprinted twice
 * untouched and once more after the change. The signature() helper lays the scene out first, so a
 * change that needs a layout is seen as a drawn frame would show it. A second test covers the
 * caret, where only the scene's time moves between two fingerprints.
 */
#include "platform/sdl/frame_signature.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text_label.h"
#include "tests/sdl/demo_scene.h"

namespace platform {
namespace {

// The widget demo scene with one picture of its own, changed one way at a time.
struct SignatureScene {
  SignatureScene() {
    testsupport::build_demo_scene(scene);
    UiObject& canvas = *scene.find("Canvas");
    // Kept as a member so that a change can edit the very image the picture was made from, without
    // replacing the picture.
    pixels = std::make_shared<Image>(8, 8);
    auto& img = scene.create("Picture", &canvas).add_component<ImageWidget>();
    img.picture = make_picture(pixels);
    picture = &img;
  }
  template <typename T>
  T& on(const char* path) {
    // The path is relative to "Canvas" and must name an object that carries a T; neither pointer
    // is checked.
    return *scene.find("Canvas")->find_child(path)->get_component<T>();
  }

  Scene scene{{1280, 720}};
  std::shared_ptr<Image> pixels;
  ImageWidget* picture = nullptr;
};

// As in a frame: laid out, then fingerprinted.
std::uint64_t signature(Scene& scene) {
  scene.layout();
  return frame_signature(scene);
}

TEST(FrameSignature, StaysWhileNothingChangesAndMovesWithEveryDrawnChange) {
  struct Change {
    const char* what;
    std::function<void(SignatureScene&)> apply;
  } changes[] = {
      {"a label's text", [](SignatureScene& s) { s.on<TextLabel>("Counter/Text").text = "Taps: 9"; }},
      {"a label's colour", [](SignatureScene& s) { s.on<TextLabel>("Counter/Text").color = {1, 0, 0, 1}; }},
      {"an image's pixels, applied", [](SignatureScene& s) {
         s.pixels->set_pixel32(1, 1, {255, 0, 0, 255});
         s.pixels->apply();
       }},
      {"an image's picture", [](SignatureScene& s) { s.picture->picture = make_picture(std::make_shared<Image>(2, 2)); }},
      {"an image's tint", [](SignatureScene& s) { s.picture->color = {0.5f, 0.5f, 0.5f, 1}; }},
      {"a slider's value", [](SignatureScene& s) { s.on<Slider>("Slider").set_value(7); }},
      {"a button pressed", [](SignatureScene& s) { s.on<Button>("Button").on_pointer_down({}); }},
      {"an input field's text", [](SignatureScene& s) { s.on<InputField>("Input").set_text("Zoë"); }},
      {"an object hidden", [](SignatureScene& s) { s.scene.find("Canvas")->find_child("Title")->set_active(false); }},
      {"an object moved", [](SignatureScene& s) {
         s.scene.find("Canvas")->find_child("Title")->rect_transform().anchored_position.x += 3;
       }},
      {"the screen resized", [](SignatureScene& s) { s.scene.set_screen_size({1920, 1080}); }},
  };
  for (const Change& change : changes) {
    SignatureScene s;
    const std::uint64_t before = signature(s.scene);
    // Without this check a fingerprint that differed on every call would pass all the comparisons
    // below.
    EXPECT_EQ(signature(s.scene), before) << "unchanged, for " << change.what;
    change.apply(s);
    EXPECT_NE(signature(s.scene), before) << change.what;
  }
}

TEST(FrameSignature, AFocusedFieldBlinksItsCaret) {
  SignatureScene s;
  const std::uint64_t unfocused = signature(s.scene);
  // Selecting the field gives it the focus without a pointer press, so the caret is the difference
  // looked for.
  s.scene.set_selected(s.scene.find("Canvas")->find_child("Input"));
  const std::uint64_t caret_on = signature(s.scene);
  EXPECT_NE(caret_on, unfocused);
  s.scene.begin_frame(0.6);
  EXPECT_NE(signature(s.scene), caret_on) << "the caret is off half the time";
}

}  // namespace
}  // namespace platform
