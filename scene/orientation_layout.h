#pragma once
// The scene's two layouts. The orientation watcher on "Canvas" shows the portrait or the landscape
// set of elements (the parts only one layout has); `Orientation_Layout` follows the layout it
// shows and moves the parts both layouts share (one button per action, held by the game) to their
// place in it, sizes the canvas for it and sets the thumbnail grid's margins.
#include <vector>

#include "framework/net/orientation_watcher.h"
#include "platform/widgets/canvas_scaler.h"
#include "platform/widgets/grid_layout.h"
#include "scene/kit.h"

namespace scene {

// A node's place in each layout.
class Layout_Places : public platform::ComponentOf<Layout_Places> {
 public:
  Place portrait, landscape;
  bool keep_pivot = false;  // the game turns the node about a pivot of its own (the zoomed picture)

  void apply(bool is_portrait);
};

class Orientation_Layout : public platform::ComponentOf<Orientation_Layout, platform::Behaviour> {
 public:
  // The layouts are authored for these screens, in layout units.
  static constexpr platform::Vec2 kPortraitReference{720, 1280};
  static constexpr platform::Vec2 kLandscapeReference{1280, 720};
  // The layout a screen of this size shows: a square one counts as portrait.
  static bool portrait_screen(platform::Vec2 screen) { return !(screen.y < screen.x); }

  platform::Ref<tolvek::Tolvek_DeviceOrientationChange> watcher;
  platform::Ref<platform::CanvasScaler> scaler;
  platform::Ref<platform::GridLayout> thumbs;
  platform::LayoutGroup::Padding thumbs_portrait, thumbs_landscape;
  std::vector<platform::Ref<Layout_Places>> moved;

  // Gives `obj` a place in each layout, taken now for the layout shown.
  void place(platform::UiObject& obj, const Place& portrait, const Place& landscape, bool keep_pivot = false);
  // The same, its landscape place the one it was authored at.
  void place(platform::UiObject& obj, const Place& portrait, bool keep_pivot = false);

  void start() override { follow(); }
  void update(float) override { follow(); }

  void visit_refs(platform::RefVisitor& v) override { v(watcher, scaler, thumbs, moved); }

 private:
  void follow();  // applies the watcher's layout when it is not the one applied
  void apply(bool portrait);
  int applied_ = -1;  // 1 portrait, 0 landscape, -1 none yet
};

}  // namespace scene
