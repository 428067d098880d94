#include "game/art_paths.h"

#include <fstream>
#include <iterator>

#include "platform/base/log.h"

namespace colouring {

std::optional<std::vector<std::uint8_t>> read_art_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    platform::log_line("cannot open " + path.string());
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) {
    platform::log_line("cannot read " + path.string());
    return std::nullopt;
  }
  return bytes;
}

}  // namespace colouring
