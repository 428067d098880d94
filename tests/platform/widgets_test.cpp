/*
 * Drives single widgets through their methods, with no pointer, keys or frames, and checks the
 * value kept, the text shown and the callbacks made. Each test adds its widget to an object in a
 * new scene, so nothing carries over. Labels and callbacks are connected by hand first, because
 * they are how a change in the widget becomes visible.
 */
#include <gtest/gtest.h>

#include "platform/ui/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/slider.h"

namespace platform {
namespace {

struct WidgetFixture : ::testing::Test {
  Scene scene;
  // Made from the scene, so it must be declared after it.
  UiObject& obj = scene.create("widget");
};

TEST_F(WidgetFixture, SliderKeepsItsValueInRange) {
  auto& s = obj.add_component<Slider>();
  std::vector<float> seen;
  s.on_value_changed = [&](float v) { seen.push_back(v); };
  s.set_max_value(3);
  s.set_value(5);
  EXPECT_EQ(s.value(), 3);
  s.set_value(-1);
  EXPECT_EQ(s.value(), 0);
  s.set_value(0);  // unchanged: no callback
  s.set_whole_numbers(true);
  s.set_value(1.6f);
  EXPECT_EQ(s.value(), 2);
  // The value was 2, so the smaller range moves it to 1 and this counts as a change with its own
  // callback.
  s.set_max_value(1);  // shrinking the range pulls the value in
  EXPECT_EQ(s.value(), 1);
  EXPECT_EQ(seen, (std::vector<float>{3, 0, 2, 1}));
  // Now the range runs from 0 to 0. The normalized value must be 0 here, where dividing by the
  // range's width would not give a number.
  s.set_max_value(0);
  EXPECT_EQ(s.value(), 0);
  EXPECT_EQ(s.normalized_value(), 0);
}

TEST_F(WidgetFixture, InputFieldFiltersTypedTextByContentType) {
  using CT = InputField::ContentType;
  // Keeps the stored text apart from the shown text, since a password differs only in what is
  // shown.
  struct Case {
    CT type;
    const char* typed;
    const char* kept;
    const char* shown;
  } cases[] = {
      {CT::Standard, "Tiếng Việt", "Tiếng Việt", "Tiếng Việt"},
      {CT::Password, "sé cret", "sé cret", "*******"},
      {CT::IntegerNumber, "-12a3-4", "-1234", "-1234"},
      {CT::DecimalNumber, "-1.5.2x", "-1.52", "-1.52"},
      {CT::EmailAddress, "a b@c@d.e", "ab@cd.e", "ab@cd.e"},
  };
  // The filter drops single characters and keeps the rest. A minus counts only at the front, so
  // "-12a3-4" becomes "-1234"; a second point or a second @ is dropped too. The password shows one
  // star per character, not per byte: é takes two bytes in UTF-8 but gives one star.
  for (const Case& c : cases) {
    auto& f = scene.create("f").add_component<InputField>();
    f.content_type = c.type;
    f.insert_text(c.typed);
    EXPECT_EQ(f.text(), c.kept) << c.typed;
    EXPECT_EQ(f.displayed_text(), c.shown) << c.typed;
  }
}

TEST_F(WidgetFixture, InputFieldRedrawPushesTextAndPlaceholderToLabels) {
  auto& f = obj.add_component<InputField>();
  auto& text = scene.create("text", &obj).add_component<TextLabel>();
  auto& ph_obj = scene.create("placeholder", &obj);
  auto& ph = ph_obj.add_component<TextLabel>();
  f.text_component = &text;
  f.placeholder_component = &ph;
  f.placeholder = "Enter name";
  f.content_type = InputField::ContentType::Password;
  f.character_limit = 3;
  // With no text typed yet, this redraw is what brings up the placeholder.
  f.force_label_update();
  EXPECT_TRUE(ph_obj.active_self());
  EXPECT_EQ(ph.text, "Enter name");
  // Cut to the limit of 3. The label and the placeholder follow without another forced redraw.
  f.insert_text("abcdef");
  EXPECT_EQ(f.text(), "abc");
  EXPECT_EQ(text.text, "***");
  EXPECT_FALSE(ph_obj.active_self());
  f.backspace();
  EXPECT_EQ(f.text(), "ab");
}

TEST_F(WidgetFixture, DropdownShowsItsChosenOption) {
  auto& d = obj.add_component<Dropdown>();
  auto& caption = scene.create("caption", &obj).add_component<TextLabel>();
  d.caption_text = &caption;
  d.options = {"Male", "Female", "Other"};
  int changes = 0;
  d.on_value_changed = [&](int) { ++changes; };
  // Only indexes 0 to 2 exist, so 7 is cut to the last option, and the callback runs once.
  d.set_value(7);
  EXPECT_EQ(d.value(), 2);
  EXPECT_EQ(caption.text, "Other");
  d.options = {"Nam", "Nữ", "Khác"};
  // The chosen index stays 2 when the options are replaced, so the refresh shows the new third
  // text.
  d.refresh_shown_value();
  EXPECT_EQ(caption.text, "Khác");
  d.set_value_without_notify(0);
  EXPECT_EQ(changes, 1);
  // kNone is kept as it is, not cut to the first option, and leaves the caption empty.
  d.set_value_without_notify(Dropdown::kNone);
  EXPECT_EQ(d.value(), Dropdown::kNone) << "no option chosen";
  EXPECT_EQ(caption.text, "");
  d.choose(1);
  EXPECT_EQ(caption.text, "Nữ");
}

TEST_F(WidgetFixture, ButtonReplaceAllDropsAuthoredActions) {
  auto& b = obj.add_component<Button>();
  std::vector<std::string> ran;
  // Bound to an object, which is handed to the action when it runs. The next action takes none;
  // both kinds run in the order they were added.
  b.add(obj, [&](UiObject&) { ran.push_back("authored"); });
  b.add([&] { ran.push_back("added"); });
  b.click();
  // Removes both earlier actions, so the second click adds a single entry to the list.
  b.replace_all([&] { ran.push_back("only"); });
  b.click();
  EXPECT_EQ(ran, (std::vector<std::string>{"authored", "added", "only"}));
}

}  // namespace
}  // namespace platform
