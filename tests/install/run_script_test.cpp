// scripts/run.sh as a player runs it, on the optimised build it plays (build/release, which
// scripts/test.sh builds first): it starts the development server on the port it is given, uses a
// server of this project that already listens there, and refuses any other program on the port.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/support/server_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::run_program;

const fs::path kSource = TOLVEK_SOURCE_DIR;

// A port nothing listens on, as the kernel hands out a free one.
int free_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

bool listening(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

class RunScript : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code unknown;
    if (!fs::equivalent(TOLVEK_RELEASE_BUILD_DIR, kSource / "build/release", unknown)) {
      GTEST_SKIP() << "scripts/run.sh plays build/release, which this build was not told of (scripts/test.sh does)";
    }
  }
  // The game answers nothing: its automation channel reads the end of its input and it quits.
  testsupport::ProgramRun run(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"bash", (kSource / "scripts/run.sh").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.insert(argv.end(), {"--headless", "--automation"});
    return run_program(argv, {"XDG_DATA_HOME=" + (dir_ / "data").string()});
  }

  testsupport::TempDir dir_;
};

TEST_F(RunScript, StartsTheServerOnTheChosenPortAndStopsItAfterTheGame) {
  const int port = free_port();
  const auto ran = run({"--port", std::to_string(port)});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.err.find("Development server on http://127.0.0.1:" + std::to_string(port)), std::string::npos) << ran.err;
  EXPECT_TRUE(fs::is_regular_file(dir_ / "data/tolvek-devserver/devserver.sqlite"));
  EXPECT_TRUE(fs::is_directory(dir_ / "data/tolvek-colouring")) << "the game did not start";
  // The script ends the server as it leaves; a wait for it to close, bounded only so that a
  // fault ends the test.
  bool closed = false;
  for (int i = 0; i < 100 && !(closed = !listening(port)); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(closed) << "the server outlived the game";
}

TEST_F(RunScript, UsesThisProjectsServerAlreadyOnThePort) {
  testsupport::ServerProcess server({TOLVEK_DEVSERVER_BIN, "--port", "0", "--db", (dir_ / "own.sqlite").string()},
                                    dir_ / "server.log");
  ASSERT_FALSE(server.url().empty());
  const std::string port = server.url().substr(server.url().rfind(':') + 1);
  const auto ran = run({"--port", port});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.err.find("already runs on port " + port + " (tolvek-devserver " TOLVEK_VERSION ")"), std::string::npos)
      << ran.err;
  EXPECT_FALSE(fs::exists(dir_ / "data/tolvek-devserver/devserver.sqlite")) << "a second server was started";
  EXPECT_TRUE(listening(std::stoi(port)));
}

TEST_F(RunScript, RefusesAnotherProgramOnThePortAndANonsensePort) {
  httplib::Server other;
  other.Get("/version", [](const httplib::Request&, httplib::Response& reply) {
    reply.set_content("other-server 2.0\n", "text/plain");
  });
  const int port = other.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { other.listen_after_bind(); });
  const auto refused = run({"--port", std::to_string(port)});
  other.stop();
  serving.join();
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_NE(refused.err.find("is not the Tolvek development server"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(dir_ / "data/tolvek-colouring")) << "the game was started";

  for (const char* port : {"0", "65536", "80x", ""}) {
    const auto wrong = run({"--port", port});
    EXPECT_EQ(wrong.status, 2) << port;
    EXPECT_NE(wrong.err.find("--port needs a number from 1 to 65535"), std::string::npos) << port << wrong.err;
  }
}

}  // namespace
