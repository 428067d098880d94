// Both programs answer --help and --version and refuse what they do not know, as a packaged
// program does: status 0 with the text on stdout, or status 2 with a message on stderr.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {

struct Case {
  std::vector<std::string> argv;
  int status;
  std::string out_has, err_has;  // "" = that stream stays empty
};

TEST(CommandLine, HelpVersionAndMistakes) {
  const std::string app = TOLVEK_APP_PATH, server = TOLVEK_DEVSERVER_BIN;
  const Case cases[] = {
      {{app, "--help"}, 0, "--server-port", ""},
      {{app, "--version"}, 0, "tolvek-colouring " TOLVEK_VERSION "\n", ""},
      {{app, "--bogus"}, 2, "", "tolvek-colouring: unknown option --bogus\n"},
      {{app, "--size", "12"}, 2, "", "tolvek-colouring: --size needs WIDTHxHEIGHT"},
      {{app, "--server-port"}, 2, "", "tolvek-colouring: --server-port needs a number"},
      {{app, "--headless"}, 2, "", "--headless runs only under --automation"},
      {{server, "--help"}, 0, "--hash-threads", ""},
      {{server, "--version"}, 0, "tolvek-devserver " TOLVEK_VERSION "\n", ""},
      {{server, "--bogus"}, 2, "", "tolvek-devserver: unknown option --bogus\n"},
      {{server, "--bogus", "value"}, 2, "", "tolvek-devserver: unknown option --bogus\n"},
      {{server, "--port", "x"}, 2, "", "tolvek-devserver: --port needs a number"},
  };
  for (const Case& c : cases) {
    const auto run = testsupport::run_program(c.argv);
    const std::string what = c.argv[0].substr(c.argv[0].rfind('/') + 1) + " " + c.argv[1];
    EXPECT_EQ(run.status, c.status) << what << "\n" << run.err;
    if (c.out_has.empty()) {
      EXPECT_EQ(run.out, "") << what;
    } else {
      EXPECT_NE(run.out.find(c.out_has), std::string::npos) << what << "\n" << run.out;
    }
    if (c.err_has.empty()) {
      EXPECT_EQ(run.err, "") << what;
    } else {
      EXPECT_NE(run.err.find(c.err_has), std::string::npos) << what << "\n" << run.err;
    }
  }
}

}  // namespace
