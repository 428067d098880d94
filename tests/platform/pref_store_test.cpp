/*
 * Exercises a key-value store kept in an SQLite file: integers and strings, nested batches, failed
 * writes, a writer killed mid-batch, and files that cannot be read. The tests share a fixture that
 * supplies one path in a temporary folder, and many open a second store on that path to see what
 * really reached the file. Scopes carry meaning: a store or batch often sits in an inner block so
 * that it closes or commits before the checks that follow. Failures are provoked from outside, by
 * a file size limit, a removed folder or overwritten bytes, and a log capture set up beforehand
 * collects the messages.
 */
#include "platform/store/pref_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/file_size_limit.h"
#include "tests/support/log_capture.h"
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;

using testsupport::LogCapture;

using testsupport::FileSizeLimit;

// gtest builds a new fixture object for every test, so the tests share no file. Nothing sits at
// the path until a test puts it there, which lets some of them plant a damaged file before the
// first store opens.
class PrefStoreTest : public ::testing::Test {
 protected:
  // The corruption test spells this file name out again in its regular expression, so the two must
  // change together.
  std::filesystem::path file() const { return dir_ / "prefs.sqlite"; }

  // Stores are locals of the test bodies, so they close before the fixture removes this folder.
  testsupport::TempDir dir_;
};

// Keys and texts that break naive SQL building or text handling.
const std::vector<std::string> kAwkwardTexts = {
    "",
    "'",
    "\"quoted\"",
    "'); DROP TABLE prefs; --",
    "?1 :key @key $key %s",
    "lang_data_ключ",
    "🎨 colour",
    "line\nbreak\ttab",
    std::string(300000, 'x'),  // a Base64 picture is this long
};

TEST_F(PrefStoreTest, ValuesSurviveReopening) {
  // The extremes show that all 64 bits are kept: a detour through a 32-bit integer or a double
  // would change the largest value.
  const std::vector<std::int64_t> numbers = {0, -1, 42, std::numeric_limits<std::int64_t>::min(),
                                             std::numeric_limits<std::int64_t>::max()};
  {
    PrefStore store(file());
    ASSERT_TRUE(store.is_open());
    for (const std::string& text : kAwkwardTexts) {
      // Each text serves as a key and inside its value. The prefix keeps the value for the empty
      // key from being empty, so it cannot pass for the default of a missing key.
      ASSERT_TRUE(store.set_string(text, "value of " + text));
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      ASSERT_TRUE(store.set_int("number_" + std::to_string(i), numbers[i]));
    }
  }
  PrefStore store(file());
  for (const std::string& text : kAwkwardTexts) {
    EXPECT_EQ(store.get_string(text), "value of " + text) << "key of size " << text.size();
  }
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // The default 7 is not among the numbers, so a lost key cannot pass. The plain default of 0
    // would hide the loss of the first one.
    EXPECT_EQ(store.get_int("number_" + std::to_string(i), 7), numbers[i]);
  }
}

TEST_F(PrefStoreTest, LatestSetWins) {
  PrefStore store(file());
  store.set_string("lang", "en");
  // An empty string is a stored value, not a removal: the key still exists afterwards and the
  // fallback is not used.
  store.set_string("lang", "");
  EXPECT_TRUE(store.has_key("lang"));
  EXPECT_EQ(store.get_string("lang", "fallback"), "");
}

TEST_F(PrefStoreTest, ReadingTheOtherKindGivesTheDefault) {
  PrefStore store(file());
  store.set_int("level", 12);
  // The text is made of digits on purpose: reading it as an integer must give the default, not 34.
  store.set_string("lang", "34");
  EXPECT_EQ(store.get_string("level", "none"), "none");
  EXPECT_EQ(store.get_string("level"), "");
  EXPECT_EQ(store.get_int("lang", -5), -5);
  EXPECT_EQ(store.get_int("lang"), 0);

  // A key changes kind with the set that writes it.
  store.set_string("level", "high");
  // The 12 written earlier must be gone. If the two kinds were kept side by side, this would
  // return 12 instead of -1.
  EXPECT_EQ(store.get_int("level", -1), -1);
  EXPECT_EQ(store.get_string("level"), "high");
}

TEST_F(PrefStoreTest, MissingKeyGivesTheDefault) {
  PrefStore store(file());
  EXPECT_FALSE(store.has_key("level"));
  EXPECT_EQ(store.get_int("level", 3), 3);
  EXPECT_EQ(store.get_string("level", "three"), "three");
}

