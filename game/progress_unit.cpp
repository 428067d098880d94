#include "game/progress_unit.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "game/checksum.h"
#include "platform/base/log.h"

namespace colouring {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::string_view kPointerFile = "current";
constexpr std::string_view kStateFile = "state";
constexpr std::string_view kStepsFile = "steps";
constexpr std::string_view kCanvasFile = "canvas.png";
constexpr std::string_view kThumbnailFile = "thumbnail.png";
constexpr std::string_view kHeader = "tolvek-progress 1";

std::string generation_name(std::uint64_t n) { return "g" + std::to_string(n); }

std::optional<std::uint64_t> generation_number(std::string_view name) {
  std::uint64_t n = 0;
  if (name.size() < 2 || name[0] != 'g') return std::nullopt;
  const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return n;
}

std::string in(std::string_view folder, std::string_view file) { return std::string(folder) + "/" + std::string(file); }

void describe(std::ostringstream& out, std::string_view name, const Bytes* file) {
  out << name;
  if (file) {
    out << ' ' << file->size() << ' ' << crc_of(*file);
  } else {
    out << " none";
  }
  out << '\n';
}

std::string encode_state(const Progress_Files& files) {
  std::ostringstream out;
  out << kHeader << "\npresses " << files.colours.presses << "\ndone " << (files.colours.done ? 1 : 0) << "\ntints";
  for (platform::Rgba32 c : files.colours.tints) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    out << ' ' << hex;
  }
  out << '\n';
  describe(out, kStepsFile, &files.steps);
  describe(out, kCanvasFile, files.canvas ? &*files.canvas : nullptr);
  describe(out, kThumbnailFile, files.thumbnail ? &*files.thumbnail : nullptr);
  std::string body = out.str();
  return body + "check " + std::to_string(crc_of(body)) + "\n";
}

struct File_Check {
  bool present = false;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
};

struct State {
  Picture_Colours colours;
  File_Check steps, canvas, thumbnail;
};

