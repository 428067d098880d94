#pragma once
// The program's command line.
#include <optional>
#include <string>

namespace app {

struct AppOptions {
  bool headless = false;    // --headless: offscreen, on a simulated clock
  bool automation = false;  // --automation: JSON commands on stdin, answers on stdout
  int width = 1280, height = 720;  // --size WIDTHxHEIGHT
  int server_port = 8765;          // --server-port N: the development server on the loopback host
  bool develop = false;            // --develop: the framework's development mode (activity log)
  bool show_help = false;          // --help: the usage text, nothing else
  bool show_version = false;       // --version
};

// Nothing, with `error` set, for a command line it does not understand.
std::optional<AppOptions> parse_app_options(int argc, char** argv, std::string& error);

inline constexpr const char* kUsage =
    "usage: tolvek-colouring [--automation] [--headless] [--size WIDTHxHEIGHT] [--server-port N] [--develop]\n"
    "       tolvek-colouring --help | --version\n"
    "  --automation  read one JSON command per line on stdin, answer one JSON line on stdout\n"
    "                (docs/automation.md)\n"
    "  --headless    draw offscreen on a simulated clock (needs --automation)\n"
    "  --size        the window or offscreen size, 1280x720 by default\n"
    "  --server-port the development server's port on 127.0.0.1, 8765 by default\n"
    "  --develop     development mode: the settings box offers the activity log, and the log\n"
    "                goes to the console too\n"
    "  --help        show this text\n"
    "  --version     show the version\n";

}  // namespace app
