/*
 * Checks scripted key and axis input that works in frames: key changes are queued, and
 * begin_frame() turns them into the state that the queries report until the next call.
 */
#include "platform/headless/headless_input.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(HeadlessInput, APressCountsInTheNextFrameOnly) {
  HeadlessInput input;
  input.press(KeyCode::Return);
  EXPECT_FALSE(input.get_key_down(KeyCode::Return)) << "seen from the next frame on";

  input.begin_frame();
  EXPECT_TRUE(input.get_key_down(KeyCode::Return));
  EXPECT_TRUE(input.get_key(KeyCode::Return));
  EXPECT_TRUE(input.any_key_down());
  EXPECT_FALSE(input.get_key_down(KeyCode::Escape));

  // The down edge lasts one frame, while the key stays held until released.
  input.begin_frame();
  EXPECT_FALSE(input.get_key_down(KeyCode::Return));
  EXPECT_FALSE(input.any_key_down());
  EXPECT_TRUE(input.get_key(KeyCode::Return));
}

TEST(HeadlessInput, AKeyGoesDownAgainOnlyAfterARelease) {
  HeadlessInput input;
  input.press(KeyCode::W);
  input.begin_frame();
  input.press(KeyCode::W);  // still held
  input.begin_frame();
  EXPECT_FALSE(input.get_key_down(KeyCode::W));

  // Release and press fall between the same two frames, yet still give a new down edge.
  input.release(KeyCode::W);
  input.press(KeyCode::W);
  input.begin_frame();
  EXPECT_TRUE(input.get_key_down(KeyCode::W));
}

// A tap reports the down edge for one frame although get_key() is already false in that frame.
TEST(HeadlessInput, TapGoesDownWithoutStayingHeld) {
  HeadlessInput input;
  input.tap(KeyCode::Mouse0);
  input.tap(joystick_button(8, 19));
  input.begin_frame();
  EXPECT_TRUE(input.get_key_down(KeyCode::Mouse0));
  EXPECT_TRUE(input.get_key_down(KeyCode::Joystick8Button19));
  EXPECT_FALSE(input.get_key(KeyCode::Mouse0));
  input.begin_frame();
  EXPECT_FALSE(input.any_key_down());
}

TEST(HeadlessInput, CodesOutsideTheTableAreIgnored) {
  HeadlessInput input;
  // kKeyCodeLimit itself is the first code past the table, so it is ignored like 0 and negatives;
  // reading it gives false.
  for (int code : {0, -3, kKeyCodeLimit, 100000}) input.press(KeyCode(code));
  input.begin_frame();
  EXPECT_FALSE(input.any_key_down());
  EXPECT_FALSE(input.get_key_down(KeyCode(kKeyCodeLimit)));
}

// 3.0 is cut to 1.0. Setting "Mouse X" has no effect, and names are case-sensitive, so
// "horizontal" reads 0.
TEST(HeadlessInput, AxesAreClampedAndUnknownNamesReadZero) {
  HeadlessInput input;
  input.set_axis(kHorizontalAxis, 3.0f);
  input.set_axis(kVerticalAxis, -0.25f);
  input.set_axis("Mouse X", 0.5f);
  EXPECT_EQ(input.get_axis("Horizontal"), 1.0f);
  EXPECT_EQ(input.get_axis("Vertical"), -0.25f);
  EXPECT_EQ(input.get_axis("Mouse X"), 0.0f);
  EXPECT_EQ(input.get_axis("horizontal"), 0.0f);
}

}  // namespace
}  // namespace platform
