// The step log: undo and redo over it, its bounds, what a replay takes, the canvas blocks it keeps
// and its file form.
#include "game/step_log.h"

#include <gtest/gtest.h>

namespace colouring {
namespace {

using platform::Image;
using platform::IntRect;
using platform::Rgba32;

// Checks Step_Log through its public calls, with small fills, a reset and one stroke as its data.
// The first tests drive the cursor with push, undo and redo and watch which steps remain, up to
// the bound and across a reset. The patch test goes from two images to a changed block, a patch
// and back onto a canvas. The last tests send a log through encode or encode_tail and then decode,
// comparing steps and cursor, and refuse damaged bytes.
constexpr Rgba32 kWhite{255, 255, 255, 255}, kRed{235, 64, 52, 255}, kBlue{40, 90, 200, 255};

Step fill(int region, Rgba32 before, Rgba32 after) { return {Step::Kind::fill, {{region, before, after}}, {}}; }
// The tint gives the reset a before and an after colour like a fill; replay has to tell the two
// apart by `kind`.
Step reset() { return {Step::Kind::reset, {{0, kRed, kWhite}}, {}}; }

TEST(StepLog, UndoPastTheFirstStepDoesNothing) {
  Step_Log log;
  EXPECT_EQ(log.undo(), nullptr);
  log.push(fill(0, kWhite, kRed));
  ASSERT_NE(log.undo(), nullptr);
  EXPECT_EQ(log.undo(), nullptr);
  EXPECT_EQ(log.cursor(), 0u);
  const Step* again = log.redo();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->tints[0].after, kRed);
  EXPECT_EQ(log.redo(), nullptr) << "redo past the last step";
}

TEST(StepLog, ANewStepClearsWhatCouldBeRedone) {
  Step_Log log;
  log.push(fill(0, kWhite, kRed));
  log.push(fill(1, kWhite, kRed));
  log.undo();
  log.undo();
  ASSERT_TRUE(log.can_redo());
  log.push(fill(2, kWhite, kBlue));
  EXPECT_FALSE(log.can_redo());
  ASSERT_EQ(log.steps().size(), 1u);
  // The one step left is the new fill of region 2, so both undone fills are gone, not only the one
  // next to the cursor.
  EXPECT_EQ(log.undo()->tints[0].region, 2);
}

TEST(StepLog, TheOldestStepsGoBeyondTheBound) {
  Step_Log log;
  for (std::size_t i = 0; i < Step_Log::kMaxSteps + 5; ++i) log.push(fill(int(i), kWhite, kRed));
  EXPECT_EQ(log.steps().size(), Step_Log::kMaxSteps);
  // Regions count up from 0, so with five steps too many, regions 0 to 4 are dropped and region 5
  // comes first.
  EXPECT_EQ(log.steps().front().tints[0].region, 5);
  std::size_t undone = 0;
  while (log.undo()) ++undone;
  EXPECT_EQ(undone, Step_Log::kMaxSteps) << "at least a hundred steps can be undone";
}

TEST(StepLog, AReplayShowsTheStepsSinceTheLastResetUpToTheCursor) {
  Step_Log log;
  log.push(fill(0, kWhite, kRed));
  log.push(reset());
  log.push(fill(1, kWhite, kBlue));
  log.push(fill(2, kWhite, kBlue));
  EXPECT_EQ(log.replay().size(), 2u);
  log.undo();
  ASSERT_EQ(log.replay().size(), 1u) << "an undone step is not shown";
  EXPECT_EQ(log.replay()[0].tints[0].region, 1);
  // The cursor goes from 3 to 1 here: first fill 1 is undone, then the reset, which leaves only
  // fill 0 before the cursor.
  log.undo();
  log.undo();  // the reset itself
  EXPECT_EQ(log.replay().size(), 1u) << "undone across the reset, the steps before it are back";
}

TEST(StepLog, APatchPutsTheBlockBackAsItWasBeforeAndAfter) {
  Image before(64, 64), after(64, 64);
  before.fill({0, 0, 64, 64}, kWhite);
  after.fill({0, 0, 64, 64}, kWhite);
  after.fill({10, 20, 7, 5}, kRed);
  after.set_pixel32(40, 50, kBlue);
  const IntRect block = changed_block(before, after);
  // The block spans both changes: x from 10 to the blue pixel at 40 and y from 20 to 50, each 31
  // with both ends counted.
  EXPECT_EQ(block, (IntRect{10, 20, 31, 31}));
  const auto patch = make_patch(before, after, block);
  ASSERT_TRUE(patch);
  Image canvas(64, 64);
  canvas.fill({0, 0, 64, 64}, kWhite);
  ASSERT_TRUE(put_patch(*patch, true, canvas));
  EXPECT_EQ(changed_block(canvas, after), IntRect{}) << "redo gives the after pixels";
  ASSERT_TRUE(put_patch(*patch, false, canvas));
  EXPECT_EQ(changed_block(canvas, before), IntRect{}) << "undo gives the before pixels";
  Image other(32, 32);
  EXPECT_FALSE(put_patch(*patch, true, other)) << "a patch of another canvas size";
  // An empty block, which changed_block gives for equal images, makes no patch.
  EXPECT_FALSE(make_patch(before, after, {}));
}

// A fill of region 3, then a stroke that painted `block` of a 32 x 32 canvas red.
struct TwoSteps {
  explicit TwoSteps(IntRect block) {
    after.fill(block, kRed);
    log.push(fill(3, kWhite, kRed));
    log.push({Step::Kind::stroke, {}, make_patch(before, after, block)});
  }
  // As members, both images exist before the constructor body paints `after`; `before` stays as
  // made, so the two differ only inside the block.
  Image before{32, 32}, after{32, 32};
  Step_Log log;
};

TEST(StepLog, TheFileFormKeepsEveryStepAndTheCursor) {
  TwoSteps two({3, 4, 5, 6});
  Step_Log& log = two.log;
  const Image& after = two.after;
  log.push(reset());
  // Undoing the reset leaves three steps with the cursor at 2, so the file has to carry the undone
  // step as well.
  log.undo();
  const auto read = Step_Log::decode(log.encode(), 32);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->steps().size(), 3u);
  EXPECT_EQ(read->cursor(), 2u);
  EXPECT_EQ(read->steps()[0].tints[0].after, kRed);
  EXPECT_EQ(read->steps()[2].kind, Step::Kind::reset);
  ASSERT_TRUE(read->steps()[1].patch);
  EXPECT_EQ(read->bytes(), log.bytes());
  // Left unpainted like `before`, so the patch alone has to bring it to `after`.
  Image canvas(32, 32);
  ASSERT_TRUE(put_patch(*read->steps()[1].patch, true, canvas));
  EXPECT_EQ(changed_block(canvas, after), IntRect{});
}

