// A picture's saved progress as one unit on real files: it reads back whole or not at all, a
// damaged generation gives way to the one before it, a write that fails leaves the saved unit as
// it was, and the saver keeps a save it could not write, hands it out and writes it later.
#include "game/progress_unit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "game/checksum.h"
#include "game/progress_blocks.h"
#include "game/progress_saver.h"
#include "platform/image/png_codec.h"
#include "platform/store/data_folder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace colouring {
namespace {

namespace fs = std::filesystem;
using platform::Rgba32;

constexpr Rgba32 kWhite{255, 255, 255, 255}, kRed{235, 64, 52, 255}, kBlue{40, 90, 200, 255};

Progress_Files unit(Rgba32 tint, int presses, std::uint8_t fill) {
  Progress_Files f;
  f.colours = {{tint, kWhite, tint}, presses, presses == 3};
  f.steps = std::vector<std::uint8_t>(300, fill);
  f.canvas = std::vector<std::uint8_t>(5000, std::uint8_t(fill + 1));
  f.thumbnail = std::vector<std::uint8_t>(700, std::uint8_t(fill + 2));
  f.blocks = std::vector<std::uint8_t>(200, std::uint8_t(fill + 3));
  return f;
}

void expect_same(const Progress_Files& a, const Progress_Files& b) {
  EXPECT_EQ(a.colours.tints, b.colours.tints);
  EXPECT_EQ(a.colours.presses, b.colours.presses);
  EXPECT_EQ(a.colours.done, b.colours.done);
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_EQ(a.canvas, b.canvas);
  EXPECT_EQ(a.blocks, b.blocks);
  EXPECT_EQ(a.thumbnail, b.thumbnail);
}

fs::path generation_of(const fs::path& folder) {
  std::ifstream in(folder / "current");
  std::string name;
  in >> name;
  return folder / name;
}

// The file of the current generation that holds `part` ("state", "thumbnail", or a file of the
// unit's folder its state names: "steps", "canvas", "blocks").
fs::path file_of(const fs::path& folder, const std::string& part) {
  const fs::path generation = generation_of(folder);
  if (part == "state") return generation / "state";
  if (part == "thumbnail") return generation / "thumbnail.png";
  std::ifstream state(generation / "state");
  for (std::string line; std::getline(state, line);) {
    if (line.starts_with(part + " ")) return folder / line.substr(part.size() + 1, line.find(' ', part.size() + 1) - part.size() - 1);
  }
  return {};
}

TEST(ProgressUnit, ReadsBackWhatWasWrittenAndNothingBeforeAnySave) {
  testsupport::TempDir dir;
  const platform::DataFolder data(dir.path());
  EXPECT_FALSE(read_progress(data, "abc"));
  EXPECT_FALSE(has_progress(data, "abc"));
  Progress_Files first = unit(kRed, 2, 10);
  Progress_Files no_canvas = unit(kBlue, 3, 20);
  no_canvas.canvas.reset();
  for (const Progress_Files* files : {&first, &no_canvas}) {
    ASSERT_TRUE(write_progress(data, "abc", *files));
    const auto back = read_progress(data, "abc");
    ASSERT_TRUE(back);
    expect_same(*back, *files);
    const auto summary = read_progress_summary(data, "abc");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->colours.tints, files->colours.tints);
    EXPECT_EQ(summary->thumbnail, files->thumbnail);
  }
  int generations = 0;
  for (const auto& entry : fs::directory_iterator(dir.path() / "progress" / "abc")) generations += entry.is_directory();
  EXPECT_EQ(generations, 2) << "the current generation and the one before it stay; older ones go";
}

