/*
 * Stores a picture's progress as numbered generations in one folder. A save writes the step log,
 * blocks and canvas into that folder, then a generation folder with the thumbnail and a
 * checksummed state naming those files, and last the pointer file, which makes the new generation
 * current. Reading goes from pointer to state to files, and falls back one generation if a check
 * fails. Generations can share files: appending keeps the old bytes, and each state records the
 * length and checksum of the part it covers. Cleanup runs only after the pointer has moved.
 */
#include "game/progress_unit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <set>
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
constexpr std::string_view kThumbnailFile = "thumbnail.png";
// Version 1: the generation's folder held its own step log and canvas.
constexpr std::string_view kHeaderV1 = "tolvek-progress 1";
// Must stay as long as kHeaderV1: decode_state skips this many characters for either version.
constexpr std::string_view kHeader = "tolvek-progress 2";

std::string generation_name(std::uint64_t n) { return "g" + std::to_string(n); }

// The whole name must be `g` and decimal digits: "g12" gives 12, while "g", "g1x" and a number too
// large for 64 bits give nothing. A pointer file ending in a newline would be refused too.
std::optional<std::uint64_t> generation_number(std::string_view name) {
  std::uint64_t n = 0;
  if (name.size() < 2 || name[0] != 'g') return std::nullopt;
  const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return n;
}

std::string in(std::string_view folder, std::string_view file) { return std::string(folder) + "/" + std::string(file); }

std::string_view text_of(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// A name a state may refer to: a file of the unit's folder, or of one of its generations.
bool plain_name(std::string_view name) {
  // The name is joined to the unit's folder when its file is opened, so it must not lead outside.
  // "steps-7" and "g3/canvas.png" pass; "../x" and "g3/a/b" fail on the slash test, and ".x" fails
  // on its first character.
  const auto slash = name.find('/');
  if (slash != std::string_view::npos && (!generation_number(name.substr(0, slash)) || name.find('/', slash + 1) != name.npos)) {
    return false;
  }
  const std::string_view file = slash == name.npos ? name : name.substr(slash + 1);
  return !file.empty() && file[0] != '.' && std::all_of(file.begin(), file.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
  });
}

// "<what> <name> <size> <crc>" or "<what> none".
void describe(std::ostringstream& out, std::string_view what, const std::optional<Unit_File>& file, bool named = true) {
  out << what;
  if (file) {
    if (named) out << ' ' << file->name;
    out << ' ' << file->size << ' ' << file->crc;
  } else {
    out << " none";
  }
  out << '\n';
}

struct State {
  Picture_Colours colours;
  Unit_Layout layout;
  std::optional<Unit_File> thumbnail;  // in the generation's folder
};

// Writes lines of text in the fixed order decode_state reads them. The last line is a checksum of
// everything above it, so a new field belongs before that line and in both functions.
std::string encode_state(const State& state) {
  std::ostringstream out;
  out << kHeader << "\npresses " << state.colours.presses << "\ndone " << (state.colours.done ? 1 : 0) << "\ntints";
  for (platform::Rgba32 c : state.colours.tints) {
    // Eight hex digits and the terminator; red 255, green 128, blue 0, alpha 255 becomes ff8000ff.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    out << ' ' << hex;
  }
  out << '\n';
  describe(out, "steps", state.layout.steps);
  describe(out, "canvas", state.layout.canvas);
  describe(out, "blocks", state.layout.blocks);
  describe(out, "thumbnail", state.thumbnail, false);
  std::string body = out.str();
  return body + "check " + std::to_string(crc_of(body)) + "\n";
}

// Reads "<size> <crc>" (named: "<name> <size> <crc>") after the word `what`, or "none".
bool read_file_line(std::istringstream& lines, std::string_view what, bool named, std::optional<Unit_File>& file) {
  std::string word, first;
  if (!(lines >> word) || word != what || !(lines >> first)) return false;
  if (first == "none") return true;
  Unit_File f;
  if (named) {
    f.name = first;
    if (!plain_name(f.name) || !(lines >> f.size)) return false;
  } else {
    std::istringstream number(first);
    if (!(number >> f.size)) return false;
  }
  if (!(lines >> f.crc)) return false;
  file = std::move(f);
  return true;
}

