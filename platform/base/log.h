#pragma once
// The engine's diagnostic log: one line per event, to stderr unless a sink is installed (tests
// install one to read what was logged). Never pass secrets here.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

using LogSink = std::function<void(std::string_view line)>;

void log_line(std::string_view line);
// Installs a sink and returns the previous one; an empty sink restores stderr.
LogSink set_log_sink(LogSink sink);

}  // namespace platform