TEST_F(PrefStoreTest, DeleteKeyRemovesOnlyThatKey) {
  {
    PrefStore store(file());
    store.set_int("is_sound", 1);
    store.set_string("lang", "fr");
    EXPECT_TRUE(store.delete_key("is_sound"));
    // Deleting a key that does not exist counts as success; false is for a delete that could not
    // be carried out.
    EXPECT_TRUE(store.delete_key("never_written"));
  }
  PrefStore store(file());
  EXPECT_FALSE(store.has_key("is_sound"));
  EXPECT_EQ(store.get_int("is_sound", -1), -1);
  EXPECT_EQ(store.get_string("lang"), "fr");
}

TEST_F(PrefStoreTest, DeleteAllEmptiesTheStore) {
  {
    PrefStore store(file());
    store.set_int("level", 4);
    // The empty string is an ordinary key, so emptying the store has to remove it too.
    store.set_string("", "empty key");
    EXPECT_TRUE(store.delete_all());
  }
  PrefStore store(file());
  EXPECT_FALSE(store.has_key("level"));
  EXPECT_FALSE(store.has_key(""));
  EXPECT_TRUE(store.set_int("level", 1));
  EXPECT_EQ(store.get_int("level"), 1);
}

// A second connection sees what another process would: nothing of a batch before it ends.
TEST_F(PrefStoreTest, BatchCommitsAsOneWhenTheOutermostScopeEnds) {
  PrefStore store(file());
  PrefStore other(file());
  ASSERT_TRUE(other.is_open());
  {
    PrefStore::Batch batch(store);
    for (int i = 0; i < 1000; ++i) {
      ASSERT_TRUE(store.set_int("key_" + std::to_string(i), i));
    }
    {
      PrefStore::Batch nested(store);
      store.set_string("nested", "joined");
      // Deletes a key that the outer scope wrote, so the nested scope has to work in the same
      // transaction as the outer one.
      store.delete_key("key_0");
    }
    EXPECT_FALSE(other.has_key("nested")) << "a nested scope committed on its own";
    EXPECT_FALSE(other.has_key("key_999"));
    EXPECT_EQ(store.get_int("key_999"), 999) << "the batch's own reads see its writes";
  }
  // No commit() was called: leaving the outer block is what made the batch visible to the second
  // connection.
  EXPECT_EQ(other.get_string("nested"), "joined");
  EXPECT_FALSE(other.has_key("key_0"));
  // Starts at 1 because the nested scope deleted key_0. The default -1 is never a stored value, so
  // a missing key shows up.
  for (int i = 1; i < 1000; ++i) EXPECT_EQ(other.get_int("key_" + std::to_string(i), -1), i);
}

// A child process stops inside an open batch and is killed there, so no destructor can commit or
// roll back. The parent then opens the same file and must find the key written before the batch
// and nothing of the batch itself.
TEST_F(PrefStoreTest, WriterKilledInTheMiddleOfABatchLeavesOnlyCommittedKeys) {
  constexpr int kSetsBeforeKill = 500;
  // The 500 sets before the kill hand over 500 * 8192 = 4,096,000 bytes.
  constexpr std::size_t kValueSize =
      8192;  // more than SQLite's page cache holds: frames reach the WAL
  // The child sends one byte once it is in the middle of its batch; the parent blocks on the read
  // until then.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  // The child opens its own store, since an SQLite connection must not be carried across a fork.
  // It leaves through _exit or the kill, so it never returns into gtest and reports no results of
  // its own.
  if (writer == 0) {
    close(ready[0]);
    PrefStore store(file());
    bool ok = store.set_string("committed", "before the batch");
    PrefStore::Batch batch(store);
    for (int i = 0; i < 1000 && ok; ++i) {
      if (i == kSetsBeforeKill) {
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        // pause() returns after a handled signal, hence the loop. The batch stays open until
        // SIGKILL arrives.
        for (;;) pause();
      }
      ok = store.set_string("batch_" + std::to_string(i), std::string(kValueSize, 'b'));
    }
    // Reached when a set fails before the signal. The exit closes the pipe without a byte, so the
    // parent's read returns 0 instead of 1.
    _exit(1);
  }
  // The parent must give up its copy of the write end: while it is open, the read would never see
  // the end of the pipe, and a child that died early would hang the test.
  close(ready[1]);
  char byte = 0;
  const ssize_t signalled = read(ready[0], &byte, 1);
  close(ready[0]);
  kill(writer, SIGKILL);
  int status = 0;
  // Waiting comes before the check of the read, so the child is reaped even when that check ends
  // the test.
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  ASSERT_EQ(signalled, 1) << "the writer failed before the middle of its batch";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  std::error_code error;
  ASSERT_GT(std::filesystem::file_size(file().string() + "-wal", error), kValueSize * 100)
      << "the uncommitted batch never reached the file, so recovery was not exercised";

  // Opening replays the write-ahead log. SQLite ignores frames that no commit record follows, so
  // the batch disappears here.
  PrefStore store(file());
  ASSERT_TRUE(store.is_open());
  EXPECT_EQ(store.get_string("committed"), "before the batch");
  int uncommitted_found = 0;
  // Adds up the booleans to give one count in place of a thousand failures. Keys from batch_500 on
  // were never written.
  for (int i = 0; i < 1000; ++i) uncommitted_found += store.has_key("batch_" + std::to_string(i));
  EXPECT_EQ(uncommitted_found, 0);
  EXPECT_TRUE(store.set_int("after", 1));
  EXPECT_EQ(store.get_int("after"), 1);
}

