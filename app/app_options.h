#pragma once
// The program's command line.
#include <optional>
#include <string>

namespace app {

struct AppOptions {
  bool headless = false;    // --headless: offscreen, on a simulated clock
  bool automation = false;  // --automation: JSON commands on stdin, answers on stdout
  int width = 1280, height = 720;  // --size WIDTHxHEIGHT
  bool size_given = false;         // --size was given: it wins over the window's kept size
  double scale = 1;                // --scale S: headless, pixels per window unit (a HiDPI display)
  int server_port = 8765;          // --server-port N: the development server on the loopback host
  bool develop = false;            // --develop: the framework's development mode (activity log)
  bool show_help = false;          // --help: the usage text, nothing else
  bool show_version = false;       // --version
};

// Nothing, with `error` set, for a command line it does not understand.
std::optional<AppOptions> parse_app_options(int argc, char** argv, std::string& error);

inline constexpr const char* kUsage =
    "Usage: tolvek-colouring [OPTION]...\n"
    "\n"
    "Options:\n"
    "  --automation          read one JSON command per line on stdin, answer one JSON line on\n"
    "                        stdout (docs/automation.md)\n"
    "  --headless            draw offscreen on a simulated clock (needs --automation)\n"
    "  --size WIDTHxHEIGHT   the window or offscreen size, in window units; a window opens as\n"
    "                        it was when the app last ended, else at 1280x720\n"
    "  --scale S             headless: pixels per window unit, 1 to 4 (2 draws like a HiDPI\n"
    "                        display at 2x); 1 by default. A window takes its display's scale\n"
    "  --server-port N       the development server's port on 127.0.0.1, 8765 by default\n"
    "  --develop             development mode: the settings box offers the activity log, and\n"
    "                        the log goes to the console too\n"
    "  --help                show this text\n"
    "  --version             show the version\n";

}  // namespace app