// Records appended after each change (as the saver appends them) read back as the log: steps put
// over undone ones, cursor moves, and the oldest steps going beyond the bound.
TEST(StepLog, AppendedRecordsReadBackAsTheLog) {
  Step_Log log;
  std::vector<std::uint8_t> file = Step_Log::file_start();
  std::size_t written = 0;  // steps the file holds as they are
  // An ASSERT that fails in here returns from the lambda only; the test goes on to its next
  // change.
  auto save = [&] {
    log.encode_tail(written, file);
    written = log.steps().size();
    const auto read = Step_Log::decode(file, 32);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->first(), log.first());
    EXPECT_EQ(read->cursor(), log.cursor());
    ASSERT_EQ(read->steps().size(), log.steps().size());
    for (std::size_t i = 0; i < log.steps().size(); ++i) {
      EXPECT_EQ(read->steps()[i].tints[0].region, log.steps()[i].tints[0].region) << i;
    }
  };
  for (int i = 0; i < 3; ++i) log.push(fill(i, kWhite, kRed));
  save();
  log.undo();
  log.undo();
  // Three steps were saved and two undone, so only the step at index 0 still stands as the file
  // has it.
  written = 1;  // the file's steps from here on are undone
  save();
  log.push(fill(7, kWhite, kBlue));
  // The push replaced the two undone steps, leaving two in the log; the last save set `written` to
  // 3, more than the log now holds.
  written = 1;
  save();
  // More steps than the log keeps between two saves: the file never held the first of them.
  for (std::size_t i = 0; i < Step_Log::kMaxSteps; ++i) log.push(fill(100 + int(i), kWhite, kRed));
  // The kMaxSteps new fills pushed out both steps the log had, so nothing the file holds is still
  // in the log.
  written = 0;
  save();
  EXPECT_GT(log.first(), 0u);
}

TEST(StepLog, ADamagedFileReadsAsNothing) {
  const std::vector<std::uint8_t> file = TwoSteps({0, 0, 8, 8}).log.encode();
  std::vector<std::uint8_t> flipped = file;
  // XOR with a nonzero mask changes the byte whatever its value was.
  flipped[file.size() / 2] ^= 0x40;
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int canvas;
  } cases[] = {
      {"empty", {}, 32},
      {"cut short", {file.begin(), file.begin() + std::ptrdiff_t(file.size() - 9)}, 32},
      {"a byte changed", flipped, 32},
      {"a block outside a smaller canvas", file, 4},
  };
  for (const auto& c : cases) EXPECT_FALSE(Step_Log::decode(c.bytes, c.canvas)) << c.what;
  // The same bytes, whole and with the right canvas size, are accepted, so each refusal above
  // comes from its own damage.
  EXPECT_TRUE(Step_Log::decode(file, 32));
}

}  // namespace
}  // namespace colouring
