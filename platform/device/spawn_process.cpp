/*
 * Starts child processes and collects their exit status. A pid from spawn_process should later go
 * to wait_for_process, because an ended child keeps its process table entry until it is waited
 * for.
 */
#include "platform/device/spawn_process.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/log.h"

extern char** environ;

namespace platform {

std::optional<pid_t> spawn_process(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) {
    log_line("spawn: no program to start");
    return std::nullopt;
  }
  std::vector<char*> args;
  // The pointers borrow the strings of argv, which stay unchanged until the spawn call returns.
  // The cast only satisfies the C signature.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so the message is made from that and not from
  // errno.
  if (error != 0) {
    log_line("spawn: cannot start " + argv[0] + ": " + strerror(error));
    return std::nullopt;
  }
  return pid;
}

std::optional<int> wait_for_process(pid_t pid, bool block) {
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid, &status, block ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  // Zero comes only from WNOHANG and means that the child has not ended yet.
  if (done == 0) return std::nullopt;
  return done == pid ? status : -1;
}

}  // namespace platform
