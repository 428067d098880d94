// A picture's saved progress as one unit on real files: it reads back whole or not at all, a
// damaged generation gives way to the one before it, a write that fails leaves the saved unit as
// it was, and the saver keeps a save it could not write, hands it out and writes it later.
#include "game/progress_unit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "game/progress_saver.h"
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
  return f;
}

void expect_same(const Progress_Files& a, const Progress_Files& b) {
  EXPECT_EQ(a.colours.tints, b.colours.tints);
  EXPECT_EQ(a.colours.presses, b.colours.presses);
  EXPECT_EQ(a.colours.done, b.colours.done);
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_EQ(a.canvas, b.canvas);
  EXPECT_EQ(a.thumbnail, b.thumbnail);
}

fs::path generation_of(const fs::path& folder) {
  std::ifstream in(folder / "current");
  std::string name;
  in >> name;
  return folder / name;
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
                        {"canvas changed", "canvas.png", false}, {"canvas missing", "canvas.png", true},
                        {"thumbnail changed", "thumbnail.png", false}, {"thumbnail missing", "thumbnail.png", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const platform::DataFolder data(dir.path());
    const Progress_Files older = unit(kRed, 1, 10), newer = unit(kBlue, 3, 20);
    ASSERT_TRUE(write_progress(data, "abc", older));
    ASSERT_TRUE(write_progress(data, "abc", newer));
    const fs::path file = generation_of(dir.path() / "progress" / "abc") / c.file;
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
    for (const auto& entry : fs::directory_iterator(dir.path() / "progress" / "abc")) {
      if (entry.is_directory()) fs::remove(entry.path() / c.file);
    }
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

Progress_Saver::Job job(std::size_t picture, Rgba32 tint) {
  Progress_Saver::Job j;
  j.picture = picture;
  j.key = "pic" + std::to_string(picture);
  j.colours = {{tint, tint}, 2, true};
  j.canvas = std::make_shared<platform::Image>(64, 64);  // its PNG is larger than the limit below
  j.coloured.size = 64;
  j.coloured.canvas = j.canvas;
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
