/*
 * Reads, writes and corrects the window's kept position and size. Reading rejects the file as a
 * whole if it is too large, is no JSON object or lacks a usable position or size, while the two
 * flags fall back to false. Fitting to the displays is a separate step, for which the caller
 * supplies their areas.
 */
#include "platform/sdl/window_placement.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/store/file_write.h"

namespace platform {

namespace {

constexpr std::size_t kMaxFileBytes = 4096;
constexpr int kMaxSide = 65536;
constexpr int kMaxOffset = 1 << 20;

std::optional<int> whole_number(const Json& object, std::string_view name, int lowest, int highest) {
  const Json* v = member(object, name);
  if (!v || !v->is_number_integer()) return std::nullopt;
  // The range is checked in 64 bits before narrowing, so 5000000000 is refused instead of wrapping
  // into a plausible int.
  const auto n = v->get<std::int64_t>();
  if (n < lowest || n > highest) return std::nullopt;
  return int(n);
}

bool flag(const Json& object, std::string_view name) {
  const Json* v = member(object, name);
  return v && v->is_boolean() && v->get<bool>();
}

long long overlap(const WindowPlacement& p, const DesktopArea& d) {
  const long long w = std::min<long long>(p.x + p.size.width, d.x + d.width) - std::max(p.x, d.x);
  const long long h = std::min<long long>(p.y + p.size.height, d.y + d.height) - std::max(p.y, d.y);
  // When the two lie apart in both directions, w and h are both negative and their product would
  // pass for an overlap, hence the two tests.
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

std::optional<WindowPlacement> read_window_placement(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  // One byte more than allowed is asked for, so a file that is too long shows itself without being
  // read whole.
  text.resize(kMaxFileBytes + 1);
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(std::size_t(in.gcount()));
  if (text.size() > kMaxFileBytes) return std::nullopt;
  const std::optional<Json> json = parse_json_quietly(text);
  if (!json || !json->is_object()) return std::nullopt;
  const auto x = whole_number(*json, "x", -kMaxOffset, kMaxOffset), y = whole_number(*json, "y", -kMaxOffset, kMaxOffset);
  const auto w = whole_number(*json, "width", 1, kMaxSide), h = whole_number(*json, "height", 1, kMaxSide);
  if (!x || !y || !w || !h) return std::nullopt;
  return WindowPlacement{*x, *y, {std::max(*w, kMinKeptWindowSize.width), std::max(*h, kMinKeptWindowSize.height)},
                         flag(*json, "fullscreen"), flag(*json, "maximized")};
}

bool write_window_placement(const std::filesystem::path& file, const WindowPlacement& p) {
  const std::string text = to_json_text(Json{{"x", p.x},
                                             {"y", p.y},
                                             {"width", p.size.width},
                                             {"height", p.size.height},
                                             {"fullscreen", p.fullscreen},
                                             {"maximized", p.maximized}}) +
                           "\n";
  return write_file_atomically(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

WindowPlacement fit_on_displays(WindowPlacement p, const std::vector<DesktopArea>& displays) {
  if (displays.empty()) return p;
  const auto most = std::max_element(displays.begin(), displays.end(), [&](const DesktopArea& a, const DesktopArea& b) {
    return overlap(p, a) < overlap(p, b);
  });
  const bool on_one = overlap(p, *most) > 0;
  const DesktopArea& d = on_one ? *most : displays.front();
  // The size comes first: once it is no larger than the display, the upper bounds for x and y
  // below cannot fall under the lower ones, which std::clamp requires.
  p.size.width = std::clamp(p.size.width, 1, std::max(1, d.width));
  p.size.height = std::clamp(p.size.height, 1, std::max(1, d.height));
  if (on_one) {
    // On a display from 0 to 1920, a window 400 wide at x = 1800 overlaps by 120 and moves to
    // 1520.
    p.x = std::clamp(p.x, d.x, d.x + d.width - p.size.width);
    p.y = std::clamp(p.y, d.y, d.y + d.height - p.size.height);
  } else {
    p.x = d.x + (d.width - p.size.width) / 2;
    p.y = d.y + (d.height - p.size.height) / 2;
  }
  return p;
}

}  // namespace platform
