/*
 * Judges an SVG by searching its raw text, without building an XML tree, and answers with a reason
 * for refusal or an empty string. svg_refusal lower-cases a copy, looks in it for banned strings,
 * event handlers and outside references, and only then measures. The measuring has an order:
 * viewBox, width and height settle the extent of the drawing, and that extent then limits the
 * stroke widths. values_of hands the checks views into the lower-cased copy, so the copy has to
 * outlive them.
 */
#include "game/import/svg_check.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace colouring::import {
namespace {

constexpr double kMaxExtent = 100000;  // viewBox and size, in the document's own units

// The cast to unsigned char is needed because std::tolower is undefined for a negative char, which
// a UTF-8 byte can be. Names searched for in the result have to be written in lower case, hence
// "viewbox" in svg_refusal.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':'; }

// The values of every attribute `name` (name="v" or name='v') and of every style property
// `name: v` in the text.
std::vector<std::string_view> values_of(std::string_view text, std::string_view name) {
  std::vector<std::string_view> found;
  for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    // A hit inside a longer name is skipped, so "width" does not pick up "stroke-width", nor
    // "href" the end of "xlink:href", which has to be asked for by itself.
    if (at > 0 && is_name_char(text[at - 1])) continue;
    std::size_t i = at + name.size();
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) break;
    if (text[i] == '=') {
      ++i;
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
      const char quote = text[i];
      const std::size_t end = text.find(quote, i + 1);
      if (end == std::string_view::npos) break;
      found.push_back(text.substr(i + 1, end - i - 1));
    } else if (text[i] == ':') {
      // In style="width:5px;height:2px" the value of width ends at the semicolon and is "5px";
      // with no end mark it runs to the end of the text.
      const std::size_t end = text.find_first_of(";\"'}<", i + 1);
      found.push_back(text.substr(i + 1, (end == std::string_view::npos ? text.size() : end) - i - 1));
    }
  }
  return found;
}

std::string_view trimmed(std::string_view v) {
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
  return v;
}

// The numbers of a list such as a viewBox ("0 0 100 100", "0,0,100,100").
std::vector<double> numbers(std::string_view v) {
  std::vector<double> out;
  std::size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && (std::isspace(static_cast<unsigned char>(v[i])) || v[i] == ',')) ++i;
    if (i >= v.size()) break;
    double d = 0;
    const auto [end, ec] = std::from_chars(v.data() + i, v.data() + v.size(), d);
    // One bad item empties the whole list, so "0 0 100 x" yields no numbers and fails the caller's
    // test for four.
    if (ec != std::errc()) return {};
    out.push_back(d);
    i = std::size_t(end - v.data());
  }
  return out;
}

// A length's number and unit ("12", "12px", "50%"); nothing when it does not start with a number.
std::optional<std::pair<double, std::string_view>> length(std::string_view v) {
  v = trimmed(v);
  // std::from_chars takes a minus sign but no plus sign, so a plus is dropped first. It also reads
  // "inf" and "nan", which is why the result is tested with isfinite.
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  double d = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  if (ec != std::errc() || !std::isfinite(d)) return std::nullopt;
  return std::pair{d, trimmed(v.substr(std::size_t(end - v.data())))};
}

// Units a length may use, with what one of them is worth at most in user units.
double unit_scale(std::string_view unit) {
  if (unit.empty() || unit == "px") return 1;
  if (unit == "pt") return 1.34;
  if (unit == "pc") return 16;
  if (unit == "mm") return 3.78;
  if (unit == "cm") return 37.8;
  if (unit == "in") return 96;
  if (unit == "em" || unit == "ex") return 16;
  // Callers have to test for this negative value before they trust the product; they refuse the
  // file on it.
  return -1;
}

bool reference_allowed(std::string_view v) {
  v = trimmed(v);
  return v.starts_with("#") || v.starts_with("data:image/png;") || v.starts_with("data:image/jpeg;");
}

