#include "platform/store/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/base/log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Names tried before giving up: a folder holding this many exports of one day is not usable.
constexpr int kMostNumberedNames = 10'000;

bool fail(std::string_view action, const fs::path& path, int error_number) {
  log_line("File: cannot " + std::string(action) + " " + path.string() + ": " +
           std::error_code(error_number, std::generic_category()).message());
  return false;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(std::size_t(written));
  }
  return true;
}

// Makes a finished rename survive a power cut as well.
void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string numbered_name(std::string_view stem, int number, std::string_view extension) {
  std::string name(stem);
  if (number > 1) name += "-" + std::to_string(number);
  return name += extension;
}

}  // namespace

bool write_file_atomically(const fs::path& target, std::span<const std::uint8_t> bytes, mode_t mode) {
  const fs::path folder = target.parent_path();
  std::string temp = (folder / ".partial-XXXXXX").string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail("create a temporary file beside", target, errno);

  // fchmod on the open file sets the mode exactly, whatever the umask.
  bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  int error_number = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error_number = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error_number = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail("write", target, error_number);
  }
  sync_folder(folder);
  return true;
}

std::optional<fs::path> write_new_file(const fs::path& folder, std::string_view stem, std::string_view extension,
                                       std::span<const std::uint8_t> bytes, mode_t mode) {
  for (int number = 1; number <= kMostNumberedNames; ++number) {
    const fs::path target = folder / numbered_name(stem, number, extension);
    // The empty file holds the name while the bytes are written beside it and renamed over it.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      fail("create", target, errno);
      return std::nullopt;
    }
    ::close(fd);
    if (write_file_atomically(target, bytes, mode)) return target;
    ::unlink(target.c_str());
    return std::nullopt;
  }
  log_line("File: every name for " + std::string(stem) + " in " + folder.string() + " is taken");
  return std::nullopt;
}

}  // namespace platform
