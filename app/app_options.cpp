/*
 * Reads the arguments left to right into an AppOptions, then checks the settings against each
 * other. The first problem found sets the error text and returns nothing, so a caller never gets
 * half-read settings. The value parsers insist that std::from_chars consumes the whole text, and
 * they write their result only once it has passed. A value given twice keeps the last one.
 */
#include "app/app_options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {

namespace {

constexpr int kMaxSide = 8192;

// Both end pointers are compared because from_chars stops without an error at the first character
// it cannot use: "1280x720x2" splits at index 4, then the height stops at the second x, short of
// the end.
bool parse_size(std::string_view text, AppOptions& out) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  const auto [w_end, w_error] = std::from_chars(text.data(), text.data() + x, w);
  const auto [h_end, h_error] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  if (w_error != std::errc() || h_error != std::errc() || w_end != text.data() + x ||
      h_end != text.data() + text.size() || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
    return false;
  }
  out.width = w;
  out.height = h;
  out.size_given = true;
  return true;
}

bool parse_scale(std::string_view text, double& out) {
  double scale = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  // The range test is negated as a whole because from_chars accepts "nan", for which both
  // comparisons are false; scale < 1 || scale > 4 would let it through.
  if (error != std::errc() || end != text.data() + text.size() || !(scale >= 1 && scale <= 4)) return false;
  out = scale;
  return true;
}

bool parse_port(std::string_view text, int& out) {
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) return false;
  out = port;
  return true;
}

}  // namespace

std::optional<AppOptions> parse_app_options(int argc, char** argv, std::string& error) {
  AppOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      options.show_help = true;
    } else if (arg == "--version") {
      options.show_version = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--develop") {
      options.develop = true;
    } else if (arg == "--automation") {
      options.automation = true;
    } else if (arg == "--size") {
      // ++i steps onto the value; the bounds test comes first so that an option at the very end
      // reads no argument.
      if (++i >= argc || !parse_size(argv[i], options)) {
        error = "--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxSide);
        return std::nullopt;
      }
    } else if (arg == "--scale") {
      if (++i >= argc || !parse_scale(argv[i], options.scale)) {
        error = "--scale needs a number from 1 to 4";
        return std::nullopt;
      }
    } else if (arg == "--server-port") {
      if (++i >= argc || !parse_port(argv[i], options.server_port)) {
        error = "--server-port needs a number from 1 to 65535";
        return std::nullopt;
      }
    } else if (arg == "--frame-log") {
      if (++i >= argc || !*argv[i]) {
        error = "--frame-log needs a file name";
        return std::nullopt;
      }
      options.frame_log = argv[i];
    } else {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
  }
  // Checked after the loop, so the options may come in any order.
  if (options.headless && !options.automation) {
    error = "--headless runs only under --automation (nothing would drive it)";
    return std::nullopt;
  }
  if (!options.frame_log.empty() && options.headless) {
    error = "--frame-log is for a window; headless frames run only as commands ask";
    return std::nullopt;
  }
  if (options.scale != 1 && !options.headless) {
    error = "--scale is for --headless; a window takes its display's scale";
    return std::nullopt;
  }
  // The limit holds for scaled pixels too: a width of 4096 at scale 2 gives 8192 and passes, 4097
  // gives 8194 and fails.
  if (std::lround(options.width * options.scale) > kMaxSide || std::lround(options.height * options.scale) > kMaxSide) {
    error = "at that --scale the screen would be more than " + std::to_string(kMaxSide) + " pixels a side";
    return std::nullopt;
  }
  return options;
}

}  // namespace app
