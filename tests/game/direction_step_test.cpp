// Stepping a focus across things on a plane when nothing lies within the direction's cone: a
// row of buttons above a few columns of a grid only.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/direction_step.h"

namespace colouring {
namespace {

using platform::Vec2;

TEST(NearestAhead, TheNearestOfThoseAheadHoweverFarToTheSide) {
  // A grid row at y = 0 (x = 0, 100, 200, 300) and two buttons above its right end, at y = 100.
  const std::vector<Vec2> centres{{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 100}, {500, 100}};
  struct Case {
    std::size_t from;
    Vec2 direction;
    std::optional<std::size_t> expected;
  };
  const Case cases[] = {
      {0, {0, 1}, 4},             // far to the left of both buttons: the nearer one
      {3, {0, 1}, 4},             //
      {5, {0, -1}, 3},            // down from a button: the nearest of the row
      {4, {0, 1}, std::nullopt},  // nothing above the buttons
      {0, {-1, 0}, std::nullopt}, // nothing left of the row's start
      {1, {1, 0}, 2},             // the next along the row, not the farther button
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nearest_ahead(centres, c.from, c.direction), c.expected) << "from " << c.from;
    if (c.from == 0 && c.direction.y > 0) {
      EXPECT_FALSE(step_in_direction(centres, c.from, c.direction)) << "the cone alone finds nothing there";
    }
  }
  EXPECT_FALSE(nearest_ahead(centres, 9, {0, 1})) << "from past the end";
}

}  // namespace
}  // namespace colouring