std::optional<State> decode_state(std::string_view text) {
  const auto check_at = text.rfind("check ");
  if (check_at == std::string_view::npos || !text.starts_with(kHeader)) return std::nullopt;
  const std::string_view body = text.substr(0, check_at);
  std::uint32_t crc = 0;
  const std::string_view tail = text.substr(check_at + 6);
  const auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), crc);
  if (error != std::errc() || std::string_view(end, tail.data() + tail.size()) != "\n" || crc != crc_of(body)) {
    return std::nullopt;
  }
  std::istringstream lines{std::string(body.substr(kHeader.size()))};
  State state;
  std::string word, tints;
  int done = 0;
  if (!(lines >> word) || word != "presses" || !(lines >> state.colours.presses) || state.colours.presses < 0) {
    return std::nullopt;
  }
  if (!(lines >> word) || word != "done" || !(lines >> done)) return std::nullopt;
  state.colours.done = done != 0;
  if (!(lines >> word) || word != "tints" || !std::getline(lines, tints)) return std::nullopt;
  std::istringstream each(tints);
  for (std::string hex; each >> hex;) {
    std::uint32_t v = 0;
    const auto [at, bad] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    if (hex.size() != 8 || bad != std::errc() || at != hex.data() + hex.size()) return std::nullopt;
    state.colours.tints.push_back({std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
  }
  for (auto [name, check] : {std::pair{kStepsFile, &state.steps}, std::pair{kCanvasFile, &state.canvas},
                             std::pair{kThumbnailFile, &state.thumbnail}}) {
    std::string size;
    if (!(lines >> word) || word != name || !(lines >> size)) return std::nullopt;
    if (size == "none") continue;
    check->present = true;
    std::istringstream number(size);
    if (!(number >> check->size) || !(lines >> check->crc)) return std::nullopt;
  }
  if (lines >> word) return std::nullopt;
  return state;
}

// The file of a generation as its state describes it, or nothing when it is missing or differs.
std::optional<Bytes> checked(const platform::DataFolder& data, const std::string& name, const File_Check& check) {
  auto bytes = data.read(name);
  if (!bytes || bytes->size() != check.size || crc_of(*bytes) != check.crc) {
    platform::log_line("Progress: " + name + " is missing or damaged");
    return std::nullopt;
  }
  return bytes;
}

std::optional<Progress_Files> read_generation(const platform::DataFolder& data, const std::string& folder, bool whole) {
  const auto state_file = data.read(in(folder, kStateFile));
  if (!state_file) return std::nullopt;
  const auto state = decode_state(std::string_view(reinterpret_cast<const char*>(state_file->data()), state_file->size()));
  if (!state) {
    platform::log_line("Progress: " + folder + "/" + std::string(kStateFile) + " is damaged");
    return std::nullopt;
  }
  Progress_Files files;
  files.colours = state->colours;
  if (state->thumbnail.present && !(files.thumbnail = checked(data, in(folder, kThumbnailFile), state->thumbnail))) {
    return std::nullopt;
  }
  if (!whole) return files;
  if (state->steps.present) {
    auto steps = checked(data, in(folder, kStepsFile), state->steps);
    if (!steps) return std::nullopt;
    files.steps = std::move(*steps);
  }
  if (state->canvas.present && !(files.canvas = checked(data, in(folder, kCanvasFile), state->canvas))) {
    return std::nullopt;
  }
  return files;
}

std::optional<std::uint64_t> current_generation(const platform::DataFolder& data, const std::string& folder) {
  const auto pointer = data.read(in(folder, kPointerFile));
  if (!pointer) return std::nullopt;
  return generation_number(std::string_view(reinterpret_cast<const char*>(pointer->data()), pointer->size()));
}

// The current generation, or the one before it when the current one does not read.
std::optional<Progress_Files> read_unit(const platform::DataFolder& data, std::string_view key, bool whole) {
  const std::string folder = progress_folder(key);
  const auto current = current_generation(data, folder);
  if (!current) return std::nullopt;
  if (auto files = read_generation(data, in(folder, generation_name(*current)), whole)) return files;
  if (*current == 0) return std::nullopt;
  return read_generation(data, in(folder, generation_name(*current - 1)), whole);
}

// Every generation but the two named; leftovers of a save that did not finish among them.
void remove_generations_but(const platform::DataFolder& data, const std::string& folder, std::uint64_t keep,
                            std::optional<std::uint64_t> also) {
  const auto path = data.path_of(folder);
  if (!path) return;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(*path, error)) {
    const auto n = generation_number(entry.path().filename().string());
    if (!n || *n == keep || n == also) continue;
    fs::remove_all(entry.path(), error);
  }
}

}  // namespace

std::string progress_folder(std::string_view picture_key) { return "progress/" + std::string(picture_key); }

bool write_progress(const platform::DataFolder& data, std::string_view key, const Progress_Files& files) {
  const std::string folder = progress_folder(key);
  const auto current = current_generation(data, folder);
  const std::uint64_t next = current ? *current + 1 : 1;
  const std::string generation = in(folder, generation_name(next));
  if (const auto path = data.path_of(generation)) {
    std::error_code error;
    fs::remove_all(*path, error);  // left by a save that did not finish
  }
  bool ok = data.write(in(generation, kStepsFile), files.steps);
  if (ok && files.canvas) ok = data.write(in(generation, kCanvasFile), *files.canvas);
  if (ok && files.thumbnail) ok = data.write(in(generation, kThumbnailFile), *files.thumbnail);
  ok = ok && data.write(in(generation, kStateFile), encode_state(files));
  ok = ok && data.write(in(folder, kPointerFile), generation_name(next));
  if (!ok) {
    if (const auto path = data.path_of(generation)) {
      std::error_code error;
      fs::remove_all(*path, error);
    }
    return false;
  }
  remove_generations_but(data, folder, next, current);
  return true;
}

std::optional<Progress_Files> read_progress(const platform::DataFolder& data, std::string_view key) {
  return read_unit(data, key, true);
}

std::optional<Progress_Files> read_progress_summary(const platform::DataFolder& data, std::string_view key) {
  return read_unit(data, key, false);
}

bool has_progress(const platform::DataFolder& data, std::string_view key) {
  return data.exists(in(progress_folder(key), kPointerFile));
}

bool remove_progress(const platform::DataFolder& data, std::string_view key) {
  const auto path = data.path_of(progress_folder(key));
  if (!path) return false;
  std::error_code error;
  fs::remove_all(*path, error);
  return !error;
}

}  // namespace colouring
