#pragma once
// The hub started on a headless app, its image and file utilities, and a widget that already shows
// a picture of its own, so that a change (or none) is plain.
#include <gtest/gtest.h>

#include "framework/hub/tolvek.h"
#include "framework/net/tolvek_tool.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/test_images.h"

namespace tolvek {

struct ToolFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  platform::PictureRef sentinel = platform::make_picture(testsupport::random_image(2, 2, 99));

  ToolFixture() { hub.Load_Tolvek(); }
  const Tolvek_tool& tool() { return hub.get_tool(); }

  // A widget (or a scene picture) that already shows something, tinted, so that a change (or none)
  // is plain.
  template <class Shown = platform::ImageWidget>
  Shown& widget() {
    auto& img = app.scene.create("img", hs.canvas).add_component<Shown>();
    img.picture = sentinel;
    img.color = {0.5f, 0.25f, 0.125f, 0.5f};
    return img;
  }
  void expect_untouched(const platform::ImageWidget& img) {
    EXPECT_EQ(img.picture, sentinel);
    EXPECT_EQ(img.color, (platform::RgbaF{0.5f, 0.25f, 0.125f, 0.5f}));
  }
};

}  // namespace tolvek
