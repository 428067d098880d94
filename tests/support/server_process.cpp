/*
 * Forks and execs a server program with its stdout on a pipe, then blocks the constructor until
 * the first line has been read, and takes the address from it. The destructor and kill() share one
 * path that ends the child and reaps it.
 */
#include "tests/support/server_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace testsupport {

ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::filesystem::path& log) {
  int out[2];
  if (args.empty() || ::pipe(out) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    std::FILE* err = std::fopen(log.c_str(), "w");
    if (err) ::dup2(::fileno(err), STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // "tolvek-devserver listening on http://127.0.0.1:PORT", or the end of the pipe if it failed.
  std::string line;
  // A child whose exec fails exits with 127, which closes the pipe and ends this loop with no
  // address.
  char c = 0;
  while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  const auto at = line.find("http://");
  if (at != std::string::npos) url_ = line.substr(at);
}

void ServerProcess::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  // Makes a second kill(), such as the destructor's, do nothing.
  pid_ = -1;
}

}  // namespace testsupport
