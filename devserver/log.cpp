/*
 * Writes log lines one at a time under a process-wide mutex, and masks text for use in them.
 */
#include "devserver/log.h"

#include <mutex>

#include "platform/base/log.h"

namespace devserver {

void log(std::string_view line) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  platform::log_line(line);
}

std::string printable(std::string_view text, std::size_t max_length) {
  std::string out;
  for (char c : text.substr(0, max_length)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  return out;
}

}  // namespace devserver