std::string check_references(std::string_view text) {
  for (std::string_view name : {"href", "xlink:href"}) {
    for (std::string_view v : values_of(text, name)) {
      if (!reference_allowed(v)) return "refers to something outside itself (" + std::string(name) + ")";
    }
  }
  for (std::size_t at = text.find("url("); at != std::string_view::npos; at = text.find("url(", at + 1)) {
    // Blanks and one opening quote are stepped over, so url( "#a" ) is judged from "#a" on. What
    // follows the reference may stay, as only its start is compared.
    std::string_view rest = trimmed(text.substr(at + 4));
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) rest.remove_prefix(1);
    if (!reference_allowed(rest)) return "refers to something outside itself (url)";
  }
  return {};
}

// Event handlers: an attribute whose name starts with "on" (onload=, onclick=, ...).
bool has_event_handler(std::string_view text) {
  for (std::size_t at = text.find("on"); at != std::string_view::npos; at = text.find("on", at + 1)) {
    // Whitespace has to come before "on", so the end of "icon=" is no handler. The test below also
    // wants at least one letter after it, so "on=" is none either.
    if (at == 0 || !std::isspace(static_cast<unsigned char>(text[at - 1]))) continue;
    std::size_t i = at + 2;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > at + 2 && i < text.size() && text[i] == '=') return true;
  }
  return false;
}

}  // namespace

std::string svg_refusal(std::span<const std::uint8_t> svg) {
  const std::string text = lower(std::string_view(reinterpret_cast<const char*>(svg.data()), svg.size()));
  // In UTF-16 text a NUL byte sits beside each ASCII letter, and the searches below would not
  // match there.
  if (text.find('\0') != std::string::npos) return "holds a NUL byte";
  // These are plain substring searches, so a comment or a caption that holds one of them is
  // refused as well.
  for (std::string_view banned : {"<!doctype", "<!entity", "<script", "<foreignobject", "xinclude", "<xi:",
                                  "@import", "javascript:"}) {
    if (text.find(banned) != std::string::npos) return "holds \"" + std::string(banned) + "\"";
  }
  if (has_event_handler(text)) return "holds an event handler";
  if (std::string why = check_references(text); !why.empty()) return why;

  double extent = 0;  // the drawing's larger side in user units
  const auto boxes = values_of(text, "viewbox");
  for (std::string_view box : boxes) {
    const auto n = numbers(box);
    if (n.size() != 4 || !std::all_of(n.begin(), n.end(), [](double d) { return std::isfinite(d) && std::abs(d) <= kMaxExtent; }) ||
        n[2] <= 0 || n[3] <= 0)
      return "has a viewBox that is no sane box";
    // A viewBox of "0 0 200 100" makes the extent 200; with several boxes the longest side counts.
    extent = std::max({extent, n[2], n[3]});
  }
  for (std::string_view name : {"width", "height"}) {
    for (std::string_view v : values_of(text, name)) {
      const auto l = length(v);
      if (!l) continue;  // "auto" and the like
      // A percentage gets scale 0, so it cannot be too large and adds nothing to the extent,
      // though a negative one is still refused. "2000in" gives 2000 * 96 = 192000, over
      // kMaxExtent.
      const double scale = l->second == "%" ? 0 : unit_scale(l->second);
      if (scale < 0 || l->first < 0 || l->first * scale > kMaxExtent) return "has an absurd " + std::string(name);
      if (boxes.empty()) extent = std::max(extent, l->first * scale);
    }
  }
  // With no viewBox and no usable size the extent would stay 0 and refuse every stroke wider than
  // 0, so the largest allowed extent stands in.
  if (extent <= 0) extent = kMaxExtent;
  for (std::string_view v : values_of(text, "stroke-width")) {
    const auto l = length(v);
    if (!l) return "has a stroke-width that is no number";
    // With an extent of 200, "50%" is worth 50 * 2 = 100 and passes, while "201" is refused.
    const double scale = l->second == "%" ? extent / 100 : unit_scale(l->second);
    if (scale < 0 || l->first < 0 || l->first * scale > extent) return "has a stroke wider than the drawing";
  }
  return {};
}

}  // namespace colouring::import
