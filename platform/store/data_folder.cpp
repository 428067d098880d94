/*
 * Reads, writes and removes files below one root folder. Methods that take a name first pass it to
 * resolve, which refuses unusable names and yields the normalised full path; remove_all works on
 * the root directly. Writing is handed to write_file_atomically, while reading uses a descriptor
 * that closes itself. The fail helpers log and return false, so a caller can report and return in
 * one expression.
 */
#include "platform/store/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/base/log.h"
#include "platform/store/file_write.h"
#include "platform/store/user_dirs.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

bool fail(std::string_view action, const fs::path& path, std::error_code error) {
  log_line("DataFolder: cannot " + std::string(action) + " " + path.string() + ": " +
           error.message());
  return false;
}

bool fail(std::string_view action, const fs::path& path, int error_number) {
  return fail(action, path, std::error_code(error_number, std::generic_category()));
}

// Closes the descriptor on each way out of read; the negative value of a failed open is held but
// not closed. Copying is off because two owners would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Why a name cannot address a file inside the folder, or nothing when it can.
std::string_view refusal(std::string_view name) {
  if (name.empty()) return "the name is empty";
  // System calls take C strings, so "a\0b" would address the file "a".
  if (name.find('\0') != std::string_view::npos) return "the name holds a NUL byte";
  const fs::path path{std::string(name)};
  if (path.is_absolute()) return "the name is absolute";
  // Looks at the name as given, since normalising would hide such parts: "a/../b" is refused
  // although it would come out as "b".
  for (const fs::path& part : path) {
    if (part == "..") return "the name leaves the folder";
  }
  const fs::path normal = path.lexically_normal();
  if (normal.empty() || normal == ".") return "the name is the folder itself";
  return {};
}

// Stricter than refusal, since a slash is refused as well: the app folder is a single component.
// The explicit length 2 keeps the NUL in the searched set; a view made from the bare literal would
// end before it.
bool is_plain_folder_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

fs::path DataFolder::default_for_app(std::string_view app_name) {
  if (!is_plain_folder_name(app_name)) {
    log_line("DataFolder: \"" + std::string(app_name) + "\" is not a usable folder name");
    return {};
  }
  const fs::path app{std::string(app_name)};
  // Relative values of XDG_DATA_HOME are to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / app;
  }
  const fs::path home = home_folder();
  // An empty home would give the relative path ".local/share/<app>", which depends on the working
  // directory.
  if (home.empty()) {
    log_line("DataFolder: no home folder is known for the data of " + app.string());
    return {};
  }
  return home / ".local" / "share" / app;
}

std::optional<fs::path> DataFolder::resolve(std::string_view name, std::string_view action) const {
  // An empty root, as default_for_app returns on failure, is caught first: joined to a name it
  // would address the working directory.
  const std::string_view why = root_.empty() ? "the data folder is unknown" : refusal(name);
  if (!why.empty()) {
    log_line("DataFolder: refused to " + std::string(action) + " \"" + std::string(name) +
             "\": " + std::string(why));
    return std::nullopt;
  }
  // With root "/r", the name "a//./b" becomes "/r/a/b".
  return root_ / fs::path(std::string(name)).lexically_normal();
}

std::optional<fs::path> DataFolder::path_of(std::string_view name) const {
  return resolve(name, "locate");
}

bool DataFolder::write(std::string_view name, std::span<const std::uint8_t> bytes) const {
  const auto path = resolve(name, "write");
  if (!path) return false;
  std::error_code error;
  // For a name without a slash the parent is the root itself, so the first write also creates the
  // root.
  fs::create_directories(path->parent_path(), error);
  if (error) return fail("create the folder of", *path, error);
  return write_file_atomically(*path, bytes);
}

bool DataFolder::write(std::string_view name, std::string_view text) const {
  return write(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> DataFolder::read(std::string_view name) const {
  const auto path = resolve(name, "read");
  if (!path) return std::nullopt;
  FileDescriptor fd(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    // A missing file is an ordinary answer and stays out of the log.
    if (errno != ENOENT) fail("read", *path, errno);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  struct stat info {};
  // The size is only a hint that saves reallocations. The loop reads to the end of the file, so a
  // size that changes meanwhile does no harm.
  if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode)) bytes.reserve(info.st_size);
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    // A file of 150000 bytes arrives in at least three rounds, such as 65536, 65536 and 18928, and
    // then a count of 0 ends it. An empty file thus gives an empty vector, not nothing. An
    // interrupted read (EINTR) matches neither branch and is tried again.
    const ssize_t count = ::read(fd.get(), chunk, sizeof chunk);
    if (count == 0) return bytes;
    if (count > 0) {
      bytes.insert(bytes.end(), chunk, chunk + count);
    } else if (errno != EINTR) {
      fail("read", *path, errno);
      return std::nullopt;
    }
  }
}

bool DataFolder::exists(std::string_view name) const {
  const auto path = resolve(name, "look for");
  std::error_code error;
  return path && fs::is_regular_file(*path, error);
}

bool DataFolder::remove(std::string_view name) const {
  const auto path = resolve(name, "remove");
  if (!path) return false;
  std::error_code error;
  fs::remove(*path, error);
  // The error alone decides, because remove returns false without an error when nothing was there.
  return !error || fail("remove", *path, error);
}

bool DataFolder::create_folder(std::string_view name) const {
  const auto path = resolve(name, "create folder");
  if (!path) return false;
  std::error_code error;
  fs::create_directories(*path, error);
  return !error || fail("create folder", *path, error);
}

bool DataFolder::remove_all(const std::function<bool(std::string_view name)>& keep) const {
  std::error_code error;
  // A root that is missing, empty or not a folder leaves nothing to remove, which counts as
  // success.
  if (!fs::is_directory(root_, error)) return true;
  bool removed = true, kept = false;
  for (const auto& entry : fs::directory_iterator(root_, error)) {
    const std::string name = entry.path().filename().string();
    if (keep && keep(name)) {
      kept = true;
      continue;
    }
    // A separate code for each entry lets the loop go on after a failure. Once removed is false,
    // nothing sets it back to true.
    std::error_code entry_error;
    fs::remove_all(entry.path(), entry_error);
    if (entry_error) removed = fail("remove", entry.path(), entry_error);
  }
  if (error) return fail("list", root_, error);
  // Tried only when the root should be empty by now; otherwise the kept or stuck entries would
  // make this fail. It reuses error, so the listing error has to be handled before it.
  if (removed && !kept) fs::remove(root_, error);
  return error ? fail("remove", root_, error) : removed;
}

}  // namespace platform
