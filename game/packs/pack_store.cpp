/*
 * Turns a checked pack into a folder of files and back. Storing writes the SVGs and an index into
 * a working folder, then swaps that folder into place with renames. Listing rebuilds the reply's
 * JSON from each folder and passes it through check_pack again, so what was changed or damaged on
 * disk meets the same checks as a fresh download. No state is held between calls: the disk is the
 * only record, and an empty data root means there is nowhere to keep packs.
 */
#include "game/packs/pack_store.h"

#include "game/art_paths.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/store/file_write.h"

namespace colouring::packs {

namespace fs = std::filesystem;
using platform::Json;

namespace {

// A pack key has no dot or hyphen, so these working names cannot be the folder of a pack.
constexpr std::string_view kPartial = ".partial-";
constexpr std::string_view kOld = ".old-";
constexpr std::string_view kInfoFile = "pack.json";
constexpr std::string_view kListFile = "list.json";
constexpr std::uint64_t kMaxInfoBytes = std::uint64_t(1) << 20;

void log_packs(const std::string& line) { platform::log_line("picture packs: " + line); }

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Json texts_json(const Texts& texts) {
  Json object = Json::object();
  for (const auto& [lang, text] : texts) object[lang] = text;
  return object;
}

std::optional<std::string> read_text(const fs::path& file, std::uint64_t max_bytes) {
  std::vector<std::uint8_t> bytes;
  if (read_whole_file(file, max_bytes, bytes) != FileRead::ok) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

// The pack.json text of a pack: its own reply less the SVGs, which lie beside it.
std::string info_text(const Pack& pack) {
  // The members written here are the ones read_installed hands to check_pack, so the two must
  // agree. Each picture keeps its "file" name because that is the link to its SVG.
  Json pictures = Json::array();
  for (const PackPicture& p : pack.pictures) {
    pictures.push_back({{"file", p.entry.file},
                        {"title", p.entry.title},
                        {"titles", texts_json(p.titles)},
                        {"kind", p.entry.kind == pic_type::paint ? "paint" : "pour"},
                        {"regions", p.entry.regions}});
  }
  return platform::to_json_text(
      Json{{"key", pack.key}, {"version", pack.version}, {"name", texts_json(pack.name)}, {"pictures", pictures}});
}

// The installed pack of `folder`: its pack.json checked as a reply is, each SVG read back.
std::optional<InstalledPack> read_installed(const fs::path& folder) {
  const auto info = read_text(folder / kInfoFile, kMaxInfoBytes);
  if (!info) return std::nullopt;
  const auto json = platform::parse_json(*info);
  if (!json || !json->is_object()) return std::nullopt;
  // The SVGs go back into the entries so the pack is checked exactly as when it came.
  Json whole = *json;
  Json* pictures = whole.contains("pictures") && whole["pictures"].is_array() ? &whole["pictures"] : nullptr;
  if (!pictures) return std::nullopt;
  for (Json& p : *pictures) {
    const std::string file = p.is_object() ? platform::member_text(p, "file") : std::string();
    // Just a bare file name is taken: "sub/a.svg" has the filename "a.svg", which differs from it
    // and makes the whole pack unusable.
    if (file.empty() || fs::path(file).filename() != fs::path(file)) return std::nullopt;
    const auto svg = read_text(folder / file, kMaxPackSvgBytes);
    if (!svg) return std::nullopt;
    p["svg"] = *svg;
  }
  const std::string text = platform::to_json_text(whole);
  auto checked = check_pack(bytes_of(text), folder.filename().string());
  if (auto* why = std::get_if<std::string>(&checked)) {
    log_packs(folder.filename().string() + ": " + *why);
    return std::nullopt;
  }
  Pack& pack = std::get<Pack>(checked);
  InstalledPack installed{pack.key, pack.version, std::move(pack.name), {}, folder};
  for (PackPicture& p : pack.pictures) installed.pictures.push_back({std::move(p.entry), std::move(p.titles)});
  return installed;
}

}  // namespace

std::vector<InstalledPack> list_installed_packs(const fs::path& data_root) {
  std::vector<InstalledPack> packs;
  if (data_root.empty()) return packs;
  const fs::path root = data_root / kPacksFolder;
  std::error_code error;
  // With the error code given, a missing folder yields no items instead of an exception, so a
  // first run returns an empty list.
  for (const auto& item : fs::directory_iterator(root, error)) {
    const std::string name = item.path().filename().string();
    if (name.starts_with(kPartial) || name.starts_with(kOld)) {
      fs::remove_all(item.path(), error);  // left by a crash while a pack was written
      continue;
    }
    // The stored list.json lies in the same folder and is passed over here.
    if (!item.is_directory(error)) continue;
    if (auto pack = read_installed(item.path())) packs.push_back(std::move(*pack));
    else log_packs(name + " is unusable and is skipped");
  }
  // Directory order is unspecified, so sorting makes the packs come out in the same order each
  // time.
  std::sort(packs.begin(), packs.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  return packs;
}

std::optional<InstalledPack> store_pack(const fs::path& data_root, const Pack& pack) {
  // The key becomes a folder name below, so its form is checked before a path is built from it.
  if (data_root.empty() || !is_pack_key(pack.key)) return std::nullopt;
  const fs::path root = data_root / kPacksFolder;
  const fs::path folder = root / pack.key;
  const fs::path partial = root / (std::string(kPartial) + pack.key);
  const fs::path old = root / (std::string(kOld) + pack.key);
  std::error_code error;
  fs::remove_all(partial, error);
  // create_directories also returns false when the folder already exists, hence the second
  // question.
  bool written = fs::create_directories(partial, error) || fs::is_directory(partial, error);
  for (const PackPicture& p : pack.pictures) {
    written = written && platform::write_file_atomically(partial / p.entry.file, bytes_of(p.svg), 0644);
  }
  written = written && platform::write_file_atomically(partial / kInfoFile, bytes_of(info_text(pack)), 0644);
  if (!written) {
    fs::remove_all(partial, error);
    log_packs("cannot write " + pack.key);
    return std::nullopt;
  }
  fs::remove_all(old, error);
  const bool had = fs::exists(folder, error);
  // The older copy is moved aside, not deleted, so it can be put back if the second rename fails.
  if (had) fs::rename(folder, old, error);
  if (!error) fs::rename(partial, folder, error);
  if (error) {
    log_packs("cannot put " + pack.key + " in place: " + error.message());
    // A missing folder means the first rename worked and the second did not, so the old copy goes
    // back; if the first one failed, the folder is still there and is left alone. The reason is
    // logged before this, as the rename overwrites error.
    if (had && !fs::exists(folder)) fs::rename(old, folder, error);
    fs::remove_all(partial, error);
    return std::nullopt;
  }
  fs::remove_all(old, error);
  InstalledPack installed{pack.key, pack.version, pack.name, {}, folder};
  for (const PackPicture& p : pack.pictures) installed.pictures.push_back({p.entry, p.titles});
  return installed;
}

bool remove_pack(const InstalledPack& pack) {
  std::error_code error;
  // A folder that is already gone counts as removed, since remove_all reports no error for it.
  fs::remove_all(pack.folder, error);
  if (error) log_packs("cannot remove " + pack.key + ": " + error.message());
  return !error;
}

std::vector<PackListing> read_stored_list(const fs::path& data_root) {
  if (data_root.empty()) return {};
  const auto text = read_text(data_root / kPacksFolder / kListFile, kMaxPackBytes);
  auto list = text ? parse_pack_list(*text) : std::nullopt;
  return list ? std::move(*list) : std::vector<PackListing>();
}

void store_list(const fs::path& data_root, std::string_view list_text) {
  if (data_root.empty()) return;
  std::error_code error;
  fs::create_directories(data_root / kPacksFolder, error);
  platform::write_file_atomically(data_root / kPacksFolder / kListFile, bytes_of(list_text), 0644);
}

}  // namespace colouring::packs
