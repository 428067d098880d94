// The engine logs every input it refuses; at fuzzing rates that is most of the run time and hides
// the one report that matters, so the targets drop log lines (they are still built) unless
// TOLVEK_FUZZ_LOG is set, for looking into what an input does.
#include <cstdlib>

#include "platform/base/log.h"

namespace {

const bool quiet = !std::getenv("TOLVEK_FUZZ_LOG") && (platform::set_log_sink([](std::string_view) {}), true);

}  // namespace