// The parameter says whether the failing write runs inside a batch (true) or on its own (false).
class PrefStoreFailedWriteTest : public PrefStoreTest,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(PrefStoreFailedWriteTest, KeepsTheEarlierValueAndReportsFalse) {
  const bool in_batch = GetParam();
  PrefStore store(file());
  ASSERT_TRUE(store.set_string("tolvek_user_avatar", "earlier"));
  LogCapture log;
  {
    // The value written below is 2 << 20 = 2,097,152 bytes, far above this limit of 65,536. The
    // limit is declared before the batch, so the batch ends while it still applies.
    FileSizeLimit disk_full(64 * 1024);
    // The optional lets the batch begin on a condition and still last to the end of the block; a
    // local inside the if would end at once.
    std::optional<PrefStore::Batch> batch;
    if (in_batch) batch.emplace(store);
    EXPECT_FALSE(store.set_string("tolvek_user_avatar", std::string(2 << 20, 'x')));
    EXPECT_EQ(store.get_string("tolvek_user_avatar"), "earlier");
  }
  EXPECT_THAT(log.lines(), Contains(HasSubstr("\"tolvek_user_avatar\"")));
  EXPECT_EQ(store.get_string("tolvek_user_avatar"), "earlier");
  EXPECT_TRUE(store.take_write_failed()) << "whoever tells the user learns of it";
  EXPECT_FALSE(store.take_write_failed()) << "once";
  EXPECT_TRUE(store.set_string("tolvek_user_avatar", "later")) << "the store stays usable";
  EXPECT_FALSE(store.take_write_failed());

  PrefStore reopened(file());
  EXPECT_EQ(reopened.get_string("tolvek_user_avatar"), "later");
}

