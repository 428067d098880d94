/*
 * Finds an embedded file by exact name with a linear scan; the first match wins, and an unknown
 * name gives nothing, unlike an empty file.
 */
#include "devserver/seed_files.h"

namespace devserver {

std::optional<std::string_view> seed_file_of(const std::vector<SeedFile>& files, std::string_view name) {
  for (const SeedFile& file : files) {
    if (file.name == name) return file.content;
  }
  return std::nullopt;
}

std::optional<std::string_view> seed_file(std::string_view name) { return seed_file_of(seed_files(), name); }

}  // namespace devserver
