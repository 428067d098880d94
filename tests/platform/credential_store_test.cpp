/*
 * Checks that named secrets can be stored, replaced, read and deleted, both in a file and in the
 * session's Secret Service. The fixture gives a test its own temporary folder with a file store on
 * it, and several tests read back through a second store on the same folder, so the answer has to
 * come from disk. Other tests plant a file or folder at the store's path first, to see how it
 * copes with what it finds. Log capture shows which failures are reported and that the secret
 * itself stays out of the lines.
 */
#include "platform/store/credential_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Optional;

using testsupport::LogCapture;

class FileCredentialStoreTest : public ::testing::Test {
 protected:
  fs::path file() const { return dir_ / std::string(FileCredentialStore::kFileName); }

  // Declared before the store because members are initialised in this order and the store takes
  // its path; on the way out the store goes first.
  testsupport::TempDir dir_;
  FileCredentialStore store_{dir_.path()};
};

TEST_F(FileCredentialStoreTest, SecretsSurviveANewStoreOnTheSameFolder) {
  // A double quote, a backslash and non-ASCII letters, so the later sets meet a file that already
  // holds awkward text.
  ASSERT_TRUE(store_.set_secret("password_user_login", "p4ss\"word' \\ ключ"));
  ASSERT_TRUE(store_.set_secret("other", ""));
  ASSERT_TRUE(store_.set_secret("password_user_login", "changed"));

  FileCredentialStore reopened(dir_.path());
  EXPECT_THAT(reopened.get_secret("password_user_login"), Optional(std::string("changed")));
  // An empty secret is still a stored one: it reads as an empty string, while a name never set
  // gives nullopt.
  EXPECT_THAT(reopened.get_secret("other"), Optional(std::string()));
  EXPECT_EQ(reopened.get_secret("never_set"), std::nullopt);
}

TEST_F(FileCredentialStoreTest, DeleteRemovesOneEntryAndAMissingEntryIsNoError) {
  ASSERT_TRUE(store_.set_secret("password_user_login", "secret"));
  ASSERT_TRUE(store_.set_secret("other", "kept"));
  EXPECT_TRUE(store_.delete_secret("password_user_login"));
  EXPECT_TRUE(store_.delete_secret("password_user_login"));
  EXPECT_TRUE(FileCredentialStore(dir_ / "empty").delete_secret("anything"));

  FileCredentialStore reopened(dir_.path());
  EXPECT_EQ(reopened.get_secret("password_user_login"), std::nullopt);
  EXPECT_THAT(reopened.get_secret("other"), Optional(std::string("kept")));
}

TEST_F(FileCredentialStoreTest, DeleteAllRemovesTheFileAndItsOwnEmptyFolder) {
  // A folder below the temp dir, so that its own removal can be seen.
  const fs::path folder = dir_ / "credentials";
  FileCredentialStore store(folder);
  ASSERT_TRUE(store.set_secret("password_user_login", "secret"));
  ASSERT_TRUE(store.set_secret("other", "too"));
  EXPECT_EQ(store.plain_place(), (folder / std::string(FileCredentialStore::kFileName)).string());
  EXPECT_TRUE(store.delete_all());
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(FileCredentialStore(folder).get_secret("password_user_login"), std::nullopt);
  EXPECT_TRUE(store.delete_all()) << "nothing left is no error";
}