// Damage to any file of the newest generation, or to its pointer, falls back to the whole
// generation before it; never to a mix of the two.
TEST(ProgressUnit, ADamagedGenerationGivesWayToTheOneBeforeIt) {
  struct Case {
    const char* name;
    const char* file;   // in the newest generation; "current" is the pointer beside them
    bool remove;        // or overwrite its first byte
  };
  const Case cases[] = {{"state changed", "state", false},     {"state missing", "state", true},
                        {"steps changed", "steps", false},     {"steps missing", "steps", true},
                        {"canvas changed", "canvas", false},   {"canvas missing", "canvas", true},
                        {"blocks changed", "blocks", false},   {"blocks missing", "blocks", true},
                        {"thumbnail changed", "thumbnail", false}, {"thumbnail missing", "thumbnail", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const platform::DataFolder data(dir.path());
    const Progress_Files older = unit(kRed, 1, 10), newer = unit(kBlue, 3, 20);
    ASSERT_TRUE(write_progress(data, "abc", older));
    ASSERT_TRUE(write_progress(data, "abc", newer));
    const fs::path folder = dir.path() / "progress" / "abc";
    const fs::path file = file_of(folder, c.file);
    ASSERT_TRUE(fs::exists(file));
    if (c.remove) {
      fs::remove(file);
    } else {
      std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
      out.put('#');
    }
    const auto back = read_progress(data, "abc");
    ASSERT_TRUE(back);
    expect_same(*back, older);
    // With the one before damaged too, nothing reads.
    std::ofstream(folder / "current", std::ios::trunc) << "g1";
    fs::remove(file_of(folder, c.file));
    EXPECT_FALSE(read_progress(data, "abc"));
  }
}

TEST(ProgressUnit, AWriteThatFailsLeavesTheSavedUnitAsItWas) {
  testsupport::TempDir dir;
  const platform::DataFolder data(dir.path());
  const Progress_Files saved = unit(kRed, 1, 10);
  ASSERT_TRUE(write_progress(data, "abc", saved));
  {
    testsupport::FileSizeLimit full(1000);  // the canvas does not fit
    EXPECT_FALSE(write_progress(data, "abc", unit(kBlue, 3, 20)));
  }
  const auto back = read_progress(data, "abc");
  ASSERT_TRUE(back);
  expect_same(*back, saved);
}

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

void damage(const fs::path& file, std::uint64_t at) {
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(std::streamoff(at));
  out.put('#');
}

std::size_t files_in(const fs::path& folder) {
  std::size_t n = 0;
  for (const auto& entry : fs::directory_iterator(folder)) n += entry.is_regular_file();
  return n;
}

// Saves that append share the step log and the canvas blocks. What a killed save appended, and
// what a damaged one holds past the generation before it, is no part of any unit that reads.
TEST(ProgressUnit, AppendedSavesShareTheirFilesAndAKilledAppendLosesOnlyItself) {
  testsupport::TempDir dir;
  const platform::DataFolder data(dir.path());
  const fs::path folder = dir.path() / "progress" / "abc";
  Progress_Save first;
  first.colours = {{kRed}, 1, false};
  first.steps = {bytes_of("steps one;"), true};
  first.blocks = {bytes_of("blocks one;"), true};
  first.canvas = bytes_of("whole canvas");
  first.thumbnail = bytes_of("thumb 1");
  const auto one = save_progress(data, "abc", first);
  ASSERT_TRUE(one && one->steps && one->blocks && one->canvas);

  Progress_Save second;
  second.colours = {{kBlue}, 1, false};
  second.base = *one;
  second.steps = {bytes_of("steps two;"), false};
  second.blocks = {bytes_of("blocks two;"), false};
  second.thumbnail = bytes_of("thumb 2");
  const auto two = save_progress(data, "abc", second);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->steps->name, one->steps->name) << "appended, not written anew";
  EXPECT_EQ(two->blocks->name, one->blocks->name);
  EXPECT_EQ(two->canvas, one->canvas) << "the whole canvas stays as it was";
  auto expect_second = [&](const char* what) {
    const auto back = read_progress(data, "abc");
    ASSERT_TRUE(back) << what;
    EXPECT_EQ(back->colours.tints, std::vector<Rgba32>{kBlue}) << what;
    EXPECT_EQ(back->steps, bytes_of("steps one;steps two;")) << what;
    EXPECT_EQ(back->blocks, bytes_of("blocks one;blocks two;")) << what;
    EXPECT_EQ(back->canvas, bytes_of("whole canvas")) << what;
  };
  expect_second("after the second save");

  // A save killed while it appended: its bytes lie past what the state names.
  std::ofstream(folder / two->steps->name, std::ios::app | std::ios::binary) << "half a st";
  expect_second("after a killed append");
  Progress_Save third = second;
  third.base = *two;
  third.steps = {bytes_of("steps three;"), false};
  third.blocks = {};
  const auto three = save_progress(data, "abc", third);
  ASSERT_TRUE(three);
  auto back = read_progress(data, "abc");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->steps, bytes_of("steps one;steps two;steps three;")) << "the killed save's bytes are cut off";
  EXPECT_EQ(files_in(folder), 4u) << "the pointer and the three shared files; nothing an older save left";

  // Damage past the generation before falls back to it; damage in what both hold reads nothing.
  damage(folder / three->steps->name, two->steps->size + 2);
  expect_second("after damage to what only the newest save appended");
  damage(folder / three->steps->name, 1);
  EXPECT_FALSE(read_progress(data, "abc"));

  // A base whose file was cut shorter than it says is refused, and the unit stays as it was.
  fs::resize_file(folder / three->steps->name, 4);
  EXPECT_FALSE(save_progress(data, "abc", third));
}

