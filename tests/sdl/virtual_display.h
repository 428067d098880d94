#pragma once
// Window tests need an X display. Without one, a test runs itself again under xvfb-run (a virtual
// display) and passes or fails with that run.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// Runs this test program again, for `test_name` only, under xvfb-run, on a screen of xvfb-run's
// own size or of `screen` ("1280x720x24"); false when it cannot start.
inline bool rerun_under_xvfb(const char* test_name, int& status, const std::string& screen = "") {
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return false;
  const std::string filter = std::string("--gtest_filter=") + test_name;
  // xvfb-run -a takes the first display number without a lock file; tests started together would
  // all reach for the same one. Each starts its search at a number of its own.
  const std::string first_display = std::to_string(100 + (getpid() % 500) * 8);
  const std::string server_args = "-screen 0 " + screen;
  std::vector<char*> argv = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-n"),
                             const_cast<char*>(first_display.c_str())};
  if (!screen.empty()) {
    argv.push_back(const_cast<char*>("-s"));
    argv.push_back(const_cast<char*>(server_args.c_str()));
  }
  argv.insert(argv.end(), {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr});
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xvfb-run", nullptr, nullptr, argv.data(), environ) != 0) return false;
  waitpid(pid, &status, 0);
  return true;
}

}  // namespace testsupport
