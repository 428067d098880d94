/*
 * Builds small object trees in a scene and checks lookup, ordering, reparenting and lifetime.
 * Objects hold components, which are found by their own class or a base, and a copy must keep both
 * classes and order. An inactive object hides what is below it, which lookups treat differently
 * depending on where they start. Destruction has two stages: handles go dead at once, and the
 * memory is given back by a later reclaim.
 */
#include <gtest/gtest.h>

#include "platform/ui/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/text_label.h"

namespace platform {
namespace {

// A button kind of its own, and one that takes its base's kind without marking one of its own.
class RoundButton : public ComponentOf<RoundButton, Button> {};
// Derives from Button directly, so its kind is the one Button has.
class PlainButton : public Button {
 public:
  // Without this override a copy would come from Button's own clone and would no longer be a
  // PlainButton.
  std::unique_ptr<Component> clone() const override { return std::make_unique<PlainButton>(*this); }
};

TEST(UiTree, ComponentsAreFoundAsEveryClassTheyAreAndNoOther) {
  Scene scene;
  UiObject& obj = scene.create("obj");
  // The order of adding matters below: the image is component 0, round is 1 and plain is 2.
  auto& image = obj.add_component<ImageWidget>();
  auto& round = obj.add_component<RoundButton>();
  auto& plain = obj.add_component<PlainButton>();
  EXPECT_EQ(obj.get_component<ImageWidget>(), &image);
  EXPECT_EQ(obj.get_component<Graphic>(), &image);
  EXPECT_EQ(obj.get_component<TextLabel>(), nullptr);
  // Both buttons match, and the one added first is returned. get_components gives them all in that
  // same order.
  EXPECT_EQ(obj.get_component<Button>(), &round);
  EXPECT_EQ(obj.get_component<Selectable>(), &round);
  EXPECT_EQ(obj.get_component<RoundButton>(), &round);
  EXPECT_EQ(obj.get_component<PlainButton>(), &plain);
  EXPECT_EQ(obj.get_components<Button>(), (std::vector<Button*>{&round, &plain}));
  // Compared after a static_cast because a base class part may lie at another address than the
  // whole object.
  EXPECT_EQ(component_cast<PointerHandler>(obj.components()[1].get()), static_cast<PointerHandler*>(&round));
  EXPECT_EQ(component_cast<RoundButton>(obj.components()[2].get()), nullptr);
  // The round button shares the Button base with PlainButton, yet must not pass for one; matching
  // the base's kind is not enough.
  EXPECT_EQ(component_cast<PlainButton>(obj.components()[1].get()), nullptr);

  UiObject* copy = scene.instantiate(&obj, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->get_component<RoundButton>(), nullptr);
  EXPECT_NE(copy->get_component<Graphic>(), nullptr);
  // Checks the copied class and its place together: the third component of the copy must still be
  // the PlainButton.
  EXPECT_EQ(copy->get_component<PlainButton>(), copy->components()[2].get());
  EXPECT_EQ(copy->get_component<TextLabel>(), nullptr);
}

TEST(UiTree, FindAtRootSeesOnlyShownObjects) {
  Scene scene;
  UiObject& canvas = scene.create("Canvas");
  UiObject& hidden_parent = scene.create("Templates");
  hidden_parent.set_active(false);
  // Made before the visible row of the same name, so a search that took the first match without
  // checking visibility would return this one.
  scene.create("Row", &hidden_parent);
  UiObject& row = scene.create("Row", &canvas);

  EXPECT_EQ(scene.find("Row"), &row);
  EXPECT_EQ(scene.find("Templates"), nullptr);
  EXPECT_EQ(scene.find("missing"), nullptr);
  row.set_active(false);
  EXPECT_EQ(scene.find("Row"), nullptr);
}

// Unlike the scene-wide search, a path from a known object passes through inactive children. A
// step that does not match gives null, and so does an empty path, which does not mean the object
// itself.
TEST(UiTree, FindChildWalksPathsAndSeesInactiveChildren) {
  Scene scene;
  UiObject& a = scene.create("a");
  UiObject& b = scene.create("b", &a);
  UiObject& c = scene.create("c", &b);
  b.set_active(false);
  EXPECT_EQ(a.find_child("b"), &b);
  EXPECT_EQ(a.find_child("b/c"), &c);
  EXPECT_EQ(a.find_child("b/x"), nullptr);
  EXPECT_EQ(a.find_child(""), nullptr);
  // Two separate questions: c's own switch is still on, but it is not shown because its parent b
  // is off.
  EXPECT_FALSE(c.shown());
  EXPECT_TRUE(c.active_self());
}

TEST(UiTree, SiblingOrderCanBeSet) {
  Scene scene;
  UiObject& p = scene.create("p");
  UiObject& x = scene.create("x", &p);
  UiObject& y = scene.create("y", &p);
  UiObject& z = scene.create("z", &p);
  z.set_as_first_sibling();
  EXPECT_EQ(p.children(), (std::vector<UiObject*>{&z, &x, &y}));
  // An index past the end is cut to the last place, so 99 puts x at index 2 of three and y moves
  // down to 1.
  x.set_sibling_index(99);
  EXPECT_EQ(p.children(), (std::vector<UiObject*>{&z, &y, &x}));
  EXPECT_EQ(y.sibling_index(), 1);
}

TEST(UiTree, ReparentingRefusesCycles) {
  Scene scene;
  UiObject& a = scene.create("a");
  UiObject& b = scene.create("b", &a);
  // b is already below a, so this would close a loop. The call is ignored and both parent links
  // stay as they were.
  a.set_parent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
  UiObject& c = scene.create("c");
  b.set_parent(&c);
  EXPECT_EQ(b.parent(), &c);
  // Moving b to a new parent must also take it out of the old parent's list.
  EXPECT_EQ(a.child_count(), 0u);
}

TEST(UiTree, DestroyIsImmediateForEveryoneAndReclaimedLater) {
  Scene scene;
  UiObject& window = scene.create("Window");
  UiObject& label_obj = scene.create("Label", &window);
  auto& label = label_obj.add_component<TextLabel>();
  // Handles to the window, its child and the child's component: destroying the window alone must
  // turn off all three.
  Ref<UiObject> window_ref(&window);
  Ref<UiObject> child_ref(&label_obj);
  Ref<TextLabel> label_ref(&label);

  window.destroy();
  EXPECT_FALSE(window_ref);
  EXPECT_FALSE(child_ref);
  EXPECT_FALSE(label_ref);
  EXPECT_EQ(scene.find("Window"), nullptr);
  EXPECT_TRUE(scene.roots().empty());
  EXPECT_TRUE(window.destroyed());  // memory still there until the end of the frame
  window.destroy();                 // twice is harmless
  // Gives the memory back, so the plain references window, label_obj and label must not be used
  // after this line. The handles may still be asked.
  scene.reclaim();
  EXPECT_FALSE(window_ref);
}

// A component that destroys its own object when it is destroyed, as a window does when its owner
// closes it from a cancel action.
class DestroysItsObject : public ComponentOf<DestroysItsObject> {
 public:
  void on_destroy() override { object().destroy(); }
};

// Covers two shapes: a root that is destroyed again from its own component, and a child that does
// so while its parent is being destroyed. The sibling leaves the parent more children to deal with
// after that child.
TEST(UiTree, DestroyingAgainFromOnDestroyIsHarmless) {
  Scene scene;
  UiObject& window = scene.create("Window");
  window.add_component<DestroysItsObject>();
  UiObject& root_with_child = scene.create("Root");
  UiObject& child = scene.create("Child", &root_with_child);
  child.add_component<DestroysItsObject>();
  scene.create("Sibling", &root_with_child);

  window.destroy();
  root_with_child.destroy();
  EXPECT_TRUE(window.destroyed());
  EXPECT_TRUE(child.destroyed());
  EXPECT_TRUE(scene.roots().empty());
  scene.reclaim();
}

TEST(UiTree, NewObjectInAFreedSlotDoesNotReviveOldHandles) {
  Scene scene;
  Ref<UiObject> old(&scene.create("old"));
  old->destroy();
  scene.reclaim();
  // Several new objects make it likely that one takes the freed place. An address alone could not
  // tell it from the old object, yet the handle must stay dead.
  for (int i = 0; i < 8; ++i) scene.create("new");
  EXPECT_FALSE(old);
  EXPECT_EQ(old.get(), nullptr);
}

TEST(UiTree, ComponentsAreFoundByTypeInChildren) {
  Scene scene;
  UiObject& root = scene.create("root");
  UiObject& hidden = scene.create("hidden", &root);
  hidden.set_active(false);
  auto& hidden_label = hidden.add_component<TextLabel>();
  EXPECT_EQ(root.get_component_in_children<TextLabel>(), nullptr);
  // Passing true includes inactive objects. By default the hidden label is passed over, even once
  // a shown one stands after it.
  EXPECT_EQ(root.get_component_in_children<TextLabel>(true), &hidden_label);
  auto& shown_label = scene.create("shown", &root).add_component<TextLabel>();
  EXPECT_EQ(root.get_component_in_children<TextLabel>(), &shown_label);
}

}  // namespace
}  // namespace platform
