/*
 * Finds the home and config folders from the environment and reads one named folder out of the
 * text of user-dirs.dirs. user_dir loads the text and passes it to parse_user_dir, which picks the
 * line for the key; folder_of then turns that line's value into a path, with unquote doing the
 * text work. The parsing steps answer nothing for a value they cannot use, and no state is kept
 * between calls.
 */
#include "platform/store/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHome = "$HOME";
constexpr std::size_t kMostFileBytes = 64 * 1024;  // the file lists a dozen folders

std::string_view trim_left(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The text between the double quotes of `value` with its escapes undone, or nothing when the
// value is not one quoted word or holds something a shell would expand.
std::optional<std::string> unquote(std::string_view value) {
  if (value.empty() || value.front() != '"') return std::nullopt;
  std::string out;
  bool closed = false;
  std::size_t i = 1;
  for (; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '"') {
      closed = true;
      ++i;
      break;
    }
    if (c == '\\') {
      // A backslash with nothing after it makes the value unusable. Otherwise the next character
      // is taken as it is, so an escaped quote does not end the text.
      if (++i == value.size()) return std::nullopt;
      out += value[i];
      continue;
    }
    if (c == '`') return std::nullopt;
    if (c == '$') {
      // Only a leading $HOME, kept as a marker the caller replaces.
      if (!out.empty() || value.substr(i, kHome.size()) != kHome) return std::nullopt;
      const std::size_t after = i + kHome.size();
      // A longer name such as $HOMEDIR is another variable, so only a slash or the closing quote
      // may follow.
      if (after < value.size() && value[after] != '/' && value[after] != '"') return std::nullopt;
      out += kHome;
      // The loop's own step then lands on the character after the marker: with the dollar sign at
      // 1, after is 6, i becomes 5 and the next round reads 6.
      i = after - 1;
      continue;
    }
    out += c;
  }
  // Here i is just past the closing quote; only blanks may follow it.
  if (!closed || !trim_left(value.substr(i)).empty()) return std::nullopt;
  if (out.find('\0') != std::string::npos) return std::nullopt;
  return out;
}

std::optional<fs::path> folder_of(std::string_view value, const fs::path& home) {
  const auto text = unquote(value);
  if (!text) return std::nullopt;
  fs::path folder;
  if (text->starts_with(kHome)) {
    if (home.empty()) return std::nullopt;
    // relative_path drops the leading slash: joining an absolute path would replace home instead
    // of extending it.
    folder = home / fs::path(text->substr(kHome.size())).relative_path();
  } else if (fs::path(*text).is_absolute()) {
    folder = *text;
  } else {
    return std::nullopt;
  }
  folder = folder.lexically_normal();
  // Appending an empty part gives both sides a trailing slash, so /home/u and /home/u/ compare
  // equal.
  if (!home.empty() && (folder / "").lexically_normal() == (home / "").lexically_normal()) return std::nullopt;
  return folder;
}

}  // namespace

fs::path home_folder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  // The call also returns 0 when the account has no entry, and found is then null.
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

fs::path config_folder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute()) return xdg;
  const fs::path home = home_folder();
  return home.empty() ? fs::path() : home / ".config";
}

std::optional<fs::path> parse_user_dir(std::string_view text, std::string_view key, const fs::path& home) {
  // Only the last line for the key is read as a folder: the lines before it cannot count.
  std::optional<std::string_view> last;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = trim_left(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The equals sign must follow the key directly, so a longer key that starts the same way does
    // not match.
    if (!line.starts_with(key) || line.substr(key.size()).substr(0, 1) != "=") continue;
    last = line.substr(key.size() + 1);
  }
  return last ? folder_of(*last, home) : std::nullopt;
}

std::optional<fs::path> user_dir(const fs::path& config_folder, std::string_view key, const fs::path& home) {
  if (config_folder.empty()) return std::nullopt;
  std::ifstream in(config_folder / "user-dirs.dirs", std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  text.resize(kMostFileBytes);
  in.read(text.data(), std::streamsize(text.size()));
  // A file shorter than the buffer ends the read early; gcount still tells how many bytes arrived.
  text.resize(std::size_t(in.gcount()));
  return parse_user_dir(text, key, home);
}

}  // namespace platform
