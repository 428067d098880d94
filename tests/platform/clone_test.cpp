/*
 * Checks that instantiating a subtree gives a working, independent copy under the new parent. The
 * fixture builds a hidden template row whose component refers to objects inside the row and to one
 * outside it; each test copies that row, or fails to, and compares the copy with the original.
 * References into the row must move to the copies, while those leaving it must stay. The same
 * holds for button actions, and copied behaviours must run where their hidden template does not.
 */
#include <gtest/gtest.h>

#include "platform/ui/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/text_label.h"

namespace platform {
namespace {

// A component with the kinds of references the framework's rows hold.
class RowLike : public ComponentOf<RowLike> {
 public:
  Ref<TextLabel> title;
  Ref<UiObject> icon;
  std::vector<Ref<UiObject>> parts;
  Ref<UiObject> outside;
  int clicks = 0;
  // Each reference the component holds has to be named here, since a visitor can only reach what
  // is passed to it. The click count is a plain value and is left out.
  void visit_refs(RefVisitor& v) override { v(title, icon, parts, outside); }
};

class Counter : public ComponentOf<Counter, Behaviour> {
 public:
  int starts = 0, updates = 0;
  void start() override { ++starts; }
  void update(float) override { ++updates; }
};

// The members are references initialised in the order they are declared, so each parent has to
// stand above its children.
struct CloneFixture : ::testing::Test {
  Scene scene;
  UiObject& templates = scene.create("Templates");
  UiObject& canvas = scene.create("Canvas");
  UiObject& elsewhere = scene.create("Elsewhere", &canvas);
  UiObject& row = scene.create("Row", &templates);
  UiObject& title_obj = scene.create("Title", &row);
  UiObject& icon_obj = scene.create("Icon", &row);
  RowLike& comp = row.add_component<RowLike>();

  CloneFixture() {
    // Hiding the parent keeps the row itself out of sight and without updates. A copy placed under
    // the canvas must not inherit that state.
    templates.set_active(false);
    auto& title = title_obj.add_component<TextLabel>();
    title.text = "hello";
    icon_obj.add_component<ImageWidget>().color = {1, 0, 0, 1};
    comp.title = &title;
    comp.icon = &icon_obj;
    comp.parts = {Ref<UiObject>(&title_obj), Ref<UiObject>(&icon_obj)};
    comp.outside = &elsewhere;
  }
};

TEST_F(CloneFixture, ReferencesIntoTheSubtreePointAtTheCopies) {
  UiObject* copy = scene.instantiate(&row, &canvas);
  ASSERT_NE(copy, nullptr);
  auto* cc = copy->get_component<RowLike>();
  ASSERT_NE(cc, nullptr);
  UiObject* copy_title = copy->find_child("Title");
  UiObject* copy_icon = copy->find_child("Icon");
  ASSERT_TRUE(copy_title && copy_icon);

  EXPECT_EQ(cc->title.get(), copy_title->get_component<TextLabel>());
  EXPECT_EQ(cc->title->text, "hello");
  EXPECT_EQ(cc->icon.get(), copy_icon);
  ASSERT_EQ(cc->parts.size(), 2u);
  EXPECT_EQ(cc->parts[0].get(), copy_title);
  EXPECT_EQ(cc->parts[1].get(), copy_icon);
  EXPECT_EQ(cc->outside.get(), &elsewhere);  // leaves the subtree: kept
  EXPECT_EQ(copy_icon->get_component<ImageWidget>()->color, (RgbaF{1, 0, 0, 1}));
  // The template is untouched.
  EXPECT_EQ(comp.title->object().parent(), &row);
  EXPECT_EQ(copy->parent(), &canvas);
  EXPECT_TRUE(copy->shown());
}

TEST_F(CloneFixture, CopiesAreIndependentOfTheTemplate) {
  UiObject* a = scene.instantiate(&row, &canvas);
  UiObject* b = scene.instantiate(&row, &canvas);
  a->get_component<RowLike>()->title->text = "changed";
  EXPECT_EQ(b->get_component<RowLike>()->title->text, "hello");
  EXPECT_EQ(comp.title->text, "hello");
  // Destroying one copy must not take the other copy's title with it, so the reference still has
  // to test as present.
  a->destroy();
  EXPECT_TRUE(b->get_component<RowLike>()->title);
}

TEST_F(CloneFixture, BoundButtonActionsActOnTheClone) {
  auto& button = icon_obj.add_component<Button>();
  // The action sits on the icon's button but is bound to the row above it, so copying only the
  // icon's own target would not be enough. The copy's click must count on the copied row.
  button.add(row, [](UiObject& target) { target.get_component<RowLike>()->clicks++; });
  UiObject* copy = scene.instantiate(&row, &canvas);
  copy->find_child("Icon")->get_component<Button>()->click();
  EXPECT_EQ(copy->get_component<RowLike>()->clicks, 1);
  EXPECT_EQ(comp.clicks, 0);
}

TEST_F(CloneFixture, ClonedBehavioursStartAndUpdate) {
  row.add_component<Counter>();
  UiObject* copy = scene.instantiate(&row, &canvas);
  scene.run_updates(0.016f);
  scene.run_updates(0.016f);
  auto* counter = copy->get_component<Counter>();
  EXPECT_EQ(counter->starts, 1);
  EXPECT_EQ(counter->updates, 2);
  EXPECT_EQ(row.get_component<Counter>()->updates, 0);  // templates are hidden: no updates
}

TEST_F(CloneFixture, CloneOfAbsentOrDestroyedTemplateIsAbsent) {
  // The handle is taken while the row still exists, and the row is destroyed afterwards.
  // Instantiating from it must then give null, just as a null template does.
  Template tmpl(&row);
  row.destroy();
  EXPECT_EQ(scene.instantiate(tmpl, &canvas), nullptr);
  EXPECT_EQ(scene.instantiate(nullptr, &canvas), nullptr);
  // The canvas already holds Elsewhere, so one child means that neither call added anything.
  EXPECT_EQ(canvas.child_count(), 1u);
}

}  // namespace
}  // namespace platform
