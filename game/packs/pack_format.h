#pragma once
// Picture packs as the server sends them: the list of packs on offer, and one pack's whole reply,
// checked before anything of it is kept. A pack is taken whole or not at all: a reply beyond the
// limits, of another shape, or with one picture that fails the checks of any picture from outside
// (game/import/svg_check.h) is refused with the reason.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/picture_catalogue.h"

namespace colouring::packs {

inline constexpr std::size_t kMaxPackPictures = 64;
inline constexpr std::size_t kMaxPackSvgBytes = std::size_t(512) << 10;
inline constexpr std::size_t kMaxPackBytes = std::size_t(4) << 20;
inline constexpr std::size_t kMaxListedPacks = 256;

// One pack of "list_picture_pack", in the request's language.
struct PackListing {
  std::string key, name, tip, icon;
  int count = 0;
  std::int64_t size = 0;
  int version = 0;
};

// The packs on offer; nothing when the text is no list of packs (a bad entry is skipped).
std::optional<std::vector<PackListing>> parse_pack_list(std::string_view text);

// Texts by language, English always among them.
using Texts = std::map<std::string, std::string>;
// The text in `lang`, else the English one.
std::string text_in(const Texts& texts, const std::string& lang);

struct PackPicture {
  CatalogueEntry entry;  // entry.title is the English title
  Texts titles;
  std::string svg;
};

struct Pack {
  std::string key;
  int version = 0;
  Texts name;
  std::vector<PackPicture> pictures;
};

// A key of a pack: 1 to 32 of a-z, 0-9 and "_".
bool is_pack_key(std::string_view key);

// The pack in a "download_picture_pack" reply for `key`, or why it is refused.
std::variant<Pack, std::string> check_pack(std::span<const std::uint8_t> reply, std::string_view key);

}  // namespace colouring::packs
