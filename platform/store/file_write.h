#pragma once
// Writing whole files so that a reader never sees half of one: the bytes go to a temporary file
// beside the target, are synced, and the temporary file is renamed into place.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include <sys/types.h>

namespace platform {

// Replaces `target` (or creates it) with `bytes`, readable as `mode` says whatever the umask;
// false, with a log line, when it cannot, and the earlier file is then left as it was.
bool write_file_atomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           mode_t mode = 0600);

// Writes `bytes` to a file of `folder` that did not exist before: "<stem><extension>", or when
// that is taken "<stem>-2<extension>", "-3", ... An existing file is never replaced, also when
// another program takes a name at the same moment (the name is taken with an exclusive create).
// The file's path, or nothing (logged) when the folder cannot take it.
std::optional<std::filesystem::path> write_new_file(const std::filesystem::path& folder, std::string_view stem,
                                                    std::string_view extension, std::span<const std::uint8_t> bytes,
                                                    mode_t mode = 0644);

}  // namespace platform
