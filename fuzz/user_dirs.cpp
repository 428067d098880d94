// Any bytes as a user-dirs.dirs file, asked for two folders: a folder it gives is absolute and is
// not the home folder itself, and a line for the key added at the end decides, whether it gives a
// folder or is unusable.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/store/user_dirs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path home = "/home/player";
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::string_view key : {"XDG_PICTURES_DIR", "XDG_DOCUMENTS_DIR"}) {
    const auto folder = platform::parse_user_dir(text, key, home);
    if (!folder) continue;
    fuzz::expect(folder->is_absolute(), "a user folder that is not absolute");
    fuzz::expect((*folder / "").lexically_normal() != (home / "").lexically_normal(),
                 "the home folder given as a user folder");
  }
  const std::string last = std::string(text) + "\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  fuzz::expect(platform::parse_user_dir(last, "XDG_PICTURES_DIR", home) == home / "Bilder", "the last line does not decide");
  const std::string unusable = std::string(text) + "\nXDG_PICTURES_DIR=\"$(pictures)\"";
  fuzz::expect(!platform::parse_user_dir(unusable, "XDG_PICTURES_DIR", home), "an unusable last line does not decide");
  return 0;
}
