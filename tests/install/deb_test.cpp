// The .deb that cpack builds: what it holds, and the runtime packages it depends on, which
// dpkg-shlibdeps found from what the programs link.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::run_program;

// cpack writes the package into a temporary folder, and dpkg-deb then reads that one file twice,
// for its control fields and for its list of contents. Each step needs the one before, so a failed
// run ends the test with the tool's output.
TEST(DebPackage, HoldsBothProgramsAndDependsOnWhatTheyLink) {
  testsupport::TempDir dir;
  const auto built = run_program({TOLVEK_CPACK, "-G", "DEB", "--config", TOLVEK_CPACK_CONFIG, "-B", dir.path().string()});
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  // Stays empty when cpack leaves no .deb; other entries in the folder are skipped.
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().extension() == ".deb") deb = entry.path();
  }
  ASSERT_FALSE(deb.empty()) << built.out;
  // rfind with position 0 is a prefix test, so the architecture part of the name is left open.
  EXPECT_EQ(deb.filename().string().rfind("tolvek-colouring_" TOLVEK_VERSION "_", 0), 0u) << deb;

  const auto control = run_program({"dpkg-deb", "--field", deb.string(), "Package", "Version", "Depends"});
  ASSERT_EQ(control.status, 0) << control.err;
  EXPECT_NE(control.out.find("Package: tolvek-colouring\n"), std::string::npos) << control.out;
  EXPECT_NE(control.out.find("Version: " TOLVEK_VERSION "\n"), std::string::npos) << control.out;
  for (const char* library : {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0", "libsqlite3-0",
                              "libcurl4", "libsodium23", "librsvg2-2", "libpng16-16", "libc6"}) {
    // The " (>=" asks for a versioned dependency and ends the name: "libcurl4 (>=" does not match
    // "libcurl4-gnutls (>=".
    EXPECT_NE(control.out.find(std::string(library) + " (>="), std::string::npos) << library << "\n" << control.out;
  }

  const auto contents = run_program({"dpkg-deb", "--contents", deb.string()});
  ASSERT_EQ(contents.status, 0) << contents.err;
  for (const std::string file : {"./usr/bin/tolvek-colouring", "./usr/bin/tolvek-devserver",
                                 "./usr/lib/systemd/system/tolvek-devserver.service",
                                 "./usr/share/applications/" TOLVEK_APP_ID ".desktop",
                                 "./usr/share/metainfo/" TOLVEK_APP_ID ".metainfo.xml",
                                 "./usr/share/tolvek-colouring/pictures/catalogue.json"}) {
    // The space and the newline pin the whole path at the end of a listing line, so a longer path
    // cannot match.
    EXPECT_NE(contents.out.find(" " + file + "\n"), std::string::npos) << file;
  }
}

}  // namespace
