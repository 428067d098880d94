#pragma once
// A small colouring-game scene on the headless app: the hub, "App" with both controllers, home and
// painting panels, a thumbnail template, a picture stage with pour and paint pictures, the brush
// canvas and the painting toolbars.
#include "game/apps.h"
#include "game/paint_manager.h"
#include "tests/support/hub_fixture.h"

namespace colouring::testing {

struct GameScene {
  // `regions[i]` regions for picture i; a picture with 0 regions is of kind paint.
  GameScene(testsupport::HeadlessApp& app, std::vector<int> regions);

  testsupport::HeadlessApp& app;
  testsupport::HubScene hub_scene;
  tolvek::Tolvek& hub;
  Apps* apps;
  Paint_Manager* paint;
  DrawOnImage* canvas;
  platform::UiObject* stage;
  std::vector<Pic*> pics;
  platform::UiObject* canvas_obj;

  // Screen point at the centre of a region of picture i.
  platform::Vec2 region_centre(int pic, int region) const;
  Item_paint_tool* box_cell(int i) const;
};

}  // namespace colouring::testing
