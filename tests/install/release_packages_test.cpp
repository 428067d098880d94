// The packages of the optimised build (scripts/test.sh builds it beside the sanitizer build) as a
// distribution checks them: lintian finds no error and no warning in any of the three, and both
// programs are built with the distribution's hardening.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::run_program;

// cpack builds the three packages once for the tests of this suite.
class ReleasePackages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (std::string(TOLVEK_RELEASE_BUILD_DIR).empty()) return;
    dir_ = new testsupport::TempDir;
    const fs::path config = fs::path(TOLVEK_RELEASE_BUILD_DIR) / "CPackConfig.cmake";
    built_ = run_program({TOLVEK_CPACK, "-G", "DEB", "--config", config.string(), "-B", dir_->path().string()});
    for (const auto& entry : fs::directory_iterator(dir_->path())) {
      if (entry.path().extension() == ".deb") debs_.push_back(entry.path().string());
    }
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
    debs_.clear();
  }
  void SetUp() override {
    if (!dir_) GTEST_SKIP() << "no optimised build was named (cmake -DTOLVEK_RELEASE_BUILD_DIR=..., as scripts/test.sh does)";
    ASSERT_EQ(built_.status, 0) << built_.out << built_.err;
    ASSERT_EQ(debs_.size(), 3u) << built_.out;
  }

  static inline testsupport::TempDir* dir_ = nullptr;
  static inline testsupport::ProgramRun built_;
  static inline std::vector<std::string> debs_;
};

TEST_F(ReleasePackages, LintianFindsNoErrorAndNoWarning) {
  std::vector<std::string> argv = {"lintian", "--no-cfg", "--display-info", "--pedantic"};
  argv.insert(argv.end(), debs_.begin(), debs_.end());
  const auto checked = run_program(argv);
  EXPECT_NE(checked.status, -1) << "lintian did not run: " << checked.err;
  // Info and pedantic notes stay, each explained in docs/packaging.md.
  EXPECT_FALSE(std::regex_search(checked.out, std::regex("(^|\n)[EW]: "))) << checked.out << checked.err;
}

// Both installed programs pass hardening-check. Control-flow protection is compiled into every
// object of ours, but Debian 12's C start files (crt1.o, crti.o) carry no CET note, so no program
// linked on it is marked: that one check is left to a system whose start files have it.
TEST_F(ReleasePackages, BothProgramsAreHardened) {
  const fs::path root = *dir_ / "root";
  for (const std::string& deb : debs_) ASSERT_EQ(run_program({"dpkg-deb", "-x", deb, root.string()}).status, 0) << deb;
  for (const char* program : {"usr/games/tolvek-colouring", "usr/bin/tolvek-devserver"}) {
    const auto checked = run_program({"hardening-check", "--nocfprotection", (root / program).string()});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    for (const char* line : {"Position Independent Executable: yes", "Stack protected: yes", "Fortify Source functions: yes",
                             "Read-only relocations: yes", "Immediate binding: yes"}) {
      EXPECT_NE(checked.out.find(line), std::string::npos) << program << "\n" << checked.out;
    }
  }
}

}  // namespace
