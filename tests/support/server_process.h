#pragma once
// A development server program started as a process of its own and killed with SIGKILL at the
// end; its address is read from the line it prints when it listens.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class ServerProcess {
 public:
  // argv[0] is the program's path; what it writes to stderr goes to `log`.
  ServerProcess(const std::vector<std::string>& argv, const std::filesystem::path& log);
  ~ServerProcess() { kill(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // "http://127.0.0.1:PORT", or "" when it did not start listening.
  const std::string& url() const { return url_; }
  void kill();

 private:
  pid_t pid_ = -1;
  std::string url_;
};

}  // namespace testsupport
