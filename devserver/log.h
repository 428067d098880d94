#pragma once
// The server's log: lines from any thread, one at a time, through the engine's log (stderr unless a
// test installs a sink). Never pass secrets or field values here.
#include <string>
#include <string_view>

namespace devserver {

void log(std::string_view line);

// The text with every byte outside printable ASCII replaced by '?', cut to `max_length`, so that
// text from a request cannot forge or break log lines.
std::string printable(std::string_view text, std::size_t max_length = 80);

}  // namespace devserver
