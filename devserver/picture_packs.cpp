/*
 * Loads picture packs from the seed files, checks them and serves them through two operations, one
 * that lists them and one that downloads a pack. read_pack turns a folder into a PicturePack whose
 * download is finished JSON text; a folder that fails a check is logged and left out while the
 * others still load. picture_packs() does this once and keeps the result for the life of the
 * process, and the operations and the icon maker all read that one list. make_missing_pack_icons
 * writes the image files whose addresses the listing gives out.
 */
#include "devserver/picture_packs.h"

#include <algorithm>
#include <optional>

#include "devserver/context.h"
#include "devserver/log.h"
#include "devserver/pictures.h"

namespace devserver {
namespace {

using platform::Json;

// texts_by_language refuses texts without this language, so the at() calls with it find an entry.
constexpr const char* kFallbackLanguage = "en";

// Kept with the pack operations rather than among the messages every language pack carries: the
// client shows "msg_en" until a pack translates the key.
constexpr Message kPackNotFound{"msg_pack_not_found", "This picture pack is not on the server."};

// The key becomes part of the icon's path, "icons/pack_<key>.png", so neither a slash nor a dot is
// allowed.
bool valid_key(std::string_view key) {
  return !key.empty() && key.size() <= 32 &&
         key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string_view::npos;
}

// A file name of the pack's own folder: no path, an .svg.
bool valid_picture_file(std::string_view file) {
  // More than 4 characters means that something stands before ".svg": "a.svg" passes, ".svg" does
  // not. The allowed set has no slash, and ".." is refused on its own because single dots are
  // allowed.
  return file.size() > 4 && file.size() <= 64 && file.ends_with(".svg") &&
         file.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-.") == std::string_view::npos &&
         file.find("..") == std::string_view::npos;
}

// The texts of an object of texts by language; nothing without an English one.
std::optional<std::map<std::string, std::string>> texts_by_language(const Json* texts) {
  if (!texts || !texts->is_object()) return std::nullopt;
  std::map<std::string, std::string> out;
  for (const auto& [language, text] : texts->items()) {
    // Texts that are empty or not strings are skipped rather than refused, so an empty English
    // text counts as a missing one.
    if (text.is_string() && !text.get<std::string>().empty()) out[language] = text.get<std::string>();
  }
  if (!out.count(kFallbackLanguage)) return std::nullopt;
  return out;
}

const std::string& in_language(const std::map<std::string, std::string>& texts, const std::string& language) {
  const auto found = texts.find(language);
  // Returns a reference into texts, which must outlive its use.
  return found != texts.end() ? found->second : texts.at(kFallbackLanguage);
}

Json as_json(const std::map<std::string, std::string>& texts) {
  Json out = Json::object();
  for (const auto& [language, text] : texts) out[language] = text;
  return out;
}

// The pack of one folder, or nothing with a log line saying what is wrong with it.
std::optional<PicturePack> read_pack(const std::vector<SeedFile>& files, const std::string& folder) {
  // Returns the empty result itself, so that each failed check can log and leave in one statement.
  auto refuse = [&](const std::string& why) -> std::optional<PicturePack> {
    log("picture packs: " + folder + " is left out: " + why);
    return std::nullopt;
  };
  const auto manifest_text = seed_file_of(files, folder + "/pack.json");
  const auto catalogue_text = seed_file_of(files, folder + "/catalogue.json");
  if (!manifest_text || !catalogue_text) return refuse("pack.json or catalogue.json is missing");
  const auto manifest = platform::parse_json(*manifest_text);
  const auto catalogue = platform::parse_json(*catalogue_text);
  if (!manifest || !manifest->is_object() || !catalogue || !catalogue->is_array()) {
    return refuse("pack.json or catalogue.json is not of its shape");
  }
  PicturePack pack;
  pack.key = platform::member_text(*manifest, "key");
  // Since the key equals the folder's name, the folder alone decides which pack a download request
  // finds.
  if (pack.key != folder || !valid_key(pack.key)) return refuse("its key is not its folder's name");
  const Json* version = platform::member(*manifest, "version");
  if (!version || !version->is_number_integer() || version->get<std::int64_t>() < 1) {
    return refuse("its version is not a whole number from 1");
  }
  pack.version = version->get<std::int64_t>();
  auto name = texts_by_language(platform::member(*manifest, "name"));
  auto tip = texts_by_language(platform::member(*manifest, "tip"));
  if (!name || !tip) return refuse("its name or tip has no English text");
  pack.name = std::move(*name);
  pack.tip = std::move(*tip);
  if (catalogue->empty() || catalogue->size() > kMaxPackPictures) {
    return refuse("it holds no pictures or more than " + std::to_string(kMaxPackPictures));
  }
  Json pictures = Json::array();
  for (const Json& entry : *catalogue) {
    const std::string file = platform::member_text(entry, "file");
    const std::string kind = platform::member_text(entry, "kind");
    const Json* regions = platform::member(entry, "regions");
    auto titles = texts_by_language(platform::member(entry, "titles"));
    // One bad entry refuses the whole pack, not just its picture, so a pack that loads has every
    // picture of its catalogue.
    if (!valid_picture_file(file) || (kind != "pour" && kind != "paint") || !regions ||
        !regions->is_number_integer() || !titles) {
      return refuse("the entry of " + (file.empty() ? std::string("a picture") : file) + " is not of its shape");
    }
    const auto svg = seed_file_of(files, folder + "/" + file);
    if (!svg) return refuse(file + " is missing");
    if (svg->size() > kMaxPackSvgBytes) return refuse(file + " is larger than the limit");
    Json picture = Json::object();
    picture["file"] = file;
    picture["title"] = titles->at(kFallbackLanguage);
    picture["titles"] = as_json(*titles);
    picture["kind"] = kind;
    picture["regions"] = regions->get<std::int64_t>();
    picture["svg"] = std::string(*svg);
    pictures.push_back(std::move(picture));
  }
  const Json* icon = platform::member(*manifest, "icon");
  if (!icon || !icon->is_object()) return refuse("it has no icon");
  pack.icon_drawing = *icon;
  // Must come before pictures is moved into the download below; its size can't be relied on after
  // that.
  pack.count = pictures.size();
  pack.icon = "icons/pack_" + pack.key + ".png";
  Json download = Json::object();
  download["key"] = pack.key;
  download["version"] = pack.version;
  download["name"] = as_json(pack.name);
  download["pictures"] = std::move(pictures);
  pack.download = platform::to_json_text(download);
  // Measured on the finished text, which includes the JSON escaping of the drawings. Pictures that
  // each keep to their own limit can still exceed this one together.
  if (pack.download.size() > kMaxPackBytes) return refuse("it is larger than the limit");
  return pack;
}

// The folders that hold a pack.json, in order.
std::vector<std::string> pack_folders(const std::vector<SeedFile>& files) {
  std::vector<std::string> folders;
  for (const SeedFile& file : files) {
    const auto slash = file.name.find('/');
    // Just a pack.json directly inside a top folder counts: "cats/pack.json" gives "cats", while
    // "cats/old/pack.json" leaves "old/pack.json" after the first slash and is passed over.
    if (slash != std::string_view::npos && file.name.substr(slash + 1) == "pack.json") {
      folders.emplace_back(file.name.substr(0, slash));
    }
  }
  // Makes the order of the packs, and so of the listing, independent of the order of the files.
  std::sort(folders.begin(), folders.end());
  return folders;
}

const PicturePack* find_pack(const std::string& key) {
  // The pointer returned stays valid because the list is never changed once built.
  for (const PicturePack& pack : picture_packs()) {
    if (pack.key == key) return &pack;
  }
  return nullptr;
}

// Every pack, with its name and tip in the request's "lang" (English where it has none).
Reply list_picture_pack(const Form& form, Context& context) {
  const std::string language = form.text("lang");
  Json list = Json::array();
  for (const PicturePack& pack : picture_packs()) {
    Json entry = Json::object();
    entry["key"] = pack.key;
    entry["name"] = in_language(pack.name, language);
    entry["tip"] = in_language(pack.tip, language);
    entry["icon"] = context.url_of(pack.icon);
    entry["count"] = pack.count;
    // The length in bytes of the very text that download_picture_pack sends.
    entry["size"] = pack.download.size();
    entry["version"] = pack.version;
    list.push_back(std::move(entry));
  }
  return json_reply(list);
}

Reply download_picture_pack(const Form& form, Context&) {
  const std::string key = form.text("key");
  // A missing key is an error in the form; a key that matches no pack gets the pack's own message
  // below.
  if (key.empty()) return status_reply(false, msg::field_invalid);
  const PicturePack* pack = find_pack(key);
  if (!pack) return status_reply(false, kPackNotFound);
  return Reply{200, pack->download};
}

}  // namespace

std::vector<PicturePack> read_picture_packs(const std::vector<SeedFile>& files) {
  std::vector<PicturePack> packs;
  for (const std::string& folder : pack_folders(files)) {
    if (auto pack = read_pack(files, folder)) packs.push_back(std::move(*pack));
  }
  return packs;
}

const std::vector<PicturePack>& picture_packs() {
  // Built on the first call, and just once even when several threads arrive together. The log
  // lines about refused packs therefore appear once per process, and new pack files need a
  // restart.
  static const std::vector<PicturePack> packs = read_picture_packs(pack_files());
  return packs;
}

bool make_missing_pack_icons(const Media& media) {
  for (const PicturePack& pack : picture_packs()) {
    // The file name holds the key but not the version, so an existing icon is kept when its
    // drawing changes, until the file is removed.
    if (media.exists(pack.icon)) continue;
    const auto png = draw_picture(pack.icon_drawing);
    // An empty image counts as a failure, like a failed write. Icons written before it stay, so a
    // later call carries on with those still missing.
    if (png.empty() || !media.write(pack.icon, png)) {
      log("picture packs: cannot make the icon of " + pack.key);
      return false;
    }
  }
  return true;
}

void add_picture_pack_operations(Operations& operations) {
  // Both handlers work from the list in memory; whichever caller needs picture_packs() first pays
  // for reading and checking the packs.
  operations["list_picture_pack"] = {list_picture_pack, Runs::Inline};
  operations["download_picture_pack"] = {download_picture_pack, Runs::Inline};
}

}  // namespace devserver
