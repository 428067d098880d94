#pragma once
// Runs another program to its end, without a shell, and keeps what it printed.
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
  int status = -1;  // its exit status; -1 when it could not start or was ended by a signal
  std::string out, err;
};

// argv[0] is a path, or a name looked up on PATH. `env` entries ("NAME=value") are added to this
// process's environment; `cwd`, when given, is its working folder. Its stdin reads /dev/null.
ProgramRun run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                       const std::filesystem::path& cwd = {});

}  // namespace testsupport
