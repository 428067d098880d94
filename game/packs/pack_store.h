#pragma once
// The installed picture packs, kept in the data folder's "picture_packs": one folder each, named
// by the pack's key, holding "pack.json" (the pack's key, version, names and its pictures'
// catalogue entries with their titles) and each picture's SVG; the pictures' raster cache entries
// are drawn into the same folder later. A pack's folder is written whole beside its place and
// renamed into it, so a pack is there entirely or not at all (a newer version replaces the older
// one the same way); a half-written one left by a crash is removed when the packs are next
// listed. Clearing all data removes the whole folder. The list of packs last seen on the server is
// kept as "list.json" beside them, for when the server cannot be reached.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "game/packs/pack_format.h"

namespace colouring::packs {

inline constexpr std::string_view kPacksFolder = "picture_packs";

struct InstalledPicture {
  CatalogueEntry entry;  // entry.file lies in the pack's folder
  Texts titles;
};

struct InstalledPack {
  std::string key;
  int version = 0;
  Texts name;
  std::vector<InstalledPicture> pictures;
  std::filesystem::path folder;
};

// The packs in data_root/picture_packs, by key; an unusable folder is skipped (logged).
std::vector<InstalledPack> list_installed_packs(const std::filesystem::path& data_root);

// Keeps a checked pack in place of any older copy; nothing (logged) when it cannot be written,
// and then an older copy stays as it was.
std::optional<InstalledPack> store_pack(const std::filesystem::path& data_root, const Pack& pack);

// Removes the pack's folder; false (logged) when it stays.
bool remove_pack(const InstalledPack& pack);

// The list last seen on the server, and keeping it.
std::vector<PackListing> read_stored_list(const std::filesystem::path& data_root);
void store_list(const std::filesystem::path& data_root, std::string_view list_text);

}  // namespace colouring::packs