INSTANTIATE_TEST_SUITE_P(AutocommitAndBatch, PrefStoreFailedWriteTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InBatch" : "Autocommit"; });

// A language pack is written in one batch: a write that fails part way leaves none of the batch.
TEST_F(PrefStoreTest, BatchWithAFailedWriteKeepsNoneOfItsWrites) {
  PrefStore store(file());
  ASSERT_TRUE(store.set_string("done", "Done"));
  LogCapture log;
  {
    FileSizeLimit disk_full(64 * 1024);
    PrefStore::Batch batch(store);
    // Fits under the limit and succeeds at first, over a value already committed. The later
    // failure has to bring "Done" back, not just drop new keys.
    EXPECT_TRUE(store.set_string("done", "Fertig"));
    EXPECT_TRUE(store.set_string("cancel", "Abbrechen"));
    EXPECT_FALSE(store.set_string("huge", std::string(2 << 20, 'x')));
    EXPECT_FALSE(batch.ok());
    EXPECT_FALSE(store.set_string("after", "refused")) << "a failed batch takes no more writes";
    // An explicit commit cannot rescue a failed batch, and the end of the scope that follows must
    // not write anything either.
    EXPECT_FALSE(batch.commit());
  }
  EXPECT_EQ(store.get_string("done"), "Done");
  EXPECT_FALSE(store.has_key("cancel"));
  EXPECT_FALSE(store.has_key("after"));
  PrefStore::Batch next(store);
  EXPECT_TRUE(next.ok()) << "the next batch starts afresh";
  EXPECT_TRUE(store.set_string("cancel", "Abbrechen"));
}

TEST_F(PrefStoreTest, WritesFailOnceTheFolderWasRemovedAndTheEarlierValueStays) {
  PrefStore store(file());
  ASSERT_TRUE(store.set_int("level", 5));
  // On POSIX systems an open file stays readable after its folder is removed, but what is written
  // to it is lost once it is closed. Hence writes must report failure while the read below still
  // gives 5.
  std::filesystem::remove_all(dir_.path());
  LogCapture log;
  EXPECT_FALSE(store.set_int("level", 6));
  EXPECT_FALSE(store.delete_key("level"));
  {
    PrefStore::Batch batch(store);
    EXPECT_FALSE(store.set_int("level", 7));
  }
  EXPECT_EQ(store.get_int("level"), 5);
  EXPECT_THAT(log.lines(), Contains(HasSubstr("removed")));
}

// A store that cannot be opened for another reason than its file is left as it is.
TEST_F(PrefStoreTest, StoreInAMissingFolderIsLoggedAndEveryCallFailsSafely) {
  std::filesystem::remove_all(dir_.path());
  LogCapture log;
  PrefStore store(file());
  EXPECT_FALSE(store.is_open());
  EXPECT_FALSE(store.take_moved_aside());
  // An assertion, not an expectation, because front() on an empty list is undefined.
  ASSERT_FALSE(log.lines().empty());
  EXPECT_THAT(log.lines().front(), HasSubstr(file().string()));
  EXPECT_FALSE(store.set_int("level", 1));
  EXPECT_FALSE(store.set_string("lang", "en"));
  EXPECT_EQ(store.get_int("level", 9), 9);
  EXPECT_EQ(store.get_string("lang", "de"), "de");
  EXPECT_FALSE(store.has_key("level"));
  EXPECT_FALSE(store.delete_key("level"));
  EXPECT_FALSE(store.delete_all());
  // Beginning and ending a batch on a store that is not open is the check: neither may crash.
  PrefStore::Batch batch(store);
}

// The folder comes back (a disk mounted late, space freed): the next write due opens the store, and
// what is written from then on is kept; nothing before is invented.
TEST_F(PrefStoreTest, AStoreThatCouldNotOpenIsOpenedAgainAtAWriteOnceItsTimeHasCome) {
  std::filesystem::remove_all(dir_.path());
  // The second argument is the wait before another attempt to open. With zero, every write is due
  // to try again.
  PrefStore store(file(), std::chrono::milliseconds(0));
  ASSERT_FALSE(store.is_open());
  EXPECT_FALSE(store.set_int("level", 1)) << "the folder is still missing";
  EXPECT_TRUE(store.take_write_failed());
  std::filesystem::create_directories(dir_.path());
  EXPECT_TRUE(store.set_int("level", 2));
  EXPECT_TRUE(store.is_open());
  {
    PrefStore::Batch batch(store);
    EXPECT_TRUE(store.set_string("lang", "vi"));
  }
  EXPECT_EQ(PrefStore(file()).get_int("level"), 2);
  EXPECT_EQ(PrefStore(file()).get_string("lang"), "vi");

  std::filesystem::remove_all(dir_.path());
  PrefStore later(file());  // the default waits before trying again
  std::filesystem::create_directories(dir_.path());
  // The folder is back by now, so this refusal comes from the wait alone.
  EXPECT_FALSE(later.set_int("level", 3));
}

// Gives an empty string when the file cannot be opened, so a missing file fails a comparison with
// expected contents instead of throwing.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier contents. The temporary stream closes at the end of the statement, so the bytes
// are in the file before the caller goes on.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The same size and seed give the same bytes, so a test can compute the expected contents again
// instead of keeping them.
std::string random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = char(random());
  return bytes;
}

// The name becomes part of the test's name, so it must be unique and free of spaces. The function
// receives the path before the test opens its store there.
struct CorruptionCase {
  const char* name;
  void (*corrupt)(const std::filesystem::path& file);
};
void PrintTo(const CorruptionCase& c, std::ostream* out) { *out << c.name; }

// A store of about 30 pages of 4096 bytes.
void write_store(const std::filesystem::path& file) {
  // The store closes on return, which folds the journal into the main file; the callers then
  // damage that file directly. 200 values of 500 bytes make 100,000 bytes before overhead.
  PrefStore store(file);
  for (int i = 0; i < 200; ++i) {
    store.set_string("key_" + std::to_string(i), std::string(500, 'v'));
  }
}

const CorruptionCase kCorruptions[] = {
    {"RandomBytes",
     [](const std::filesystem::path& file) { write_file(file, random_bytes(8192, 7)); }},
    {"Truncated",
     [](const std::filesystem::path& file) {
       write_store(file);
       // The start of the file survives, but the later half of its pages is missing.
       std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
     }},
    // The header and the schema read well; only keys on the damaged page would fail.
    {"DamagedPage",
     [](const std::filesystem::path& file) {
       write_store(file);
       // Opening for input as well keeps the rest of the file; output alone would truncate it.
       std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
       // Offset 36,864 lies past the first nine pages, so the header is untouched.
       out.seekp(9 * 4096);
       out << random_bytes(4096, 9);
     }},
    {"PathIsAFolder",
     [](const std::filesystem::path& file) {
       std::filesystem::create_directory(file);
       write_file(file / "inside", "kept");
     }},
};

