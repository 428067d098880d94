#pragma once
// The picture packs: the folders of assets/packs, compiled into the server (pack_files), offered
// by "list_picture_pack" and sent whole by "download_picture_pack". docs/devserver.md gives the
// operations and the pack format.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "devserver/media.h"
#include "devserver/seed_files.h"
#include "platform/base/json.h"

namespace devserver {

// The limits a pack is held to before it is offered; one past them is left out with a log line.
inline constexpr std::size_t kMaxPackPictures = 64;
inline constexpr std::size_t kMaxPackSvgBytes = 512 * 1024;   // one picture's SVG text
inline constexpr std::size_t kMaxPackBytes = 4 * 1024 * 1024;  // the whole download reply

// The files of assets/packs by their path there ("farm/pack.json", "farm/cow.svg").
const std::vector<SeedFile>& pack_files();

struct PicturePack {
  std::string key;
  std::int64_t version = 0;
  std::map<std::string, std::string> name, tip;  // by language key; "en" always present
  std::string icon;                              // media path of its icon
  platform::Json icon_drawing;                   // how the icon is drawn (pictures.h)
  std::size_t count = 0;                         // pictures
  std::string download;                          // the "download_picture_pack" reply body
};

// The packs of these files that pass their checks, in the order of their keys; each one that does
// not is left out with a log line naming it and the check.
std::vector<PicturePack> read_picture_packs(const std::vector<SeedFile>& files);
// read_picture_packs of pack_files(), read once.
const std::vector<PicturePack>& picture_packs();

// Draws the icon of every pack that the media folder lacks.
bool make_missing_pack_icons(const Media& media);

}  // namespace devserver
