#pragma once
// The user's home folder and the desktop's named user folders (Pictures, Documents, ...), as
// listed in "user-dirs.dirs" of the user's config folder. That file is written like a shell script
// (XDG_PICTURES_DIR="$HOME/Pictures"); it is read as text and never run.
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// $HOME, else the home folder of the user's account; empty when neither is known.
std::filesystem::path home_folder();

// The user's config folder: $XDG_CONFIG_HOME when it is absolute, else <home>/.config; empty
// without a home folder.
std::filesystem::path config_folder();

// The folder that `text` (the contents of a user-dirs.dirs file) gives to `key`, for example
// "XDG_PICTURES_DIR". The value counts only in the file's own form: a double-quoted absolute path
// or "$HOME/..." (backslash escapes a character); anything else a shell would expand (other
// variables, commands) makes the line unusable. The last line for the key decides; nothing when it
// is missing or unusable, or names the home folder itself (the desktop's way of saying "none").
std::optional<std::filesystem::path> parse_user_dir(std::string_view text, std::string_view key,
                                                    const std::filesystem::path& home);

// The same read from <config folder>/user-dirs.dirs; nothing when the file is missing.
std::optional<std::filesystem::path> user_dir(const std::filesystem::path& config_folder, std::string_view key,
                                              const std::filesystem::path& home);

}  // namespace platform
