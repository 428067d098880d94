#pragma once
// The player's own pictures, kept in the data folder's "my_pictures": one folder each, named by
// the picture's key, holding the file it was made from ("source"), its entry of the picture cache's
// form (the lines over white, the lines alone and every region: "<key>-<size>.pixels"), its
// thumbnail ("<key>-thumb<size>.pixels") and "picture.json" (title, regions, when it was added).
// A picture's folder is written whole beside its place and renamed into it, so a picture is there
// entirely or not at all; a half-written one left by a crash is removed when the pictures are
// next listed. Clearing all data removes the whole folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/import/picture_builder.h"

namespace colouring::import {

inline constexpr std::string_view kOwnPicturesFolder = "my_pictures";

struct OwnPicture {
  std::string key;  // the folder's name, and the picture's key for its progress
  std::string title;
  int regions = 0;
  std::int64_t added = 0;  // milliseconds since the epoch
  std::filesystem::path folder;
};

// The pictures in data_root/my_pictures, oldest first; an unusable folder is skipped (logged).
std::vector<OwnPicture> list_own_pictures(const std::filesystem::path& data_root);

// Keeps a new picture; nothing (logged) when it cannot be written. A picture of the same key
// (the same lines and regions) is the one already kept.
std::optional<OwnPicture> store_own_picture(const std::filesystem::path& data_root, std::span<const std::uint8_t> source,
                                            std::string_view title, const BuiltPicture& built);

// Removes the picture's folder; false (logged) when it stays.
bool remove_own_picture(const OwnPicture& picture);

}  // namespace colouring::import
