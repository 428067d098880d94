// The desktop's user folders read from user-dirs.dirs, and files written under a name not yet taken.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/store/file_write.h"
#include "platform/store/user_dirs.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// One text for user-dirs.dirs and the folder that must be read from it. The name becomes part of
// the test's name, so it may hold only letters, digits and underscores.
struct DirCase {
  const char* name;
  const char* text;
  const char* expected;  // null: none
};

class UserDirs : public ::testing::TestWithParam<DirCase> {};

// Parses the text directly, with no file involved. The home folder is passed in, so the result
// does not depend on the machine's own environment.
TEST_P(UserDirs, ReadsTheFilesOwnFormOnly) {
  const DirCase& c = GetParam();
  const auto found = parse_user_dir(c.text, "XDG_PICTURES_DIR", "/home/ann");
  if (c.expected) {
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, fs::path(c.expected));
  } else {
    // The streamed part is evaluated only when the check fails, which is when a folder was found,
    // so reading the value here never touches an empty optional.
    EXPECT_FALSE(found) << *found;
  }
}

// The accepted form is a quoted value that is absolute or starts with $HOME followed by a slash.
// Spaces before the key and a carriage return at the line's end are allowed, and a later line
// replaces an earlier one. Any other shell syntax gives none, not a half-expanded path: $HOMEDIR/x
// must not be read as $HOME followed by DIR/x.
INSTANTIATE_TEST_SUITE_P(
    Lines, UserDirs,
    ::testing::Values(
        DirCase{"Home", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures"},
        DirCase{"Absolute", "XDG_PICTURES_DIR=\"/data/photos\"", "/data/photos"},
        DirCase{"OtherKeysIgnored", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_PICTURES_DIRS=\"/x\"\n", nullptr},
        DirCase{"LastLineDecides", "XDG_PICTURES_DIR=\"$HOME/Old\"\n  XDG_PICTURES_DIR=\"$HOME/New\"\r\n", "/home/ann/New"},
        DirCase{"EscapesUndone", "XDG_PICTURES_DIR=\"$HOME/My \\\"Best\\\" \\$Pics\"", "/home/ann/My \"Best\" $Pics"},
        DirCase{"HomeItselfMeansNone", "XDG_PICTURES_DIR=\"$HOME/\"", nullptr},
        DirCase{"CommandNotRun", "XDG_PICTURES_DIR=\"$(rm -rf $HOME)\"", nullptr},
        DirCase{"BackticksNotRun", "XDG_PICTURES_DIR=\"`id`\"", nullptr},
        DirCase{"OtherVariable", "XDG_PICTURES_DIR=\"$HOME/$USER\"", nullptr},
        DirCase{"LongerVariableName", "XDG_PICTURES_DIR=\"$HOMEDIR/x\"", nullptr},
        DirCase{"Relative", "XDG_PICTURES_DIR=\"Pictures\"", nullptr},
        DirCase{"Unquoted", "XDG_PICTURES_DIR=$HOME/Pictures", nullptr},
        DirCase{"Unclosed", "XDG_PICTURES_DIR=\"$HOME/Pictures", nullptr},
        DirCase{"TrailingCommand", "XDG_PICTURES_DIR=\"$HOME/Pictures\"; rm x", nullptr},
        DirCase{"Empty", "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserDirs, ReadFromTheConfigFolder) {
  testsupport::TempDir dir;
  // A missing file is an ordinary state and gives none, just as a missing key does.
  EXPECT_FALSE(user_dir(dir.path(), "XDG_PICTURES_DIR", "/home/ann"));  // no file
  testsupport::write_text(dir / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(user_dir(dir.path(), "XDG_PICTURES_DIR", "/home/ann"), fs::path("/home/ann/Bilder"));
}

// Binary mode keeps the bytes as they were written. A file that cannot be opened reads as an empty
// string, so compare with text that is not empty.
std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A view of the text, not a copy; the literals passed in the tests live for the whole run.
std::span<const std::uint8_t> bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(WriteNewFile, NeverReplacesAFileAndNumbersTheNext) {
  testsupport::TempDir dir;
  // Takes the first numbered name in advance, so the numbering has to step over a file it did not
  // write.
  testsupport::write_text(dir / "owl-2.png", "someone else's");
  const auto first = write_new_file(dir.path(), "owl", ".png", bytes("one"));
  const auto second = write_new_file(dir.path(), "owl", ".png", bytes("two"));
  const auto third = write_new_file(dir.path(), "owl", ".png", bytes("three"));
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(*first, dir / "owl.png");
  // owl.png is taken by the first write and owl-2.png was there before, so the second write gets 3
  // and the third gets 4.
  EXPECT_EQ(*second, dir / "owl-3.png");
  EXPECT_EQ(*third, dir / "owl-4.png");
  EXPECT_EQ(read_text(*first), "one");
  EXPECT_EQ(read_text(dir / "owl-2.png"), "someone else's");
  EXPECT_EQ(read_text(*third), "three");
  // Nothing is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 4);
}

TEST(WriteNewFile, AFolderThatCannotTakeItGivesNothing) {
  testsupport::TempDir dir;
  testsupport::write_text(dir / "file", "x");
  // Here the folder's path names a plain file. In the next line it does not exist, and it is not
  // created on the way.
  EXPECT_FALSE(write_new_file(dir / "file", "owl", ".png", bytes("one")));
  EXPECT_FALSE(write_new_file(dir / "missing", "owl", ".png", bytes("one")));
}

}  // namespace
}  // namespace platform