TEST_F(FileCredentialStoreTest, FileIsReadableByTheUserOnlyWhateverTheUmask) {
  // The file exists beforehand and is open to all, so the set has to narrow the mode of an
  // existing file, not just create a new one well.
  std::ofstream(file()) << "{}";
  fs::permissions(file(), fs::perms::all);
  // With a umask of 0 nothing is masked out, so the mode seen below is the store's own doing.
  const mode_t previous = umask(0);
  const bool stored = store_.set_secret("password_user_login", "secret");
  // The umask belongs to the whole process, so it is put back before an assertion can leave the
  // test.
  umask(previous);
  ASSERT_TRUE(stored);
  EXPECT_EQ(fs::status(file()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileCredentialStoreTest, ASecretNeverReachesTheLog) {
  fs::create_directory(file());  // the file cannot be replaced
  LogCapture log;
  EXPECT_FALSE(store_.set_secret("password_user_login", "hunter2-secret"));
  // Also keeps the next check from passing on an empty log, since Each holds for no lines at all.
  EXPECT_THAT(log.lines(), Contains(HasSubstr("password_user_login")));
  EXPECT_THAT(log.lines(), Each(Not(HasSubstr("hunter2-secret"))));
}

TEST_F(FileCredentialStoreTest, InvalidUtf8IsRefusedAndTheEarlierSecretsStay) {
  ASSERT_TRUE(store_.set_secret("password_user_login", "earlier"));
  LogCapture log;
  // The bytes 0xff and 0xfe occur in no valid UTF-8 text.
  EXPECT_FALSE(store_.set_secret("other", "\xff\xfe"));
  EXPECT_THAT(log.lines(), Contains(HasSubstr("UTF-8")));
  EXPECT_THAT(store_.get_secret("password_user_login"), Optional(std::string("earlier")));
  EXPECT_EQ(store_.get_secret("other"), std::nullopt);
}

// Runs the fixture once per broken file content, each time in a fresh folder.
class FileCredentialStoreCorruptTest : public FileCredentialStoreTest,
                                       public ::testing::WithParamInterface<std::string> {};

TEST_P(FileCredentialStoreCorruptTest, ReadsAsEmptyWithALogLineAndTheNextSetRepairsIt) {
  std::ofstream(file(), std::ios::binary) << GetParam();
  {
    LogCapture log;
    EXPECT_EQ(store_.get_secret("password_user_login"), std::nullopt);
    EXPECT_THAT(log.lines(), Contains(HasSubstr(file().string())));
  }
  ASSERT_TRUE(store_.set_secret("password_user_login", "fresh"));
  // A second capture, so that the complaint about the broken file does not count against the
  // repaired one.
  LogCapture log;
  EXPECT_THAT(FileCredentialStore(dir_.path()).get_secret("password_user_login"),
              Optional(std::string("fresh")));
  EXPECT_TRUE(log.lines().empty());
}

// The last value needs its length, 3 control bytes plus 7 letters, because a plain C string would
// end at the leading NUL.
INSTANTIATE_TEST_SUITE_P(Contents, FileCredentialStoreCorruptTest,
                         ::testing::Values("", "not json", "{\"password_user_login\": ",
                                           "[\"password_user_login\", \"x\"]",
                                           "{\"password_user_login\": 5}", "\"just text\"",
                                           std::string("{\"a\":\"\xff\"}"),
                                           std::string("\0\x01\x02garbage", 10)));

using testsupport::ScopedEnv;

TEST(CredentialStoreFactory, WithoutASessionBusSecretsGoToTheFallbackFolder) {
  testsupport::TempDir dir;
  ScopedEnv no_bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  LogCapture log;
  const auto store = make_credential_store("tolvek_test", dir.path());
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->set_secret("password_user_login", "secret"));
  // Reading with a file store on the fallback folder proves where the factory's store put the
  // secret.
  EXPECT_THAT(FileCredentialStore(dir.path()).get_secret("password_user_login"),
              Optional(std::string("secret")));
  EXPECT_THAT(log.lines(), Contains(HasSubstr("DBUS_SESSION_BUS_ADDRESS")));
}

// Runs only where the session has a Secret Service; the entry's name is unique to this run and
// the entry is removed again.
TEST(SecretServiceCredentialStoreTest, StoresReadsAndDeletesASecret) {
  std::string why_not;
  if (!SecretServiceCredentialStore::is_available(&why_not)) {
    GTEST_SKIP() << "no Secret Service: " << why_not;
  }
  const std::string name = "tolvek_test_entry_" + std::to_string(getpid());
  SecretServiceCredentialStore store("tolvek_test");
  ASSERT_TRUE(store.set_secret(name, "first"));
  ASSERT_TRUE(store.set_secret(name, "second ключ"));
  EXPECT_THAT(SecretServiceCredentialStore("tolvek_test").get_secret(name),
              Optional(std::string("second ключ")));
  // The same entry name under another application name must find nothing.
  EXPECT_EQ(SecretServiceCredentialStore("tolvek_other_app").get_secret(name), std::nullopt)
      << "schemas of different apps share entries";

  // Serves as clean-up too, so the reads above use EXPECT: a wrong value there still lets the test
  // get this far.
  EXPECT_TRUE(store.delete_secret(name));
  EXPECT_EQ(store.get_secret(name), std::nullopt);
  EXPECT_TRUE(store.delete_secret(name));
}

}  // namespace
}  // namespace platform
