/*
 * Looks up an embedded seed file by its exact name, case included.
 */
#include "devserver/seed_files.h"

namespace devserver {

std::optional<std::string_view> seed_file(std::string_view name) {
  for (const SeedFile& file : seed_files()) {
    if (file.name == name) return file.content;
  }
  return std::nullopt;
}

}  // namespace devserver
