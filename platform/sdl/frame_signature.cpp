/*
 * Reduces what the scene would draw to one 64-bit number, so frames can be compared without
 * drawing them. frame_signature() walks the active objects depth first and mixes in each one's
 * object_fingerprint(), which covers that object's place and widget state but not its children.
 * Image versions are added only during the walk, so changed pixels alter the frame's number and
 * leave the object's alone. State that newly affects drawing has to be fed in here, or its changes
 * go unnoticed.
 */
#include "platform/sdl/frame_signature.h"

#include <cstring>
#include <string_view>
#include <type_traits>

#include "platform/ui/scene.h"
#include "platform/sdl/graphic_tint.h"
#include "platform/sdl/widget_draw.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text_label.h"

namespace platform {

namespace {

// What is fed in, mixed eight bytes at a time: each step is a bijection of the hash for a given
// word, so two inputs that differ in one word always give two fingerprints.
class Fingerprint {
 public:
  template <typename T>
  void add(const T& value) {
    // Raw bytes are hashed, padding included, so a type passed here needs to be free of padding
    // for equal values to hash alike.
    static_assert(std::is_trivially_copyable_v<T>);
    add_bytes(&value, sizeof(T));
  }
  void add(std::string_view text) {
    // The length goes first so that "ab", "c" and "a", "bc" differ.
    add(text.size());
    add_bytes(text.data(), text.size());
  }
  // Hashed in the form used for drawing, so a float change too small to alter it does not count.
  void add(RgbaF c) { add(to_rgba32(c)); }
  std::uint64_t value() const { return hash_; }

 private:
  void add_bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (; size >= 8; bytes += 8, size -= 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes, 8);
      mix(word);
    }
    if (size > 0) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes, size);
      // The 1 to 7 leftover bytes are padded with zeros; mixing in their number tells a lone byte
      // 1 from the bytes 1, 0.
      mix(word ^ (std::uint64_t(size) << 59));
    }
  }
  void mix(std::uint64_t word) {
    const std::uint64_t h = (hash_ ^ word) * 0x9e3779b97f4a7c15ull;  // odd: a bijection
    // Multiplying carries a difference only towards higher bits; the rotation lets the next step
    // spread it over the low ones too.
    hash_ = h << 31 | h >> 33;                                       // high bits down
  }
  std::uint64_t hash_ = 14695981039346656037ull;
};

// What of the picture is drawn; its pixels are followed by the image's own version.
void add_image(Fingerprint& f, const ImageWidget& image) {
  f.add(drawn_color(image));
  f.add(int(image.type));
  const Picture* picture = image.picture.get();
  f.add(picture != nullptr);
  if (!picture) return;
  // The address only: add_object() adds the version that stands for the pixels.
  f.add(picture->image.get());
  f.add(picture->rect);
  f.add(picture->pivot);
  f.add(picture->pixels_per_unit);
  f.add(picture->border);
}

void add_label(Fingerprint& f, const TextLabel& label) {
  f.add(std::string_view(label.text));
  f.add(drawn_color(label));
  f.add(label.font_size);
  f.add(int(label.alignment));
  f.add(label.wrap);
  f.add(label.bold);
}

void add_widgets(Fingerprint& f, const Scene& scene, const UiObject& obj) {
  for (const auto& c : obj.components()) {
    if (const auto* image = component_cast<ImageWidget>(c.get())) add_image(f, *image);
    if (const auto* label = component_cast<TextLabel>(c.get())) add_label(f, *label);
    if (const auto* slider = component_cast<Slider>(c.get())) {
      f.add(slider->normalized_value());
      f.add(slider->state_color());
    }
    if (const auto* field = component_cast<InputField>(c.get())) {
      f.add(std::string_view(field->text()));
      f.add(std::string_view(field->placeholder));
      f.add(int(field->content_type));
      f.add(field->interactable);
      f.add(scene.selected() == &obj);
      // Changes twice per blink period while the field is selected and interactable: times 0.2 and
      // 0.4 s hash alike, 0.6 s does not.
      f.add(caret_shown(scene, *field));
      f.add(field->caret());
    }
    if (const auto* dropdown = component_cast<Dropdown>(c.get())) {
      f.add(dropdown->value());
      f.add(dropdown->expanded());
      f.add(dropdown->options.size());
      for (const std::string& option : dropdown->options) f.add(std::string_view(option));
      f.add(dropdown->state_color());
    }
  }
  const auto* mask = obj.get_component<RectMask>();
  f.add(mask != nullptr);
  // A mask without a frame adds only its presence.
  if (mask && mask->frame) f.add(mask->clip_rect(obj));
}

void add_object(Fingerprint& f, const Scene& scene, const UiObject& obj) {
  // An inactive object drops out with its whole subtree, though its parent still counts it as a
  // child.
  if (!obj.active_self()) return;
  f.add(object_fingerprint(scene, obj));
  for (const auto& c : obj.components()) {
    const auto* image = component_cast<ImageWidget>(c.get());
    if (image && image->picture && image->picture->image) f.add(image->picture->image->version());
  }
  // The count records the nesting: B as a child of A differs from B as A's next sibling.
  f.add(obj.child_count());
  for (std::size_t i = 0; i < obj.child_count(); ++i) add_object(f, scene, *obj.child(i));
}

}  // namespace

std::uint64_t object_fingerprint(const Scene& scene, const UiObject& obj) {
  Fingerprint f;
  // The address makes the number meaningful only within one run, and an identical object created
  // elsewhere in memory gets another.
  f.add(&obj);
  f.add(obj.world_matrix());
  f.add(obj.rect());
  add_widgets(f, scene, obj);
  return f.value();
}

std::uint64_t frame_signature(const Scene& scene) {
  Fingerprint f;
  f.add(scene.screen_size());
  // Roots are mixed in sequence, so reordering them changes the result.
  for (const UiObject* root : scene.roots()) add_object(f, scene, *root);
  return f.value();
}

}  // namespace platform
