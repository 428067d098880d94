// The .deb files that cpack builds, one a package as a distribution splits them: what each holds,
// and the runtime packages each depends on, which dpkg-shlibdeps found from what its programs link.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::run_program;

// Builds the packages once with cpack into a temporary folder, then holds each against a row of
// the expected table. The .deb files are first keyed by package name; for each row, dpkg-deb then
// gives the control fields and the file listing, which are compared as text. One map of file
// owners lives across all the rows, so a file packed twice is caught when the second package is
// read.
struct Package {
  std::string name, architecture, section;
  std::vector<std::string> depends, not_depends;  // package names, with a version where one is given
  std::string recommends;                         // "" = no Recommends field
  std::vector<std::string> files;
};

TEST(DebPackages, EachHoldsItsOwnFilesAndDependsOnWhatItsProgramsLink) {
  testsupport::TempDir dir;
  // -B sends the packages into the temporary folder, so the scan below finds only what this run
  // built.
  const auto built = run_program({TOLVEK_CPACK, "-G", "DEB", "--config", TOLVEK_CPACK_CONFIG, "-B", dir.path().string()});
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  std::map<std::string, fs::path> debs;  // by package name
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    // The package name ends at the first underscore: tolvek-colouring-data_<version>_all.deb is
    // kept under tolvek-colouring-data.
    if (entry.path().extension() == ".deb") debs[name.substr(0, name.find('_'))] = entry.path();
  }
  // An exact count, so a package added to the build fails here until it has a row in the table.
  ASSERT_EQ(debs.size(), 3u) << built.out;

  const std::string doc = "./usr/share/doc/";
  // An entry ending in "(>=" asks for some minimum version without fixing which; the data package
  // is tied to exactly the game's own version.
  const Package packages[] = {
      {"tolvek-colouring", "amd64", "games",
       {"tolvek-colouring-data (= " TOLVEK_VERSION ")", "fonts-dejavu-core", "libsdl2-2.0-0 (>=", "libsdl2-ttf-2.0-0 (>=",
        "libsdl2-mixer-2.0-0 (>=", "libsqlite3-0 (>=", "libcurl4 (>=", "librsvg2-2 (>=", "libpng16-16 (>=", "libc6 (>="},
       {"libpq5", "libmp3lame0", "tolvek-devserver"},
       "tolvek-devserver, xdg-utils",
       {"./usr/games/tolvek-colouring", "./usr/share/applications/" TOLVEK_APP_ID ".desktop",
        "./usr/share/metainfo/" TOLVEK_APP_ID ".metainfo.xml", "./usr/share/icons/hicolor/16x16/apps/" TOLVEK_APP_ID ".png",
        "./usr/share/man/man6/tolvek-colouring.6.gz", doc + "tolvek-colouring/copyright",
        doc + "tolvek-colouring/changelog.gz"}},
      {"tolvek-colouring-data", "all", "games", {}, {"libc6"}, "tolvek-colouring",
       {"./usr/share/tolvek-colouring/pictures/catalogue.json", "./usr/share/tolvek-colouring/screenshots/home.png",
        doc + "tolvek-colouring-data/copyright", doc + "tolvek-colouring-data/changelog.gz"}},
      {"tolvek-devserver", "amd64", "net", {"libpq5 (>=", "libsodium23 (>=", "libsqlite3-0 (>=", "libc6 (>="},
       {"libsdl2-2.0-0", "tolvek-colouring"}, "",
       {"./usr/bin/tolvek-devserver", "./usr/lib/systemd/system/tolvek-devserver.service",
        "./usr/share/man/man1/tolvek-devserver.1.gz", doc + "tolvek-devserver/copyright",
        doc + "tolvek-devserver/changelog.gz"}},
  };
  std::map<std::string, std::string> owner;  // file -> package, so that no file is in two
  for (const Package& p : packages) {
    SCOPED_TRACE(p.name);
    // Checked before debs[p.name], which would otherwise insert an empty path for a missing
    // package.
    ASSERT_TRUE(debs.contains(p.name));
    const fs::path deb = debs[p.name];
    EXPECT_EQ(deb.filename().string(), p.name + "_" TOLVEK_VERSION "_" + p.architecture + ".deb");
    const auto field = [&](const char* name) {
      const auto run = run_program({"dpkg-deb", "--field", deb.string(), name});
      EXPECT_EQ(run.status, 0) << run.err;
      return run.out;
    };
    EXPECT_EQ(field("Architecture"), p.architecture + "\n");
    EXPECT_EQ(field("Section"), p.section + "\n");
    EXPECT_EQ(field("Version"), TOLVEK_VERSION "\n");
    // With `recommends` empty, the text expected is a bare newline.
    EXPECT_EQ(field("Recommends"), p.recommends + "\n");
    // The leading ", " lets the first dependency match like the rest, and makes a name match only
    // where an entry begins.
    const std::string depends = ", " + field("Depends");
    for (const std::string& wanted : p.depends) EXPECT_NE(depends.find(", " + wanted), std::string::npos) << wanted << "\n" << depends;
    for (const std::string& unwanted : p.not_depends) EXPECT_EQ(depends.find(", " + unwanted), std::string::npos) << unwanted << "\n" << depends;

    const auto contents = run_program({"dpkg-deb", "--contents", deb.string()});
    ASSERT_EQ(contents.status, 0) << contents.err;
    // The space before and the newline after make the whole path match, not a part of a longer
    // one.
    for (const std::string& file : p.files) EXPECT_NE(contents.out.find(" " + file + "\n"), std::string::npos) << file;
    std::size_t line_start = 0;
    // The step to the next line sits in the loop header, so the `continue` for folders still moves
    // on.
    for (std::size_t end; (end = contents.out.find('\n', line_start)) != std::string::npos; line_start = end + 1) {
      const std::string line = contents.out.substr(line_start, end - line_start);
      if (line.starts_with("d")) continue;  // folders are shared, like /usr/share
      // Cuts off mode, owner, size and date, and the + 1 drops the space, leaving a path such as
      // ./usr/games/tolvek-colouring.
      const std::string file = line.substr(line.rfind(" ./") + 1);
      // emplace leaves an existing entry alone, so on a clash `at` still names the earlier package
      // for the message.
      const auto [at, first] = owner.emplace(file, p.name);
      EXPECT_TRUE(first) << file << " is in " << at->second << " too";
    }
  }
}

}  // namespace
