/*
 * Works out which folders the game's art is read from, and reads whole files under a size limit.
 * The folder getters share data_folder(), which looks at the environment on every call, while the
 * installed folder is searched for once and kept. read_whole_file() only returns its outcome;
 * read_art_file() turns each failure into a log line and an empty result.
 */
#include "game/art_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "build_info.h"
#include "platform/base/log.h"

namespace colouring {

namespace fs = std::filesystem;

namespace {

// Starts from the running program's own path, so the working directory does not matter:
// /usr/bin/game leads to /usr/share/tolvek-colouring. Without a "pictures" folder there, the
// result is empty.
fs::path find_installed_data_dir() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const fs::path data = (program.parent_path() / build_info::kDataFromBin).lexically_normal();
  return fs::is_directory(data / "pictures", error) ? data : fs::path();
}

#ifndef TOLVEK_ASSETS_DIR
#define TOLVEK_ASSETS_DIR "assets"
#endif
#ifndef TOLVEK_BAKED_PICTURES_DIR
#define TOLVEK_BAKED_PICTURES_DIR ""
#endif

// The folder named by the environment variable, else `installed` in the installed data (the data
// folder itself for ""), else the build's own.
fs::path data_folder(const char* variable, const fs::path& installed, const fs::path& built_in) {
  // A variable set to the empty string counts as unset.
  if (const char* env = std::getenv(variable); env && *env) return env;
  const fs::path data = installed_data_dir();
  if (data.empty()) return built_in;
  // Appending an empty path would add a trailing separator, so the data folder is returned as it
  // is.
  return installed.empty() ? data : data / installed;
}

}  // namespace

fs::path installed_data_dir() {
  static const fs::path dir = find_installed_data_dir();
  return dir;
}

fs::path assets_dir() { return data_folder("TOLVEK_ASSETS", "", TOLVEK_ASSETS_DIR); }

fs::path baked_pictures_dir() { return data_folder("TOLVEK_BAKED_PICTURES", "baked_pictures", TOLVEK_BAKED_PICTURES_DIR); }

FileRead read_whole_file(const std::filesystem::path& path, std::uint64_t max_bytes,
                         std::vector<std::uint8_t>& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? FileRead::missing : FileRead::failed;
  struct stat info {};
  FileRead result = FileRead::ok;
  // Opening a folder for reading succeeds, so the file type has to be checked here.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result = FileRead::failed;
  } else if (std::uint64_t(info.st_size) > max_bytes) {
    result = FileRead::too_large;
  } else {
    out.resize(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
      // read() may deliver less than asked: 10 bytes can come as 4 and then 6, so each call
      // continues at `done`. An interrupted call is repeated.
      const ssize_t count = ::read(fd, out.data() + done, out.size() - done);
      if (count > 0) {
        done += std::size_t(count);
      } else if (count == 0 || errno != EINTR) {
        break;
      }
    }
    // A file cut short while it is read is as unusable as one that cannot be read.
    if (done != out.size()) result = FileRead::failed;
  }
  ::close(fd);
  // After `failed`, `out` may already be resized and partly filled, so callers use it only on
  // `ok`.
  return result;
}

std::optional<std::vector<std::uint8_t>> read_art_file(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  switch (read_whole_file(path, kMaxArtFileBytes, bytes)) {
    case FileRead::ok:
      return bytes;
    case FileRead::missing:
      platform::log_line("cannot open " + path.string());
      return std::nullopt;
    case FileRead::too_large:
      platform::log_line(path.string() + " is larger than an art file may be");
      return std::nullopt;
    case FileRead::failed:
      break;
  }
  platform::log_line("cannot read " + path.string());
  return std::nullopt;
}

}  // namespace colouring
