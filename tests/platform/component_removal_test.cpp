#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_driver.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/scene.h"
#include "platform/widgets/image_widget.h"
#include "tests/support/placed_object.h"

namespace platform {
namespace {

// What happened to the components of one test, in order.
using Journal = std::vector<std::string>;

// A behaviour that writes down its updates, its on_destroy and its end; it may remove a component
// (itself or another) in a given update.
class Logger : public ComponentOf<Logger, Behaviour> {
 public:
  Journal* journal = nullptr;
  std::string name;
  int remove_in_update = -1;
  Ref<Component> to_remove;
  int updates = 0;

  ~Logger() override {
    if (journal) journal->push_back(name + " freed");
  }
  void update(float) override {
    journal->push_back(name + " update " + std::to_string(++updates));
    if (updates == remove_in_update) {
      Component* target = to_remove ? to_remove.get() : this;
      const bool removed = target->object().remove_component(*target);
      // Still whole: its memory stays until the end of the frame.
      journal->push_back(name + (removed ? " removed " : " kept ") + std::to_string(updates));
    }
  }
  void on_destroy() override { journal->push_back(name + " on_destroy"); }
  void visit_refs(RefVisitor& v) override { v(to_remove); }
};

struct RemovalFixture : ::testing::Test {
  Journal journal;
  int live = 0;  // holders alive in task frames
  Scene scene;
  HeadlessDriver driver{scene, 0.1};
  UiObject& obj = scene.create("obj");