// A unit written before the files were shared reads as it is, and a save building on it keeps
// the canvas it names.
TEST(ProgressUnit, AUnitOfTheEarlierFormReadsAndLaterSavesBuildOnIt) {
  testsupport::TempDir dir;
  const platform::DataFolder data(dir.path());
  const fs::path folder = dir.path() / "progress" / "abc";
  const Bytes steps = bytes_of("old steps"), canvas = bytes_of("old canvas"), thumbnail = bytes_of("old thumb");
  auto line = [](const char* name, const Bytes& b) {
    return std::string(name) + " " + std::to_string(b.size()) + " " + std::to_string(crc_of(b)) + "\n";
  };
  const std::string body = "tolvek-progress 1\npresses 2\ndone 0\ntints eb4034ff ffffffff\n" + line("steps", steps) +
                           line("canvas.png", canvas) + line("thumbnail.png", thumbnail);
  ASSERT_TRUE(data.write("progress/abc/g3/state", body + "check " + std::to_string(crc_of(body)) + "\n"));
  ASSERT_TRUE(data.write("progress/abc/g3/steps", steps));
  ASSERT_TRUE(data.write("progress/abc/g3/canvas.png", canvas));
  ASSERT_TRUE(data.write("progress/abc/g3/thumbnail.png", thumbnail));
  ASSERT_TRUE(data.write("progress/abc/current", std::string_view("g3")));
  const auto old = read_progress(data, "abc");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->colours.tints, (std::vector<Rgba32>{kRed, kWhite}));
  EXPECT_EQ(old->steps, steps);
  EXPECT_EQ(old->canvas, canvas);
  EXPECT_EQ(old->thumbnail, thumbnail);

  Progress_Save next;
  next.base = old->layout;
  next.steps = {bytes_of("new steps"), true};
  next.blocks = {bytes_of("blocks"), true};
  ASSERT_TRUE(save_progress(data, "abc", next));
  ASSERT_TRUE(save_progress(data, "abc", next));  // g3 is no longer the generation before
  const auto back = read_progress(data, "abc");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->canvas, canvas) << "the earlier generation's canvas stays while it is named";
  EXPECT_EQ(back->steps, bytes_of("new steps"));
}

