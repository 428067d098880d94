/*
 * Runs a program to its end and collects its exit code and what it wrote to stdout and stderr.
 * Both pipes are drained together until they close, and only then is the child reaped, since
 * waiting first could hang on a full pipe. If a pipe or the spawn fails, the status keeps its
 * default.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace testsupport {

namespace {

// The result points into `texts`, which must outlive it unchanged; the closing null ends the list
// for posix_spawnp.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

// Reads both pipes until the program has closed them, so that neither fills up and stalls it.
void drain(int out_fd, int err_fd, ProgramRun& run) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open_count = 2;
  while (open_count > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      // A closed writer may raise POLLHUP alone, and read must still run to return the 0 that
      // marks the end.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        sinks[i]->append(buffer, std::size_t(count));
      } else if (count == 0 || errno != EINTR) {
        // poll skips negative descriptors; run_program closes the real one.
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

}  // namespace

ProgramRun run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       const std::filesystem::path& cwd) {
  ProgramRun run;
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return run;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<std::string> args = argv, environment = env;
  // The caller's entries go first, so a lookup that stops at the first match prefers them.
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  pid_t pid = -1;
  const bool started = !args.empty() && posix_spawnp(&pid, args[0].c_str(), &actions, nullptr,
                                                     pointers(args).data(), pointers(environment).data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  // Relies on the parent's write ends being closed already, or end of file would never arrive.
  drain(out[0], err[0], run);
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  // A program killed by a signal has no exit code, so the status stays at its default while the
  // output is kept.
  if (started && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

}  // namespace testsupport