  Logger& logger(const char* name, UiObject* on = nullptr) {
    auto& l = (on ? *on : obj).add_component<Logger>();
    l.journal = &journal;
    l.name = name;
    return l;
  }
};

TEST_F(RemovalFixture, RemovedComponentIsAbsentAtOnceAndFreedAtTheEndOfTheFrame) {
  Logger& a = logger("a");
  auto& image = obj.add_component<ImageWidget>();
  Ref<Logger> ref_a(&a);
  Ref<ImageWidget> ref_image(&image);
  Ref<UiObject> ref_obj(&obj);

  EXPECT_TRUE(obj.remove_component(a));
  EXPECT_EQ(journal, (Journal{"a on_destroy"}));
  EXPECT_FALSE(ref_a);
  EXPECT_EQ(obj.get_component<Logger>(), nullptr);
  EXPECT_EQ(obj.components().size(), 1u);
  EXPECT_EQ(ref_image.get(), &image);  // the rest of the object is untouched
  EXPECT_EQ(ref_obj.get(), &obj);
  EXPECT_FALSE(obj.remove_component(a));  // once only
  EXPECT_FALSE(obj.remove_component<Logger>());
  EXPECT_EQ(journal, (Journal{"a on_destroy"}));

  driver.step();
  EXPECT_EQ(journal, (Journal{"a on_destroy", "a freed"}));
  EXPECT_TRUE(obj.remove_component<ImageWidget>());
  EXPECT_FALSE(ref_image);
  EXPECT_TRUE(obj.components().empty());
}

TEST_F(RemovalFixture, ComponentRemovedDuringUpdatesStopsUpdatingAndTheOthersRunOn) {
  Logger& a = logger("a");
  Logger& b = logger("b");
  logger("c");
  a.remove_in_update = 2;  // removes itself
  b.remove_in_update = 1;  // removes the next one, before its first update
  b.to_remove = obj.get_components<Logger>()[2];

  driver.frames(3);
  EXPECT_EQ(journal, (Journal{"a update 1", "b update 1", "c on_destroy", "b removed 1", "c freed",  //
                              "a update 2", "a on_destroy", "a removed 2", "b update 2", "a freed",  //
                              "b update 3"}));
}

FrameTask hold_forever(int& live) {
  struct Held {
    int& live;
    explicit Held(int& l) : live(l) { ++live; }
    ~Held() { --live; }
  } held(live);
  co_await wait_seconds(1000);
}

// Removes its own component after a frame, then finishes its step on the component's fields.
FrameTask remove_own_component(Logger& self) {
  co_await next_frame();
  self.object().remove_component(self);
  self.journal->push_back(self.name + " task finished its step");
  co_await next_frame();
  self.journal->push_back(self.name + " task never");
}

TEST_F(RemovalFixture, RemovalStopsTheComponentsTasksAndATaskMayRemoveItsOwnComponent) {
  Logger& a = logger("a");
  Logger& b = logger("b");
  a.tasks().start(hold_forever(live));
  b.tasks().start(hold_forever(live));
  b.tasks().start(remove_own_component(b));
  obj.tasks().start(hold_forever(live));
  EXPECT_EQ(live, 3);

  obj.remove_component(a);
  EXPECT_EQ(live, 2);
  EXPECT_EQ(a.tasks().running_count(), 0u);
  EXPECT_EQ(a.tasks().start(hold_forever(live)), 0u);  // a gone component takes no task
  EXPECT_EQ(live, 2);

  driver.frames(3);
  EXPECT_EQ(live, 1);  // the object's own task runs on
  EXPECT_EQ(journal, (Journal{"a on_destroy", "b update 1", "b on_destroy", "b task finished its step",
                              "a freed", "b freed"}));
}

// Destroys its object from on_destroy, as a window whose last part goes.
class DestroysItsObject : public ComponentOf<DestroysItsObject> {
 public:
  int* destroys = nullptr;
  void on_destroy() override {
    ++*destroys;
    object().destroy();
  }
};

TEST_F(RemovalFixture, OnDestroyRunsOnceWhateverItDoesAndDestroyingTheObjectTakesTheRest) {
  int destroys = 0;
  auto& d = obj.add_component<DestroysItsObject>();
  d.destroys = &destroys;
  Logger& other = logger("other");
  Ref<Logger> ref_other(&other);

  EXPECT_TRUE(obj.remove_component(d));
  EXPECT_EQ(destroys, 1);
  EXPECT_TRUE(obj.destroyed());
  EXPECT_FALSE(ref_other);
  EXPECT_EQ(journal, (Journal{"other on_destroy"}));
  EXPECT_FALSE(obj.remove_component(other));  // the destroy has it already

  UiObject& second = scene.create("second");
  logger("kept", &second);
  Logger& gone = logger("gone", &second);
  second.remove_component(gone);
  second.destroy();  // a removed component is not destroyed again
  EXPECT_EQ(journal, (Journal{"other on_destroy", "gone on_destroy", "kept on_destroy"}));
  scene.reclaim();
}

TEST_F(RemovalFixture, CloneLeavesRemovedComponentsBehindAndRemapsRefsToTheRest) {
  UiObject& child = scene.create("child", &obj);
  Logger& owner = logger("owner");
  Logger& target = logger("target", &child);
  Logger& gone = logger("gone", &child);
  owner.to_remove = &target;
  child.remove_component(gone);

  UiObject* copy = scene.instantiate(&obj, nullptr);
  ASSERT_NE(copy, nullptr);
  UiObject* copy_child = copy->find_child("child");
  ASSERT_NE(copy_child, nullptr);
  EXPECT_EQ(copy_child->get_components<Logger>().size(), 1u);
  Logger* copy_owner = copy->get_component<Logger>();
  EXPECT_EQ(copy_owner->to_remove.get(), copy_child->get_component<Logger>());
  // The copy's refs die with the copy's parts, not the original's.
  copy_child->remove_component<Logger>();
  EXPECT_FALSE(copy_owner->to_remove);
  EXPECT_EQ(owner.to_remove.get(), &target);
}

// Takes taps and removes another taker of its object when it gets one.
class Tapped : public ComponentOf<Tapped, ImageWidget>, public PointerHandler {
 public:
  Journal* journal = nullptr;
  std::string name;
  Ref<Component> remove_on_tap;
  unsigned pointer_events() const override { return kPointerTap; }
  void on_tap(const PointerEvent&) override {
    journal->push_back(name + " tap");
    if (Component* c = remove_on_tap.get()) c->object().remove_component(*c);
  }
};

TEST_F(RemovalFixture, AHandlerRemovedByAnotherInTheSameEventDoesNotGetIt) {
  UiObject& button = testsupport::placed_object(scene, "button", {0, 0, 100, 100}, nullptr);
  auto& first = button.add_component<Tapped>();
  auto& second = button.add_component<Tapped>();
  first.journal = second.journal = &journal;
  first.name = "first";
  second.name = "second";
  first.remove_on_tap = &second;
  driver.tap({50, 50});
  driver.tap({50, 50});
  EXPECT_EQ(journal, (Journal{"first tap", "first tap"}));
}

}  // namespace
}  // namespace platform
