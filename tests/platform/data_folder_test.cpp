/*
 * Checks that a data folder reads, writes, lists as existing and removes files by name below its
 * root, and refuses names that lead elsewhere. The tests act through the folder object, then often
 * look at the disk directly, so that a mistake shared by its read and write would still show.
 * Failures must return false or nothing and leave a log line, while a missing file or folder is an
 * ordinary case without one. Failed writes must also keep the earlier file and leave no temporary
 * file. The last tests cover how the default location follows from the environment and the
 * application name.
 */
#include "platform/store/data_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/file_size_limit.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Optional;

using testsupport::LogCapture;

using testsupport::FileSizeLimit;

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Goes round DataFolder on purpose. A file that cannot be opened reads as an empty string, so
// callers compare with non-empty text to notice a missing one.
std::string read_outside(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lists the direct entries only, hidden ones included, so a leftover temporary file shows up.
// Sorted because directory iteration has no fixed order.
std::vector<std::string> entries_of(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The data folder sits one level below the temp dir so that escaping names would land in a place
// the test can look at.
class DataFolderTest : public ::testing::Test {
 protected:
  fs::path root() const { return dir_ / "data"; }

  testsupport::TempDir dir_;
  // Only names the path; the tests that need the folder on disk before a write create it
  // themselves.
  DataFolder folder_{dir_ / "data"};
};

TEST_F(DataFolderTest, WrittenBytesReadBackWholeIncludingNestedNames) {
  Bytes binary;
  // The cast keeps the low 8 bits, for example 9 * 31 = 279 becomes 23. As 31 is odd, every byte
  // value turns up within 256 steps, NUL and line ends included.
  for (int i = 0; i < 70000; ++i) binary.push_back(std::uint8_t(i * 31));  // longer than one read
  ASSERT_TRUE(folder_.write("music_bk", binary));
  ASSERT_TRUE(folder_.write("photos/2024/img_photo_0", "png bytes"));
  // An empty file must read as a present value with no bytes, not as nullopt, which stands for a
  // missing file.
  ASSERT_TRUE(folder_.write("empty", Bytes{}));

  EXPECT_THAT(folder_.read("music_bk"), Optional(binary));
  EXPECT_THAT(folder_.read("photos/2024/img_photo_0"), Optional(bytes_of("png bytes")));
  EXPECT_THAT(folder_.read("empty"), Optional(IsEmpty()));
  EXPECT_EQ(read_outside(root() / "photos/2024/img_photo_0"), "png bytes");
}

TEST_F(DataFolderTest, WriteReplacesTheFileAndLeavesNoTemporaryFile) {
  // Long first, short second: overwriting in place without truncating would leave 4995 old letters
  // after "short".
  ASSERT_TRUE(folder_.write("lang_icon", std::string(5000, 'a')));
  ASSERT_TRUE(folder_.write("lang_icon", "short"));
  EXPECT_THAT(folder_.read("lang_icon"), Optional(bytes_of("short")));
  EXPECT_THAT(entries_of(root()), ElementsAre("lang_icon"));
}

TEST_F(DataFolderTest, FilesAreReadableByTheUserOnlyWhateverTheUmask) {
  const mode_t previous = umask(0);
  const bool written = folder_.write("screenshot7.png", "pixels");
  // Restored before the assertion, which may return early, because the umask is shared by the
  // whole process.
  umask(previous);
  ASSERT_TRUE(written);
  EXPECT_EQ(fs::status(root() / "screenshot7.png").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DataFolderTest, ReadingAMissingFileGivesNothingWithoutALogLine) {
  LogCapture log;
  EXPECT_EQ(folder_.read("music_bk"), std::nullopt);
  EXPECT_FALSE(folder_.exists("music_bk"));
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(DataFolderTest, ExistsIsTrueForFilesOnly) {
  ASSERT_TRUE(folder_.write("music_bk", "mp3"));
  ASSERT_TRUE(folder_.create_folder("photos"));
  EXPECT_TRUE(folder_.exists("music_bk"));
  // A leading "./" is harmless and names the same file.
  EXPECT_TRUE(folder_.exists("./music_bk"));
  EXPECT_FALSE(folder_.exists("photos"));
}

TEST_F(DataFolderTest, RemoveDeletesAndAMissingNameIsNoError) {
  ASSERT_TRUE(folder_.write("music_bk", "mp3"));
  LogCapture log;
  EXPECT_TRUE(folder_.remove("music_bk"));
  EXPECT_FALSE(folder_.exists("music_bk"));
  EXPECT_TRUE(folder_.remove("music_bk"));
  // Here the parent folders are missing as well, not just the last part.
  EXPECT_TRUE(folder_.remove("never/was/here"));
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(DataFolderTest, RemoveAllLeavesOnlyWhatIsKept) {
  const struct {
    const char* what;
    // An empty function, as in the first case, means that nothing is kept.
    std::function<bool(std::string_view)> keep;
    bool root_stays;
  } cases[] = {
      {"nothing kept", {}, false},
      {"pictures kept", [](std::string_view name) { return name.ends_with(".png"); }, true},
  };
  // The first case removes the root itself, so the second one also shows that a write makes it
  // again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"music_bk", "img_photo_0", "progress/abc/steps", "picture_cache/x.pixels", "cat.png"})
      ASSERT_TRUE(folder_.write(name, "bytes"));
    // A branch without files, which a removal that only followed files would miss.
    ASSERT_TRUE(folder_.create_folder("empty/inside"));
    EXPECT_TRUE(folder_.remove_all(c.keep));
    std::vector<std::string> left;
    // With an error code the iterator over a missing root is simply at its end instead of
    // throwing, so the list stays empty when the root is gone.
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(root(), error))
      left.push_back(fs::relative(entry.path(), root()).string());
    // The walk lists folders too, so an emptied folder left behind would fail here.
    // "picture_cache/x.pixels" does not end in ".png" and goes together with its folder.
    EXPECT_EQ(left, c.root_stays ? std::vector<std::string>{"cat.png"} : std::vector<std::string>{});
    EXPECT_EQ(fs::exists(root()), c.root_stays);
  }
  EXPECT_TRUE(DataFolder(dir_ / "never_made").remove_all()) << "a missing folder is no error";
}

TEST_F(DataFolderTest, CreateFolderMakesParentsAndAnExistingFolderIsNoError) {
  ASSERT_TRUE(folder_.write("photos/keep", "kept"));
  LogCapture log;
  // The trailing slash is accepted, and "a" is made on the way to "b".
  EXPECT_TRUE(folder_.create_folder("photos/a/b/"));
  EXPECT_TRUE(fs::is_directory(root() / "photos/a/b"));
  EXPECT_TRUE(folder_.create_folder("photos"));
  EXPECT_THAT(folder_.read("photos/keep"), Optional(bytes_of("kept")));
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(DataFolderTest, PathOfJoinsTheNameToTheRoot) {
  EXPECT_EQ(folder_.path_of("music_bk"), root() / "music_bk");
  // The "." part is dropped from the result, so equal places get equal paths.
  EXPECT_EQ(folder_.path_of("a/./b"), root() / "a/b");
}

// Runs the fixture once for each name that must be refused.
class DataFolderRefusedNameTest : public DataFolderTest,
                                  public ::testing::WithParamInterface<std::string> {};

// "ABSOLUTE" stands for the absolute path of a file the test owns, so that a broken check cannot
// harm the system.
TEST_P(DataFolderRefusedNameTest, EveryOperationRefusesWithALogLine) {
  // The temp dir's path is known only while the test runs, so the absolute name is built here and
  // not in the list of values.
  const std::string name = GetParam() == "ABSOLUTE" ? (dir_ / "outside").string() : GetParam();
  ASSERT_TRUE(folder_.write("inside", "kept"));
  std::ofstream(dir_ / "outside") << "secret outside";

  // Each operation is reduced to one bool, true meaning that the name was accepted, so the loop
  // can treat them alike.
  const std::vector<std::pair<const char*, std::function<bool()>>> operations = {
      {"write", [&] { return folder_.write(name, "overwritten"); }},
      {"read", [&] { return folder_.read(name).has_value(); }},
      {"exists", [&] { return folder_.exists(name); }},
      {"remove", [&] { return folder_.remove(name); }},
      {"create_folder", [&] { return folder_.create_folder(name); }},
      {"path_of", [&] { return folder_.path_of(name).has_value(); }},
  };
  for (const auto& [operation, run] : operations) {
    // A new capture per operation, so that the refusal logged by one cannot stand in for a silent
    // one.
    LogCapture log;
    EXPECT_FALSE(run()) << operation << " accepted \"" << name << "\"";
    EXPECT_THAT(log.lines(), Contains(HasSubstr("refused"))) << operation;
  }
  EXPECT_EQ(read_outside(dir_ / "outside"), "secret outside");
  EXPECT_EQ(read_outside(root() / "inside"), "kept");
  // Exact listings on both levels: nothing was created, renamed or removed, inside the root or
  // beside it.
  EXPECT_THAT(entries_of(dir_.path()), ElementsAre("data", "outside"));
  EXPECT_THAT(entries_of(root()), ElementsAre("inside"));
}

// Some names climb out only once resolved: "a/../../outside" comes down to "../outside", and
// "a/.." to the root itself, which is no entry in it. The explicit length 3 keeps the NUL in
// "a\0b"; otherwise the value would be plain "a".
INSTANTIATE_TEST_SUITE_P(Names, DataFolderRefusedNameTest,
                         ::testing::Values("", ".", "./", "..", "../outside", "a/../../outside",
                                           "a/..", "data/../..", std::string("a\0b", 3),
                                           "ABSOLUTE"));

TEST(DataFolderRefusal, AbsoluteSystemPathIsNotRead) {
  testsupport::TempDir dir;
  DataFolder folder(dir.path());
  LogCapture log;
  // The file normally exists on a Linux system, so getting nothing means refusal rather than
  // absence.
  EXPECT_EQ(folder.read("/etc/passwd"), std::nullopt);
  EXPECT_FALSE(folder.exists("/etc/passwd"));
  EXPECT_EQ(folder.path_of("/etc/passwd"), std::nullopt);
  EXPECT_THAT(log.lines(), Contains(HasSubstr("\"/etc/passwd\"")));
}

TEST(DataFolderRefusal, AFolderWithoutARootRefusesEveryName) {
  // The braces matter: with round brackets this line would declare a function.
  DataFolder folder{fs::path()};
  LogCapture log;
  EXPECT_FALSE(folder.write("music_bk", "mp3"));
  EXPECT_EQ(folder.path_of("music_bk"), std::nullopt);
  // Joining the name to an empty root would give a relative path, so a stray file would land in
  // the working directory.
  EXPECT_FALSE(fs::exists("music_bk"));
  EXPECT_THAT(log.lines(), Contains(HasSubstr("unknown")));
}

// One way to make a write fail: prepare sets up the obstacle below the root, target is the name
// then written, and untouched_file must keep its content.
struct FailedWriteCase {
  const char* name;
  const char* target;
  void (*prepare)(const fs::path& root);
  const char* untouched_file;  // relative to the root, holding "earlier"
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const FailedWriteCase& c, std::ostream* out) { *out << c.name; }

class DataFolderFailedWriteTest : public DataFolderTest,
                                  public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(DataFolderFailedWriteTest, ReportsFalseAndLeavesTheEarlierFile) {
  const FailedWriteCase& c = GetParam();
  // Nothing has been written yet, so the root has to be made before prepare can put files in it.
  fs::create_directories(root());
  c.prepare(root());
  LogCapture log;
  EXPECT_FALSE(folder_.write(c.target, "new content"));
  EXPECT_THAT(log.lines(), Contains(HasSubstr(c.target)));
  EXPECT_EQ(read_outside(root() / c.untouched_file), "earlier");
  for (const auto& entry : fs::recursive_directory_iterator(root())) {
    // Takes a leading dot as the mark of a temporary file and looks in subfolders too, since it
    // may have been made beside the target.
    EXPECT_NE(entry.path().filename().string().front(), '.') << "temporary file left behind";
  }
}

// In the first case a folder stands where the file should go, and its content must survive. In the
// second a plain file stands where a parent folder is needed, so "music_bk/track" has no place to
// be made.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderFailedWriteTest,
    ::testing::Values(FailedWriteCase{"TargetIsAFolder", "photos",
                                      [](const fs::path& root) {
                                        fs::create_directory(root / "photos");
                                        std::ofstream(root / "photos/img_photo_0") << "earlier";
                                      },
                                      "photos/img_photo_0"},
                      FailedWriteCase{"ParentIsAFile", "music_bk/track",
                                      [](const fs::path& root) {
                                        std::ofstream(root / "music_bk") << "earlier";
                                      },
                                      "music_bk"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataFolderTest, WriteFailingPartWayKeepsTheEarlierFile) {
  ASSERT_TRUE(folder_.write("music_bk", "earlier"));
  LogCapture log;
  {
    // The 100000 bytes go past the 4096 limit, so the write breaks off after it has begun, unlike
    // the cases above, which fail on what is in the way. The block ends the limit's lifetime
    // before the checks.
    FileSizeLimit disk_full(4096);
    EXPECT_FALSE(folder_.write("music_bk", std::string(100000, 'n')));
  }
  EXPECT_THAT(folder_.read("music_bk"), Optional(bytes_of("earlier")));
  // The half-written content must be gone as well, not only kept out of the real file.
  EXPECT_THAT(entries_of(root()), ElementsAre("music_bk"));
  EXPECT_THAT(log.lines(), Contains(HasSubstr("music_bk")));
}

using testsupport::ScopedEnv;

struct DefaultFolderCase {
  const char* name;
  // nullopt leaves the variable unset, which is a different case from setting it to an empty
  // string.
  std::optional<std::string> xdg_data_home;
  const char* expected;
};
void PrintTo(const DefaultFolderCase& c, std::ostream* out) { *out << c.name; }

class DataFolderDefaultTest : public ::testing::TestWithParam<DefaultFolderCase> {};

TEST_P(DataFolderDefaultTest, FollowsXdgDataHomeElseTheHomeFolder) {
  const DefaultFolderCase& c = GetParam();
  // A fixed home makes the fallback path predictable on any machine.
  ScopedEnv home("HOME", "/home/player");
  ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home);
  EXPECT_EQ(DataFolder::default_for_app("tolvek_colouring"), fs::path(c.expected));
}

// Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all lead to .local/share
// below the home folder, so "rel/xdg" leaves no trace in the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderDefaultTest,
    ::testing::Values(
        DefaultFolderCase{"XdgSet", "/data/xdg", "/data/xdg/tolvek_colouring"},
        DefaultFolderCase{"XdgUnset", std::nullopt, "/home/player/.local/share/tolvek_colouring"},
        DefaultFolderCase{"XdgEmpty", "", "/home/player/.local/share/tolvek_colouring"},
        DefaultFolderCase{"XdgRelative", "rel/xdg", "/home/player/.local/share/tolvek_colouring"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolderDefault, AppNameThatIsNotAPlainFolderNameGivesNothing) {
  // Each of these would name the data home itself, its parent, a nested folder or a place
  // elsewhere. The empty path returned is the same root with which a DataFolder refuses every
  // name.
  for (const std::string app : {"", ".", "..", "a/b", "/abs"}) {
    LogCapture log;
    EXPECT_EQ(DataFolder::default_for_app(app), fs::path()) << app;
    EXPECT_THAT(log.lines(), Contains(HasSubstr("not a usable folder name"))) << app;
  }
}

}  // namespace
}  // namespace platform
