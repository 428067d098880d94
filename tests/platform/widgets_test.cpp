/*
 * Drives the slider, input field, dropdown and button through direct calls, with no pointer input,
 * and checks the values, texts and callbacks that come out. The fixture gives each test a new
 * scene with one object to hold the widget; labels sit on child objects whose addresses the widget
 * is given. The table-driven tests make another object for each row, so no text or caret passes
 * between rows.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/ui/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/slider.h"

namespace platform {
namespace {

struct WidgetFixture : ::testing::Test {
  Scene scene;
  // Must stay below the scene: members are initialised in declaration order, and the scene creates
  // this one.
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
  s.set_max_value(1);  // shrinking the range pulls the value in
  EXPECT_EQ(s.value(), 1);
  // 5 became 3, -1 became 0 and 1.6 became 2, then the smaller maximum reported 1. Neither the
  // repeated 0 nor the switch to whole numbers adds an entry.
  EXPECT_EQ(seen, (std::vector<float>{3, 0, 2, 1}));
  // With both ends at 0 the range has no width, so a plain division for the normalized value would
  // be 0 / 0; it must come out as 0.
  s.set_max_value(0);
  EXPECT_EQ(s.value(), 0);
  EXPECT_EQ(s.normalized_value(), 0);
}

TEST_F(WidgetFixture, InputFieldFiltersTypedTextByContentType) {
  using CT = InputField::ContentType;
  struct Case {
    CT type;
    const char* typed;
    const char* kept;
    // A password shows one asterisk per character, not per byte: "sé cret" is eight bytes in UTF-8
    // but shows seven.
    const char* shown;
  } cases[] = {
      {CT::Standard, "Tiếng Việt", "Tiếng Việt", "Tiếng Việt"},
      {CT::Password, "sé cret", "sé cret", "*******"},
      {CT::IntegerNumber, "-12a3-4", "-1234", "-1234"},
      {CT::DecimalNumber, "-1.5.2x", "-1.52", "-1.52"},
      {CT::EmailAddress, "a b@c@d.e", "ab@cd.e", "ab@cd.e"},
  };
  for (const Case& c : cases) {
    auto& f = scene.create("f").add_component<InputField>();
    f.content_type = c.type;
    // The string goes in whole but is judged character by character: "-1.5.2x" loses its second
    // point and the x and keeps "-1.52".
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
  f.force_label_update();
  EXPECT_TRUE(ph_obj.active_self());
  EXPECT_EQ(ph.text, "Enter name");
  // The limit keeps "abc", and the labels follow without another forced update: the label gets the
  // masked form while text() keeps the real one.
  f.insert_text("abcdef");
  EXPECT_EQ(f.text(), "abc");
  EXPECT_EQ(text.text, "***");
  EXPECT_FALSE(ph_obj.active_self());
  f.backspace();
  EXPECT_EQ(f.text(), "ab");
}

// Each edit starts from "abcd" with the caret at the end; `caret` is where it ends up.
TEST_F(WidgetFixture, InputFieldEditsAtItsCaret) {
  using CT = InputField::ContentType;
  enum Op { Left, Right, Home, End, Back, Del, Type };
  struct Case {
    const char* name;
    CT type;
    std::vector<std::pair<Op, const char*>> ops;
    const char* text;
    // Counted in characters, not bytes: "Zë" typed at 2 leaves the caret at 4, though ë takes two
    // bytes in UTF-8.
    std::size_t caret;
  } cases[] = {
      {"backspace at the end", CT::Standard, {{Back, ""}}, "abc", 3},
      {"backspace after a move left", CT::Standard, {{Left, ""}, {Back, ""}}, "abd", 2},
      {"delete before the last", CT::Standard, {{Left, ""}, {Del, ""}}, "abc", 3},
      {"delete at the end does nothing", CT::Standard, {{Del, ""}}, "abcd", 4},
      {"backspace at the start does nothing", CT::Standard, {{Home, ""}, {Back, ""}}, "abcd", 0},
      {"typing goes in at the caret", CT::Standard, {{Left, ""}, {Left, ""}, {Type, "Zë"}}, "abZëcd", 4},
      {"home then type", CT::Standard, {{Home, ""}, {Type, "x"}}, "xabcd", 1},
      {"end after home", CT::Standard, {{Home, ""}, {End, ""}, {Type, "!"}}, "abcd!", 5},
      {"the caret stops at the start", CT::Standard, {{Home, ""}, {Left, ""}, {Right, ""}, {Del, ""}}, "acd", 1},
      {"the caret stops at the end", CT::Standard, {{Right, ""}, {Back, ""}}, "abc", 3},
      {"a password hides where it edits", CT::Password, {{Left, ""}, {Left, ""}, {Back, ""}}, "acd", 1},
  };
  for (const Case& c : cases) {
    auto& f = scene.create("f").add_component<InputField>();
    f.content_type = c.type;
    f.insert_text("abcd");
    ASSERT_EQ(f.caret(), 4u) << c.name;
    for (const auto& [op, typed] : c.ops) {
      switch (op) {
        case Left: f.move_caret(-1); break;
        case Right: f.move_caret(+1); break;
        case Home: f.caret_to_start(); break;
        case End: f.caret_to_end(); break;
        case Back: f.backspace(); break;
        case Del: f.delete_forward(); break;
        case Type: f.insert_text(typed); break;
      }
    }
    EXPECT_EQ(f.text(), c.text) << c.name;
    EXPECT_EQ(f.caret(), c.caret) << c.name;
  }
}

TEST_F(WidgetFixture, NumberFieldsTakeAMinusOnlyAtTheStart) {
  auto& f = obj.add_component<InputField>();
  f.content_type = InputField::ContentType::DecimalNumber;
  f.insert_text("12.5");
  f.caret_to_start();
  f.insert_text("-");
  // The first minus left the caret at 1, so this one is no longer at the start and is refused.
  f.insert_text("-");
  f.caret_to_end();
  // The text already has its point and a minus cannot stand here, so only the 7 stays.
  f.insert_text(".-7");
  EXPECT_EQ(f.text(), "-12.57");
  f.set_text("40");
  EXPECT_EQ(f.caret(), 2u) << "a new text puts the caret at its end";
}

TEST_F(WidgetFixture, DropdownShowsItsChosenOption) {
  auto& d = obj.add_component<Dropdown>();
  auto& caption = scene.create("caption", &obj).add_component<TextLabel>();
  d.caption_text = &caption;
  d.options = {"Male", "Female", "Other"};
  int changes = 0;
  d.on_value_changed = [&](int) { ++changes; };
  d.set_value(7);
  EXPECT_EQ(d.value(), 2);
  EXPECT_EQ(caption.text, "Other");
  d.options = {"Nam", "Nữ", "Khác"};
  // The index stays 2 while the list under it changes; the refresh puts the new text at that index
  // in the caption.
  d.refresh_shown_value();
  EXPECT_EQ(caption.text, "Khác");
  d.set_value_without_notify(0);
  // The one change is from set_value(7); the quiet setter moved the value to 0 without calling
  // back.
  EXPECT_EQ(changes, 1);
  d.set_value_without_notify(Dropdown::kNone);
  EXPECT_EQ(d.value(), Dropdown::kNone) << "no option chosen";
  EXPECT_EQ(caption.text, "");
  d.choose(1);
  EXPECT_EQ(caption.text, "Nữ");
}

TEST_F(WidgetFixture, ButtonReplaceAllDropsAuthoredActions) {
  auto& b = obj.add_component<Button>();
  std::vector<std::string> ran;
  b.add(obj, [&](UiObject&) { ran.push_back("authored"); });
  b.add([&] { ran.push_back("added"); });
  b.click();
  // Drops the actions of both add overloads; otherwise the second click would log three entries,
  // not one.
  b.replace_all([&] { ran.push_back("only"); });
  b.click();
  EXPECT_EQ(ran, (std::vector<std::string>{"authored", "added", "only"}));
}

}  // namespace
}  // namespace platform
