#pragma once
// The files of devserver/seed, compiled into the server (see embed_seed_files.cmake).
#include <optional>
#include <string_view>
#include <vector>

namespace devserver {

struct SeedFile {
  std::string_view name;  // path relative to devserver/seed, e.g. "lang/en.json"
  std::string_view content;
};

const std::vector<SeedFile>& seed_files();

// The content of one seed file, or nothing when no file has that name.
std::optional<std::string_view> seed_file(std::string_view name);
// The same among other embedded files.
std::optional<std::string_view> seed_file_of(const std::vector<SeedFile>& files, std::string_view name);

}  // namespace devserver
