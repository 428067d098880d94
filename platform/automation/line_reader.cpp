/*
 * Splits the bytes of a descriptor into lines. next() first serves what buffer_ already holds, and
 * only when take_line() finds nothing does it poll and read another chunk, which add() appends.
 * After the input ends, an unterminated remainder goes out as the last line.
 */
#include "platform/automation/line_reader.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

namespace platform {

std::optional<std::string> LineReader::take_line() {
  // Only the bytes added since the last look can hold the newline: a long line costs one pass.
  const auto newline = buffer_.find('\n', searched_);
  const std::size_t length = newline == std::string::npos ? buffer_.size() : newline;
  if (length > kMaxLineBytes) {
    std::string cut = buffer_.substr(0, kMaxLineBytes + 1);
    // Without a newline yet, the whole buffer goes and add() skips the rest; with one, the bytes
    // after it stay as the next line.
    dropping_ = newline == std::string::npos;
    buffer_.erase(0, dropping_ ? buffer_.size() : newline + 1);
    searched_ = 0;
    return cut;
  }
  if (newline == std::string::npos) {
    searched_ = buffer_.size();
    if (!ended_ || buffer_.empty()) return std::nullopt;
    std::string last = std::move(buffer_);
    buffer_.clear();
    searched_ = 0;
    return last;
  }
  std::string line = buffer_.substr(0, newline);
  buffer_.erase(0, newline + 1);
  searched_ = 0;
  return line;
}

void LineReader::add(std::string_view bytes) {
  if (dropping_) {
    const auto newline = bytes.find('\n');
    if (newline == std::string_view::npos) return;
    dropping_ = false;
    // The tail of this chunk already belongs to the next line.
    bytes.remove_prefix(newline + 1);
  }
  buffer_.append(bytes);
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
    // Zero means end of file; looping once more lets take_line() hand out a last line.
    if (got <= 0) {
      ended_ = true;
      continue;
    }
    add(std::string_view(chunk, std::size_t(got)));
  }
}

}  // namespace platform