// A paint picture of 64 x 64 pixels open in the saver: each stroke fills a block, becomes a step
// and is saved as the painting screen saves it (the changed block, the log).
struct Painting {
  static constexpr int kSize = 64;
  explicit Painting(const fs::path& root, std::chrono::milliseconds retry = std::chrono::hours(1))
      : data(root), saver(root, retry) {
    board.fill({0, 0, kSize, kSize}, kWhite);
    saver.opened("pic0", std::nullopt, log, platform::copy_of(board));
  }
  void stroke(platform::IntRect block, Rgba32 colour, bool leaving = false) {
    const auto before = platform::copy_of(board);
    board.fill(block, colour);
    log.push({Step::Kind::stroke, {}, make_patch(*before, board, block)});
    Progress_Saver::Job j;
    j.key = "pic0";
    j.colours = {{kWhite}, 0, false};
    j.log = log;
    j.canvas_kept = true;
    auto pixels = std::make_shared<platform::Image>(block.w, block.h);
    pixels->set_pixels32({0, 0, block.w, block.h}, board.get_pixels32(block));
    j.blocks.push_back({pixels, block});
    j.leaving = leaving;
    j.coloured.size = kSize;
    j.thumbnail_of_canvas = true;
    j.thumbnail_size = 16;
    saver.save(std::move(j));
    saver.flush();
  }
  // The unit as it reads back, checked to show the board and hold `steps` steps.
  std::optional<Progress_Files> read_back(std::size_t steps) {
    auto unit = read_progress(data, "pic0");
    EXPECT_TRUE(unit && unit->canvas);
    if (!unit || !unit->canvas) return unit;
    auto canvas = platform::decode_png(*unit->canvas);
    EXPECT_TRUE(canvas && (unit->blocks.empty() || lay_blocks(unit->blocks, *canvas)));
    EXPECT_EQ(changed_block(*canvas, board), platform::IntRect{}) << "the canvas reads back as painted";
    const auto saved_log = Step_Log::decode(unit->steps, kSize);
    EXPECT_TRUE(saved_log && saved_log->steps().size() == steps);
    return unit;
  }
  const platform::DataFolder data;
  platform::Image board{kSize, kSize};
  Step_Log log;
  Progress_Saver saver;
};

// The saver's part: each save adds the steps and the canvas blocks the player changed since the
// one before, a whole PNG only when the picture is left, and what reads back is the picture.
TEST(ProgressSaver, SavesWhilePaintingAppendTheChangesAndLeavingWritesTheCanvasWhole) {
  testsupport::TempDir dir;
  Painting painting(dir.path());
  painting.stroke({2, 3, 10, 10}, kRed);
  const auto first = painting.read_back(1);
  ASSERT_TRUE(first);
  painting.stroke({30, 30, 20, 5}, kBlue);
  const auto second = painting.read_back(2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->layout.canvas, first->layout.canvas) << "no whole PNG while painting";
  EXPECT_FALSE(second->blocks.empty());
  EXPECT_EQ(second->layout.steps->name, first->layout.steps->name) << "the step log is appended to";
  EXPECT_GT(painting.log.bytes(), 0u) << "the saver packed the strokes' blocks";

  painting.stroke({0, 0, 64, 2}, kRed, true);
  const auto left = painting.read_back(3);
  ASSERT_TRUE(left);
  EXPECT_NE(left->layout.canvas, first->layout.canvas) << "leaving writes the canvas whole";
  EXPECT_TRUE(left->blocks.empty());
}

// An append that fails (a full disk) leaves the unit as the save before; the saver hands out the
// picture as painted, and its retry writes every file anew, so nothing half appended counts.
TEST(ProgressSaver, AFailedAppendIsWrittenWholeByTheRetry) {
  testsupport::TempDir dir;
  Painting painting(dir.path(), std::chrono::milliseconds(20));
  painting.stroke({2, 3, 10, 10}, kRed);
  const auto first = painting.read_back(1);
  ASSERT_TRUE(first);
  {
    testsupport::FileSizeLimit full(first->layout.steps->size + 10);  // room for a part of the append
    painting.stroke({30, 30, 20, 5}, kBlue);
    ASSERT_TRUE(painting.saver.take_failed());
    const auto unsaved = painting.saver.unsaved(0);
    ASSERT_TRUE(unsaved && unsaved->canvas);
    EXPECT_EQ(changed_block(*unsaved->canvas, painting.board), platform::IntRect{}) << "handed out as painted";
    const auto still = read_progress(painting.data, "pic0");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->steps, first->steps) << "the unit is the one saved before";
  }
  // Room again; the wait only bounds a hang, it measures nothing.
  for (int i = 0; i < 1000 && painting.saver.unsaved(0); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  painting.saver.flush();
  const auto retried = painting.read_back(2);
  ASSERT_TRUE(retried);
  EXPECT_NE(retried->layout.steps->name, first->layout.steps->name) << "written anew";
  painting.stroke({5, 40, 8, 8}, kBlue);
  const auto after = painting.read_back(3);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->layout.steps->name, retried->layout.steps->name) << "appending again after the retry";
}

