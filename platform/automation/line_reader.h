#pragma once
// Lines from a file descriptor (the automation channel's stdin), read without stdio buffering so
// the wait for a line can time out.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The longest line passed on whole: 16 MB.
inline constexpr std::size_t kMaxLineBytes = std::size_t(16) << 20;

class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  // The next line (without its newline), waiting up to `timeout_ms` (-1: as long as it takes);
  // nothing on time-out, or at the end of the input (then ended() is true). A last line without
  // a newline counts as a line. A line longer than kMaxLineBytes comes as its first
  // kMaxLineBytes + 1 bytes, so that it still reads as too long, as soon as that much has come;
  // the rest of it, up to its newline, is read and dropped.
  std::optional<std::string> next(int timeout_ms);
  bool ended() const { return ended_ && buffer_.empty(); }

 private:
  std::optional<std::string> take_line();
  void add(std::string_view bytes);

  int fd_;
  std::string buffer_;
  std::size_t searched_ = 0;  // the start of buffer_ that holds no newline
  bool dropping_ = false;     // the rest of a line that was cut is still coming
  bool ended_ = false;
};

}  // namespace platform