// The state of generation `generation`; the files of a version 1 state are named inside it.
std::optional<State> decode_state(std::string_view text, const std::string& generation) {
  const auto check_at = text.rfind("check ");
  const bool v1 = text.starts_with(kHeaderV1);
  if (check_at == std::string_view::npos || !(v1 || text.starts_with(kHeader))) return std::nullopt;
  const std::string_view body = text.substr(0, check_at);
  std::uint32_t crc = 0;
  const std::string_view tail = text.substr(check_at + 6);
  const auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), crc);
  // Exactly one newline must follow the checksum, so a state cut short at its end, or with text
  // added after it, is refused before its fields are parsed.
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
  // The number of tints is not stored; taking the rest of this line keeps the next line's words
  // from being read as colours.
  if (!(lines >> word) || word != "tints" || !std::getline(lines, tints)) return std::nullopt;
  std::istringstream each(tints);
  for (std::string hex; each >> hex;) {
    std::uint32_t v = 0;
    const auto [at, bad] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    if (hex.size() != 8 || bad != std::errc() || at != hex.data() + hex.size()) return std::nullopt;
    state.colours.tints.push_back({std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
  }
  // Version 1 states carry no file names and no blocks line. In generation g4 the step log gets
  // the name "g4/steps", and the slash later tells remove_unreferenced that the file lives in a
  // generation's folder.
  if (v1) {
    auto& layout = state.layout;
    if (!read_file_line(lines, "steps", false, layout.steps) || !read_file_line(lines, "canvas.png", false, layout.canvas) ||
        !read_file_line(lines, kThumbnailFile, false, state.thumbnail)) {
      return std::nullopt;
    }
    if (layout.steps) layout.steps->name = in(generation, "steps");
    if (layout.canvas) layout.canvas->name = in(generation, "canvas.png");
  } else if (!read_file_line(lines, "steps", true, state.layout.steps) ||
             !read_file_line(lines, "canvas", true, state.layout.canvas) ||
             !read_file_line(lines, "blocks", true, state.layout.blocks) ||
             !read_file_line(lines, "thumbnail", false, state.thumbnail)) {
    return std::nullopt;
  }
  if (lines >> word) return std::nullopt;
  return state;
}

// What of a file the check describes (the whole file, or its first check.size bytes), or nothing
// when it is missing, shorter or differs.
std::optional<Bytes> checked(const platform::DataFolder& data, const std::string& name, const Unit_File& check) {
  auto bytes = data.read(name);
  if (!bytes || bytes->size() < check.size) {
    platform::log_line("Progress: " + name + " is missing or damaged");
    return std::nullopt;
  }
  // A file may have grown since the state was written: if the state recorded 100 bytes and a later
  // save appended 40, the first 100 are kept and checked and the rest is ignored.
  bytes->resize(std::size_t(check.size));
  if (crc_of(*bytes) != check.crc) {
    platform::log_line("Progress: " + name + " is damaged");
    return std::nullopt;
  }
  return bytes;
}

std::optional<State> read_state(const platform::DataFolder& data, const std::string& folder, std::uint64_t generation) {
  const std::string name = generation_name(generation);
  const auto state_file = data.read(in(in(folder, name), kStateFile));
  if (!state_file) return std::nullopt;
  auto state = decode_state(text_of(*state_file), name);
  if (!state) platform::log_line("Progress: " + in(in(folder, name), kStateFile) + " is damaged");
  return state;
}

// Reads a generation all or nothing: when a file it needs is missing or fails its check there is
// no result, so the caller can try another generation. With `whole` false only the state and the
// thumbnail are read; the layout is still filled in, its files unopened.
std::optional<Progress_Files> read_generation(const platform::DataFolder& data, const std::string& folder,
                                              std::uint64_t generation, bool whole) {
  const auto state = read_state(data, folder, generation);
  if (!state) return std::nullopt;
  Progress_Files files;
  files.colours = state->colours;
  files.layout = state->layout;
  if (state->thumbnail &&
      !(files.thumbnail = checked(data, in(in(folder, generation_name(generation)), kThumbnailFile), *state->thumbnail))) {
    return std::nullopt;
  }
  if (!whole) return files;
  const Unit_Layout& layout = state->layout;
  for (auto [file, into] : {std::pair{&layout.steps, &files.steps}, std::pair{&layout.blocks, &files.blocks}}) {
    if (!*file) continue;
    auto bytes = checked(data, in(folder, (*file)->name), **file);
    if (!bytes) return std::nullopt;
    *into = std::move(*bytes);
  }
  if (layout.canvas && !(files.canvas = checked(data, in(folder, layout.canvas->name), *layout.canvas))) {
    return std::nullopt;
  }
  return files;
}

std::optional<std::uint64_t> current_generation(const platform::DataFolder& data, const std::string& folder) {
  const auto pointer = data.read(in(folder, kPointerFile));
  if (!pointer) return std::nullopt;
  return generation_number(text_of(*pointer));
}

// The current generation, or the one before it when the current one does not read.
std::optional<Progress_Files> read_unit(const platform::DataFolder& data, std::string_view key, bool whole) {
  const std::string folder = progress_folder(key);
  const auto current = current_generation(data, folder);
  if (!current) return std::nullopt;
  if (auto files = read_generation(data, folder, *current, whole)) return files;
  // Generation 0 has none before it, and subtracting would wrap. Going back one can work because
  // save_progress keeps the generation it replaced, together with the files its state names.
  if (*current == 0) return std::nullopt;
  return read_generation(data, folder, *current - 1, whole);
}

// Appends `bytes` to the file at `path` after its first `keep` bytes (dropping what a save that
// did not finish left after them) and syncs it; the new size and checksum, or nothing (logged).
std::optional<Unit_File> append_to(const fs::path& path, const Unit_File& base, std::span<const std::uint8_t> bytes) {
  // Opened without O_CREAT, so a missing file is a failure instead of a new file holding only the
  // tail.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  // Logs before closing, because close may change errno.
  auto fail = [&](std::string_view what) {
    platform::log_line("Progress: cannot " + std::string(what) + " " + path.string() + ": " +
                       std::error_code(errno, std::generic_category()).message());
    if (fd >= 0) ::close(fd);
    return std::nullopt;
  };
  if (fd < 0) return fail("open");
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail("read the size of");
  if (std::uint64_t(info.st_size) < base.size) {
    errno = EINVAL;
    return fail("append to a shortened");
  }
  // Cuts back to base.size and no further, so generations that recorded this length or a shorter
  // one still find their bytes unchanged.
  if (::ftruncate(fd, off_t(base.size)) != 0) return fail("cut");
  std::uint64_t at = base.size;
  for (std::span<const std::uint8_t> left = bytes; !left.empty();) {
    const ssize_t n = ::pwrite(fd, left.data(), left.size(), off_t(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("append to");
    left = left.subspan(std::size_t(n));
    at += std::uint64_t(n);
  }
  // The bytes are synced before save_progress writes a state that counts them.
  if (::fsync(fd) != 0) return fail("sync");
  ::close(fd);
  // The new checksum continues from the old one over the added bytes, so the part already in the
  // file is not read back.
  return Unit_File{base.name, at, crc_after(base.crc, bytes)};
}

// Writes one shared part of a save: a new file named `fresh`, or the bytes added to the base's.
std::optional<std::optional<Unit_File>> write_part(const platform::DataFolder& data, const std::string& folder,
                                                   const std::optional<Unit_File>& base, const Progress_Save::Part& part,
                                                   const std::string& fresh) {
  // The outer optional says whether the write succeeded, the inner one whether the unit has such a
  // file afterwards. A restart without bytes drops the file, no restart and no bytes keeps the
  // base as it is, and bytes without a restart need a base to append to.
  if (part.restart) {
    if (part.bytes.empty()) return std::optional<Unit_File>();
    if (!data.write(in(folder, fresh), part.bytes)) return std::nullopt;
    return std::optional<Unit_File>(Unit_File{fresh, part.bytes.size(), crc_of(part.bytes)});
  }
  if (part.bytes.empty()) return base;
  if (!base) {
    platform::log_line("Progress: " + folder + " has no file to append to");
    return std::nullopt;
  }
  const auto path = data.path_of(in(folder, base->name));
  if (!path) return std::nullopt;
  auto appended = append_to(*path, *base, part.bytes);
  if (!appended) return std::nullopt;
  return std::optional<Unit_File>(std::move(*appended));
}

// Removes every generation but those of `keep`, and every shared file that none of `layouts`
// names: what earlier saves left, and leftovers of a save that did not finish.
void remove_unreferenced(const platform::DataFolder& data, const std::string& folder, std::set<std::uint64_t> keep,
                         std::initializer_list<const Unit_Layout*> layouts) {
  const auto path = data.path_of(folder);
  if (!path) return;
  std::set<std::string> named;
  for (const Unit_Layout* layout : layouts) {
    for (const auto* file : {&layout->steps, &layout->canvas, &layout->blocks}) {
      if (!*file) continue;
      named.insert((*file)->name);
      // A file of an earlier version's generation keeps its generation.
      const auto slash = (*file)->name.find('/');
      // The dereference relies on plain_name, which lets a slash through only after a valid
      // generation name.
      if (slash != std::string::npos) keep.insert(*generation_number(std::string_view((*file)->name).substr(0, slash)));
    }
  }
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(*path, error)) {
    const std::string name = entry.path().filename().string();
    // After generation 8 is saved over 7, g7 and g8 stay; g6 goes unless a layout names a file in
    // it. steps-5 stays while either state names it, and canvas-6.png goes once neither does.
    const auto n = generation_number(name);
    const bool kept = n ? keep.contains(*n) : name == kPointerFile || named.contains(name);
    if (!kept) fs::remove_all(entry.path(), error);
  }
}

}  // namespace

std::string progress_folder(std::string_view picture_key) { return "progress/" + std::string(picture_key); }

// Returns the new layout, which the caller can pass as the base of its next save, or nothing on
// failure. `save.base` must describe the files as they are on disk, since parts that are not
// restarted are appended to it or named again from it.
std::optional<Unit_Layout> save_progress(const platform::DataFolder& data, std::string_view key, const Progress_Save& save) {
  const std::string folder = progress_folder(key);
  const auto current = current_generation(data, folder);
  const std::uint64_t next = current ? *current + 1 : 1;
  const std::string generation = in(folder, generation_name(next));
  const std::string number = std::to_string(next);
  auto remove_generation = [&] {
    if (const auto path = data.path_of(generation)) {
      std::error_code error;
      fs::remove_all(*path, error);
    }
  };
  remove_generation();  // left by a save that did not finish
  State state;
  state.colours = save.colours;
  state.layout.canvas = save.base.canvas;
  bool ok = true;
  if (save.canvas) {
    // The generation number gives each canvas a file name of its own, so the canvas the current
    // generation names is not overwritten.
    const Unit_File canvas{"canvas-" + number + ".png", save.canvas->size(), crc_of(*save.canvas)};
    ok = data.write(in(folder, canvas.name), *save.canvas);
    state.layout.canvas = canvas;
  }
  for (auto [base, part, into, stem] :
       {std::tuple{&save.base.steps, &save.steps, &state.layout.steps, "steps-"},
        std::tuple{&save.base.blocks, &save.blocks, &state.layout.blocks, "blocks-"}}) {
    if (!ok) break;
    auto written = write_part(data, folder, *base, *part, stem + number);
    ok = written.has_value();
    if (ok) *into = std::move(*written);
  }
  // Unlike the shared parts, a thumbnail is not carried over: a save without one gives a state
  // that says "none".
  if (ok && save.thumbnail) {
    ok = data.write(in(generation, kThumbnailFile), *save.thumbnail);
    state.thumbnail = Unit_File{std::string(kThumbnailFile), save.thumbnail->size(), crc_of(*save.thumbnail)};
  }
  ok = ok && data.write(in(generation, kStateFile), encode_state(state));
  // This write commits the save. Until then readers follow the old pointer, so it must come last,
  // after everything it leads to.
  ok = ok && data.write(in(folder, kPointerFile), generation_name(next));
  // New files this save put in the unit's own folder stay behind; a later successful save removes
  // those that neither of its two layouts names.
  if (!ok) {
    // What this save appended lies past what any generation holds; the next save cuts it off.
    remove_generation();
    return std::nullopt;
  }
  const auto before = current ? read_state(data, folder, *current) : std::nullopt;
  std::set<std::uint64_t> keep{next};
  if (current) keep.insert(*current);
  const Unit_Layout none;
  remove_unreferenced(data, folder, keep, {&state.layout, before ? &before->layout : &none});
  return state.layout;
}

// Saves from an empty base with the step log and blocks restarted, so nothing on disk is appended
// to; either of them being empty leaves the unit without that file.
bool write_progress(const platform::DataFolder& data, std::string_view key, const Progress_Files& files) {
  Progress_Save save;
  save.colours = files.colours;
  save.steps = {files.steps, true};
  save.blocks = {files.blocks, true};
  save.canvas = files.canvas;
  save.thumbnail = files.thumbnail;
  return save_progress(data, key, save).has_value();
}

std::optional<Progress_Files> read_progress(const platform::DataFolder& data, std::string_view key) {
  return read_unit(data, key, true);
}

std::optional<Progress_Files> read_progress_summary(const platform::DataFolder& data, std::string_view key) {
  return read_unit(data, key, false);
}

// Looks only for the pointer file; the generation it names may still fail to read.
bool has_progress(const platform::DataFolder& data, std::string_view key) {
  return data.exists(in(progress_folder(key), kPointerFile));
}

bool remove_progress(const platform::DataFolder& data, std::string_view key) {
  const auto path = data.path_of(progress_folder(key));
  if (!path) return false;
  std::error_code error;
  // Removing a folder that is not there is no error, so a picture that was never saved gives true
  // as well.
  fs::remove_all(*path, error);
  return !error;
}

}  // namespace colouring
