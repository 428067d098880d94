#pragma once
// Starting a program without a shell: each argument reaches it exactly as given, so nothing in
// it (spaces, quotes, ";", "$(...)") is ever parsed.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (looked up on PATH when it has no "/") with the arguments argv[1..]. Its stdin
// reads /dev/null and its stdout goes to this process's stderr, so it can neither take nor spoil
// what this process reads and writes. The child's pid, or nothing (logged) when it cannot start.
std::optional<pid_t> spawn_process(const std::vector<std::string>& argv);

// Waits for a child: its exit status as waitpid reports it, -1 when it is no child of ours, or
// (without `block`) nothing while it still runs.
std::optional<int> wait_for_process(pid_t pid, bool block);

}  // namespace platform
