/*
 * Reads two kinds of JSON: the list of packs on offer, and one pack with its pictures.
 * parse_pack_list skips an entry that fails a check and keeps the others, while check_pack stops
 * at the first fault and returns a text saying why. check_pack hands the pictures one by one to
 * read_picture, along with a set of the file names met so far, so that a repeated name is noticed.
 * The small member readers return nothing for a missing or mistyped value and leave it to their
 * callers what that means.
 */
#include "game/packs/pack_format.h"

#include <set>

#include "game/import/svg_check.h"
#include "platform/base/json.h"
#include "platform/image/svg_raster.h"

namespace colouring::packs {

using platform::Json;

namespace {

std::string_view as_text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The pointer leads to the string inside `object`, so it may be used only while that JSON value
// lives and is unchanged.
const std::string* string_member(const Json& object, std::string_view key) {
  const Json* value = platform::member(object, key);
  return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

std::optional<std::int64_t> whole_member(const Json& object, std::string_view key) {
  const Json* value = platform::member(object, key);
  if (!value || !value->is_number_integer()) return std::nullopt;
  return value->get<std::int64_t>();
}

// Texts by language with English among them; nothing otherwise.
std::optional<Texts> read_texts(const Json* value) {
  if (!value || !value->is_object()) return std::nullopt;
  Texts texts;
  for (const auto& [lang, text] : value->items()) {
    // One bad entry refuses all the texts, even when the English one is good.
    if (!text.is_string() || lang.empty() || lang.size() > 16) return std::nullopt;
    texts[lang] = text.get<std::string>();
  }
  if (!texts.contains("en")) return std::nullopt;
  return texts;
}

// The length limits include the ending: "a.svg" passes, ".svg" alone does not. The part before the
// ending can hold no dot, slash or capital, so the name cannot point into another folder.
bool is_pack_file_name(std::string_view name) {
  if (name.size() <= 4 || name.size() > 64 || !name.ends_with(".svg")) return false;
  for (char c : name.substr(0, name.size() - 4)) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  }
  return true;
}

std::variant<PackPicture, std::string> read_picture(const Json& value, std::set<std::string>& files) {
  std::string why;
  auto entry = read_catalogue_entry(value, why);
  if (!entry) return why;
  if (!is_pack_file_name(entry->file)) return "file \"" + entry->file + "\" is not a pack's file name";
  if (!files.insert(entry->file).second) return "file \"" + entry->file + "\" comes twice";
  auto titles = read_texts(platform::member(value, "titles"));
  if (!titles) return entry->file + ": \"titles\" needs an English title";
  const std::string* svg = string_member(value, "svg");
  if (!svg) return entry->file + ": no \"svg\" text";
  // The limit is also written out in the message, so a change to kMaxPackSvgBytes needs a change
  // here.
  if (svg->size() > kMaxPackSvgBytes) return entry->file + ": the SVG is over 512 KiB";
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(svg->data()), svg->size());
  // The text check has to come before the parse below, so that a refused SVG never reaches the
  // parser.
  if (std::string refusal = import::svg_refusal(bytes); !refusal.empty()) return entry->file + ": " + refusal;
  const auto document = platform::SvgDocument::parse(bytes);
  if (!document) return entry->file + ": not an SVG that can be drawn";
  // Only the last region is looked up: a pour picture that claims 12 regions needs an element
  // "r12". Other kinds skip this test.
  if (entry->kind == pic_type::pour &&
      !document->has_element("r" + std::to_string(entry->regions)))
    return entry->file + ": fewer regions than it says";
  // The entry is moved from only here, because the messages above still read entry->file.
  return PackPicture{std::move(*entry), std::move(*titles), *svg};
}

}  // namespace

// Stricter than a pack's file name: a hyphen is not allowed.
bool is_pack_key(std::string_view key) {
  if (key.empty() || key.size() > 32) return false;
  for (char c : key) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// Falls back from the language asked for to English, and to an empty string when `texts` has
// neither.
std::string text_in(const Texts& texts, const std::string& lang) {
  if (auto it = texts.find(lang); it != texts.end()) return it->second;
  auto en = texts.find("en");
  return en != texts.end() ? en->second : std::string();
}

std::optional<std::vector<PackListing>> parse_pack_list(std::string_view text) {
  std::size_t dropped = 0;
  const auto json = platform::parse_json_capped(text, kMaxListedPacks, dropped);
  if (!json || !json->is_array()) return std::nullopt;
  std::vector<PackListing> packs;
  for (const Json& value : *json) {
    const std::string* key = string_member(value, "key");
    const std::string* name = string_member(value, "name");
    const std::string* tip = string_member(value, "tip");
    const std::string* icon = string_member(value, "icon");
    const auto count = whole_member(value, "count");
    const auto size = whole_member(value, "size");
    const auto version = whole_member(value, "version");
    // This test comes first because the range test below dereferences the numbers.
    if (!key || !is_pack_key(*key) || !name || !tip || !icon || !count || !size || !version) continue;
    // The ranges are tested on the 64-bit values, before the casts to int. Without that, a version
    // of 4294967297 would be cut down to 1 and look valid.
    if (*count < 1 || *count > std::int64_t(kMaxPackPictures) || *size < 1 || *size > std::int64_t(kMaxPackBytes) ||
        *version < 1 || *version > INT32_MAX)
      continue;
    packs.push_back({*key, *name, *tip, *icon, int(*count), *size, int(*version)});
  }
  return packs;
}

std::variant<Pack, std::string> check_pack(std::span<const std::uint8_t> reply, std::string_view key) {
  // The size is tested before the parse, so an oversized reply costs no parsing.
  if (reply.size() > kMaxPackBytes) return "the pack is over 4 MiB";
  const auto json = platform::parse_json_quietly(as_text(reply));
  if (!json || !json->is_object()) return "the reply is no JSON object";
  // Both "msg" and "error" have to be present. This comes before the key test, so the log gets the
  // server's own words and not a complaint about a missing key.
  if (const std::string* msg = string_member(*json, "msg"); msg && platform::member(*json, "error"))
    return "the server refused: " + *msg;
  const std::string* pack_key = string_member(*json, "key");
  // A well-formed pack is still refused when its key differs from `key`, so a reply for another
  // pack is not taken for this one.
  if (!pack_key || *pack_key != key || !is_pack_key(*pack_key)) return "the pack's \"key\" is not the one asked for";
  const auto version = whole_member(*json, "version");
  if (!version || *version < 1 || *version > INT32_MAX) return "the pack has no whole \"version\" from 1";
  auto name = read_texts(platform::member(*json, "name"));
  if (!name) return "the pack's \"name\" needs an English name";
  const Json* pictures = platform::member(*json, "pictures");
  if (!pictures || !pictures->is_array() || pictures->empty() || pictures->size() > kMaxPackPictures)
    return "the pack needs 1 to 64 \"pictures\"";
  Pack pack{*pack_key, int(*version), std::move(*name), {}};
  std::set<std::string> files;
  for (const Json& value : *pictures) {
    auto picture = read_picture(value, files);
    // The number is the count of pictures accepted so far, so it starts at 0: a fault in the third
    // picture reads "picture 2: ...". The pictures already read are dropped with the pack.
    if (auto* why = std::get_if<std::string>(&picture)) return "picture " + std::to_string(pack.pictures.size()) + ": " + *why;
    pack.pictures.push_back(std::move(std::get<PackPicture>(picture)));
  }
  return pack;
}

}  // namespace colouring::packs