Progress_Saver::Job job(std::size_t picture, Rgba32 tint) {
  Progress_Saver::Job j;
  j.picture = picture;
  j.key = "pic" + std::to_string(picture);
  j.colours = {{tint, tint}, 2, true};
  j.canvas = std::make_shared<platform::Image>(64, 64);  // its PNG is larger than the limit below
  j.canvas_kept = true;
  j.coloured.size = 64;
  j.thumbnail_of_canvas = true;
  j.thumbnail_size = 16;
  return j;
}

TEST(ProgressSaver, ASaveThatCannotBeWrittenIsKeptHandedOutAndWrittenLater) {
  testsupport::TempDir dir;
  const platform::DataFolder data(dir.path());
  {
    Progress_Saver saver(dir.path(), std::chrono::hours(1));  // no retry on its own during the test
    {
      testsupport::FileSizeLimit full(40);
      saver.save(job(0, kRed));
      saver.flush();
    }
    EXPECT_TRUE(saver.take_failed());
    EXPECT_FALSE(saver.take_failed()) << "told once";
    const auto shown = saver.take_done();
    ASSERT_EQ(shown.size(), 1u) << "the home screen shows the picture as it is, saved or not";
    EXPECT_TRUE(shown[0].thumbnail);
    EXPECT_FALSE(has_progress(data, "pic0"));
    const auto kept = saver.unsaved(0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->colours.tints, (std::vector<Rgba32>{kRed, kRed}));
    EXPECT_FALSE(saver.unsaved(1));
  }  // stopping tries it once more, and now it fits
  const auto back = read_progress(data, "pic0");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->colours.tints, (std::vector<Rgba32>{kRed, kRed}));
}

TEST(ProgressSaver, ASaveThatFailedIsTriedAgainWhileTheGameRuns) {
  testsupport::TempDir dir;
  const platform::DataFolder data(dir.path());
  Progress_Saver saver(dir.path(), std::chrono::milliseconds(20));
  {
    testsupport::FileSizeLimit full(40);
    saver.save(job(0, kRed));
    saver.flush();
    ASSERT_TRUE(saver.take_failed());
  }
  // Room again; the wait only bounds a hang, it measures nothing.
  for (int i = 0; i < 1000 && saver.unsaved(0); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(saver.unsaved(0));
  saver.flush();
  const auto back = read_progress(data, "pic0");
  ASSERT_TRUE(back) << "written by a retry, with the saver still running";
  EXPECT_EQ(back->colours.tints, (std::vector<Rgba32>{kRed, kRed}));
}

TEST(ProgressSaver, ANewerSaveReplacesOneThatFailed) {
  testsupport::TempDir dir;
  const platform::DataFolder data(dir.path());
  Progress_Saver saver(dir.path(), std::chrono::hours(1));
  {
    testsupport::FileSizeLimit full(40);
    saver.save(job(0, kRed));
    saver.flush();
  }
  ASSERT_TRUE(saver.unsaved(0));
  saver.save(job(0, kBlue));
  saver.flush();
  EXPECT_FALSE(saver.unsaved(0));
  const auto back = read_progress(data, "pic0");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->colours.tints, (std::vector<Rgba32>{kBlue, kBlue}));
}

// All data is being erased: a save that could not be written, and one still waiting, are dropped
// and never written afterwards, also when the saver stops.
TEST(ProgressSaver, DiscardedSavesAreNeverWritten) {
  testsupport::TempDir dir;
  const platform::DataFolder data(dir.path());
  {
    Progress_Saver saver(dir.path(), std::chrono::milliseconds(20));
    {
      testsupport::FileSizeLimit full(40);  // whenever the second save is taken, it cannot land
      saver.save(job(0, kRed));
      saver.flush();
      ASSERT_TRUE(saver.unsaved(0));
      saver.save(job(1, kBlue));
      saver.discard();
    }
    EXPECT_FALSE(saver.unsaved(0));
    EXPECT_FALSE(saver.unsaved(1));
    EXPECT_FALSE(saver.take_failed()) << "nothing left to tell";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // past the retry time
  }
  EXPECT_FALSE(has_progress(data, "pic0")) << "the failed save came back";
  EXPECT_FALSE(has_progress(data, "pic1")) << "the waiting save came back";
}

}  // namespace
}  // namespace colouring
