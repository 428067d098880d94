#pragma once
// Lines from a file descriptor (the automation channel's stdin), read without stdio buffering so
// the wait for a line can time out.
#include <optional>
#include <string>

namespace platform {

class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  // The next line (without its newline), waiting up to `timeout_ms` (-1: as long as it takes);
  // nothing on time-out, or at the end of the input (then ended() is true). A last line without
  // a newline counts as a line.
  std::optional<std::string> next(int timeout_ms);
  bool ended() const { return ended_ && buffer_.empty(); }

 private:
  std::optional<std::string> take_line();

  int fd_;
  std::string buffer_;
  bool ended_ = false;
};

}  // namespace platform
