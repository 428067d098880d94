#include "platform/base/log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {
namespace {
LogSink& sink() {
  static LogSink s;
  return s;
}
// Start-up work that runs on helper threads (the picture catalogue) logs too: one line at a time.
std::mutex& sink_mutex() {
  static std::mutex m;
  return m;
}
}  // namespace

void log_line(std::string_view line) {
  std::lock_guard lock(sink_mutex());
  if (sink()) {
    sink()(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

LogSink set_log_sink(LogSink s) {
  std::lock_guard lock(sink_mutex());
  return std::exchange(sink(), std::move(s));
}

}  // namespace platform
