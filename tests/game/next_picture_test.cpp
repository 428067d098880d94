// Which picture "Next picture" opens once a picture is finished.
#include <gtest/gtest.h>

#include "game/finish_window.h"

namespace colouring {
namespace {

// can_open and finished run in parallel, one element per picture, and current indexes both. An
// empty next means there is nothing to offer.
struct NextCase {
  const char* name;
  std::size_t current;
  std::vector<bool> can_open;
  std::vector<bool> finished;
  std::optional<std::size_t> next;
};

// The search starts after the current picture and wraps, taking the first openable unfinished one.
// From 3 with 0 and 3 finished, it passes 0 and gives 1. If all others are finished, the nearest
// openable one follows; the current picture is never offered.
TEST(NextPicture, IsTheFollowingUnfinishedPictureRoundPastTheEnd) {
  const NextCase cases[] = {
      {"the one after it", 0, {true, true, true}, {true, false, false}, 1},
      {"finished ones are passed over", 0, {true, true, true, true}, {true, true, false, false}, 2},
      {"from the last, round to the start", 3, {true, true, true, true}, {false, false, false, true}, 0},
      {"from the last, round past finished ones", 3, {true, true, true, true}, {true, false, false, true}, 1},
      {"pictures that cannot be opened are passed over", 0, {true, false, true}, {true, false, false}, 2},
      {"every other one finished: the one after it", 1, {true, true, true}, {true, true, true}, 2},
      {"every other one finished, from the last: the first", 2, {true, true, true}, {true, true, true}, 0},
      {"the only picture: none", 0, {true}, {true}, std::nullopt},
      {"no other that can be opened: none", 1, {false, true, false}, {false, true, false}, std::nullopt},
  };
  for (const NextCase& c : cases) {
    EXPECT_EQ(next_picture(c.current, c.can_open, c.finished), c.next) << c.name;
  }
}

}  // namespace
}  // namespace colouring
