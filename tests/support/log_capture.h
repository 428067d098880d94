#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/log.h"

namespace testsupport {

// Collects the engine's log lines for the life of the object.
class LogCapture {
 public:
  LogCapture()
      : previous_(platform::set_log_sink([this](std::string_view line) { lines_.emplace_back(line); })) {}
  ~LogCapture() { platform::set_log_sink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  // Whether a line holds `text`.
  bool has(std::string_view text) const {
    for (const auto& line : lines_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::vector<std::string> lines_;
  platform::LogSink previous_;
};

}  // namespace testsupport
