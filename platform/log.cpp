/*
 * Passes each line to the installed sink, or to standard error while the sink is empty.
 */
#include "platform/log.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {
LogSink& sink() {
  static LogSink s;
  return s;
}
}  // namespace

void log_line(std::string_view line) {
  if (sink()) {
    sink()(line);
    return;
  }
  // A string_view need not end in a zero byte, so its length is passed along.
  std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

LogSink set_log_sink(LogSink s) { return std::exchange(sink(), std::move(s)); }

}  // namespace platform