class PrefStoreCorruptionTest : public PrefStoreTest,
                                public ::testing::WithParamInterface<CorruptionCase> {
 protected:
  // What the unreadable file held, to find it again where it was moved.
  std::string contents_of(const std::filesystem::path& path) {
    // The prefix keeps a folder from comparing equal to a plain file with the same bytes.
    return std::filesystem::is_directory(path) ? "folder holding " + read_file(path / "inside")
                                               : read_file(path);
  }
};

TEST_P(PrefStoreCorruptionTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
  GetParam().corrupt(file());
  // Read before the store opens, because opening moves the file away.
  const std::string unreadable = contents_of(file());

  LogCapture log;
  std::optional<std::filesystem::path> aside;
  {
    PrefStore store(file());
    ASSERT_TRUE(store.is_open());
    aside = store.take_moved_aside();
    ASSERT_TRUE(aside.has_value());
    EXPECT_FALSE(store.take_moved_aside()) << "the move is handed out once";
    EXPECT_TRUE(store.set_int("level", 3));
  }
  EXPECT_EQ(aside->parent_path(), file().parent_path());
  EXPECT_THAT(aside->filename().string(),
              ::testing::MatchesRegex("prefs\\.sqlite\\.corrupt-[0-9]{8}-[0-9]{6}"));
  EXPECT_EQ(contents_of(*aside), unreadable);
  // The new path begins with the old one, so the trailing space is needed: without it the new path
  // alone would satisfy both parts.
  EXPECT_THAT(log.lines(),
              Contains(AllOf(HasSubstr(file().string() + " "), HasSubstr(aside->string()))));

  PrefStore reopened(file());
  EXPECT_EQ(reopened.get_int("level"), 3) << "the fresh store keeps what is saved in it";
  EXPECT_FALSE(reopened.take_moved_aside());
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefStoreCorruptionTest, ::testing::ValuesIn(kCorruptions),
                         [](const auto& info) { return std::string(info.param.name); });

// SQLite folds what it can of a journal into the file it closes, and leaves alone the journals of
// a path it cannot open at all; those would be replayed into the fresh store.
TEST_F(PrefStoreTest, JournalsLeftBesideTheUnreadablePathMoveWithIt) {
  std::filesystem::create_directory(file());
  const char* companions[] = {"-wal", "-shm", "-journal"};
  for (const char* companion : companions) {
    // Each companion gets its own text, such as "old-wal", so files that swapped names would be
    // noticed.
    write_file(file().string() + companion, std::string("old") + companion);
  }
  LogCapture quiet;
  PrefStore store(file());
  ASSERT_TRUE(store.is_open());
  const auto aside = store.take_moved_aside();
  ASSERT_TRUE(aside.has_value());
  EXPECT_TRUE(std::filesystem::is_directory(*aside));
  for (const char* companion : companions) {
    // The suffix follows the new name, so each journal still belongs to the path it was moved
    // with.
    EXPECT_EQ(read_file(aside->string() + companion), std::string("old") + companion);
  }
  EXPECT_TRUE(store.set_string("lang", "fr"));
  EXPECT_EQ(store.get_string("lang"), "fr");
}

TEST_F(PrefStoreTest, ALaterRecoveryKeepsTheFileMovedAsideBefore) {
  LogCapture quiet;
  std::vector<std::filesystem::path> moved;
  for (unsigned round = 0; round < 2; ++round) {
    // Clears the fresh store left by the round before. In the first round there is no file, and
    // remove() then just returns false.
    std::filesystem::remove(file());
    write_file(file(), random_bytes(4096, round));
    PrefStore store(file());
    ASSERT_TRUE(store.is_open());
    const auto aside = store.take_moved_aside();
    ASSERT_TRUE(aside.has_value());
    moved.push_back(*aside);
  }
  // Both rounds move a file away from the same path in quick succession; equal names would let the
  // second replace the first.
  EXPECT_NE(moved[0], moved[1]);
  EXPECT_EQ(read_file(moved[0]), random_bytes(4096, 0));
  EXPECT_EQ(read_file(moved[1]), random_bytes(4096, 1));
}

}  // namespace
}  // namespace platform
