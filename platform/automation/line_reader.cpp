#include "platform/automation/line_reader.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

namespace platform {

std::optional<std::string> LineReader::take_line() {
  const auto newline = buffer_.find('\n');
  if (newline == std::string::npos) {
    if (!ended_ || buffer_.empty()) return std::nullopt;
    std::string last = std::move(buffer_);
    buffer_.clear();
    return last;
  }
  std::string line = buffer_.substr(0, newline);
  buffer_.erase(0, newline + 1);
  return line;
}

std::optional<std::string> LineReader::next(int timeout_ms) {
  while (true) {
    if (auto line = take_line()) return line;
    if (ended_) return std::nullopt;
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return std::nullopt;
    if (ready < 0) {
      ended_ = true;  // the descriptor cannot be waited on: no more lines will come
      continue;
    }
    char chunk[4096];
    const ssize_t got = ::read(fd_, chunk, sizeof(chunk));
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      ended_ = true;
      continue;
    }
    buffer_.append(chunk, std::size_t(got));
  }
}

}  // namespace platform
