/*
 * Keeps the list of pictures and moves their art in and out of memory: thumbnails stay, while
 * full-size art is held for the picture at open_ only. load fills the list with the catalogue's
 * pictures, then the player's own, then the packs', and hands missing thumbnails to background
 * bakers, whose results update collects each frame. Bakers, the stage and callers all name a
 * picture by its index, so between loads entries are only appended; a picture that goes loses its
 * object but keeps its place. The sizes and folders set by load must be in place before pictures
 * are added or opened.
 */
#include "game/picture_shelf.h"

#include <set>
#include <utility>

#include "game/apps.h"
#include "game/art_paths.h"
#include "game/background_baker.h"
#include "framework/hub/pref_keys.h"
#include "game/pic_art.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"
#include "platform/base/log.h"

namespace colouring {

namespace fs = std::filesystem;

void Picture_Shelf::load(const fs::path& assets_dir, PictureFolders folders, int size, int thumbnail_size) {
  // The old bakers go before the list does, as their results carry indices into it.
  bakers_.clear();
  shelved_.clear();
  open_ = SIZE_MAX;
  if (!usable_picture_size(size) || !usable_picture_size(thumbnail_size)) return;
  pictures_dir_ = assets_dir / "pictures";
  folders_ = std::move(folders);
  size_ = size;
  thumbnail_size_ = thumbnail_size;
  std::vector<BackgroundBaker::Job> jobs;
  std::set<std::string> kept;
  // An entry whose SVG cannot be read is skipped, so an index is a position on the shelf and not
  // in the catalogue: with the second of three unreadable, the third gets index 1. Jobs take
  // shelved_.size() before the push, which is the index the picture is about to get.
  for (CatalogueEntry& entry : read_catalogue(pictures_dir_ / "catalogue.json")) {
    auto svg = read_art_file(pictures_dir_ / entry.file);
    if (!svg) continue;
    Shelved shelved{std::move(entry), picture_key(*svg), nullptr, nullptr};
    // Both names are kept even when the entries are not stored yet, so the clean-up below removes
    // only what belongs to no picture read here.
    kept.insert(full_entry_name(shelved.key, size));
    kept.insert(thumbnail_entry_name(shelved.key, thumbnail_size));
    if (auto thumbnail = find_thumbnail_entry(folders_, shelved.key, thumbnail_size)) {
      shelved.thumbnail = platform::make_picture(std::move(thumbnail));
    } else {
      // A screen of another size needs only its thumbnails drawn; a full-size entry that turns out
      // unusable is drawn again when its picture opens.
      jobs.push_back({shelved_.size(), shelved.entry.file, std::move(*svg), shelved.entry.regions,
                      full_entry_stored(folders_, shelved.key, size)});
    }
    shelved_.push_back(std::move(shelved));
  }
  remove_other_entries(folders_.own, kept);
  for (const import::OwnPicture& own : import::list_own_pictures(own_root_)) add_own(own);
  // Started after the clean-up, so files are not removed from the own folder while the baker
  // writes there. Own pictures appended in between do not shift the indices in its jobs.
  if (!jobs.empty()) bakers_.push_back({{}, std::make_shared<BackgroundBaker>(folders_.own, size, thumbnail_size, std::move(jobs))});
  for (const packs::InstalledPack& pack : packs::list_installed_packs(own_root_)) add_pack(pack);
}

// Shelves a pack's readable pictures and returns just their indices. Titles are picked in the
// language set at this moment and stored, so a later change of language does not reach them here.
std::vector<std::size_t> Picture_Shelf::add_pack(const packs::InstalledPack& pack) {
  const platform::PrefStore* prefs = scene().services().prefs;
  const std::string lang = prefs ? prefs->get_string(tolvek::pref_keys::lang, "en") : "en";
  const PictureFolders in_pack{{}, pack.folder};
  std::vector<BackgroundBaker::Job> jobs;
  std::vector<std::size_t> indices;
  for (const packs::InstalledPicture& picture : pack.pictures) {
    auto svg = read_art_file(pack.folder / picture.entry.file);
    if (!svg) continue;
    CatalogueEntry entry = picture.entry;
    entry.title = packs::text_in(picture.titles, lang);
    Shelved shelved{std::move(entry), picture_key(*svg), nullptr, nullptr, {}, pack.key, pack.folder};
    if (auto thumbnail = find_thumbnail_entry(in_pack, shelved.key, thumbnail_size_)) {
      shelved.thumbnail = platform::make_picture(std::move(thumbnail));
    } else {
      // The pack's key goes in front of the file name, so equal file names in two packs stay
      // apart.
      jobs.push_back({shelved_.size(), pack.key + "/" + shelved.entry.file, std::move(*svg), shelved.entry.regions,
                      full_entry_stored(in_pack, shelved.key, size_)});
    }
    indices.push_back(shelved_.size());
    shelved_.push_back(std::move(shelved));
  }
  if (!jobs.empty()) bakers_.push_back({pack.key, std::make_shared<BackgroundBaker>(pack.folder, size_, thumbnail_size_, std::move(jobs))});
  return indices;
}

// Returns a reference, so an index off the shelf needs a static empty string to refer to. A
// picture let go by forget_pack still reports its pack's key.
const std::string& Picture_Shelf::pack_of(std::size_t index) const {
  static const std::string none;
  return index < shelved_.size() ? shelved_[index].pack : none;
}

// With 3 catalogue pictures, 2 own ones and a pack of 4, the pack holds indices 5 to 8; after this
// call they are empty places and the next picture added gets 9.
std::vector<std::size_t> Picture_Shelf::forget_pack(const std::string& key) {
  std::vector<std::size_t> indices;
  // The catalogue's baker and pictures carry an empty pack key, so an empty key would stop that
  // baker below.
  if (key.empty()) return indices;
  // Its pictures are no longer drawn: a baker writing into the pack's folder stops first.
  std::erase_if(bakers_, [&key](const Baking& baking) { return baking.pack == key; });
  for (std::size_t i = 0; i < shelved_.size(); ++i) {
    Shelved& shelved = shelved_[i];
    // An empty folder marks a picture already let go. A second call thus returns nothing for it,
    // and a pack added again under the same key gives up only its new entries.
    if (shelved.pack != key || shelved.pack_folder.empty()) continue;
    if (open_ == i) open_ = SIZE_MAX;
    if (shelved.pic) shelved.pic->object().destroy();
    shelved.pic = nullptr;
    shelved.pack_folder.clear();
    indices.push_back(i);
  }
  return indices;
}

void Picture_Shelf::place(std::size_t index, Pic& pic) {
  if (index < shelved_.size()) shelved_[index].pic = &pic;
}

// Shelves the picture even when no thumbnail can be found or made, so the returned index is valid
// either way. The picture's key serves as its file name too, and its type is always pour.
std::size_t Picture_Shelf::add_own(const import::OwnPicture& picture) {
  Shelved shelved{{picture.key, picture.title, pic_type::pour, picture.regions}, picture.key, nullptr, nullptr,
                  picture.folder};
  const PictureFolders own{{}, picture.folder};
  auto thumbnail = find_thumbnail_entry(own, picture.key, thumbnail_size_);
  if (!thumbnail) {
    // Kept at another screen's size: shrunk from the picture itself, and kept at this one too.
    if (auto raster = find_full_entry(own, picture.key, size_, picture.regions)) {
      thumbnail = import::resample_area(*raster->avatar, thumbnail_size_, thumbnail_size_);
      write_thumbnail_entry(picture.folder, picture.key, thumbnail);
    }
  }
  if (thumbnail) shelved.thumbnail = platform::make_picture(std::move(thumbnail));
  else platform::log_line("my pictures: " + picture.key + " cannot be read");
  shelved_.push_back(std::move(shelved));
  return shelved_.size() - 1;
}

// The files go first: if they cannot be removed, the picture stays on the stage and usable. A
// picture not yet placed on the stage is refused as well.
bool Picture_Shelf::remove_own(std::size_t index) {
  if (!is_own(index) || !shelved_[index].pic) return false;
  Shelved& shelved = shelved_[index];
  if (!import::remove_own_picture({shelved.key, shelved.entry.title, shelved.entry.regions, 0, shelved.own_folder}))
    return false;
  return forget_own(index);
}

// own_folder is left set, so is_own still holds for the index, while the missing object makes a
// second call return false.
bool Picture_Shelf::forget_own(std::size_t index) {
  if (!is_own(index) || !shelved_[index].pic) return false;
  Shelved& shelved = shelved_[index];
  if (open_ == index) open_ = SIZE_MAX;
  if (shelved.pic) shelved.pic->object().destroy();
  shelved.pic = nullptr;
  return true;
}

// Looks for a stored full-size entry first and draws from the SVG only when there is none. An own
// picture has no SVG, so for it a missing entry is final. The drawing happens within this call, so
// the caller waits for it.
std::optional<PictureArt> Picture_Shelf::full_art(const Shelved& shelved) const {
  const CatalogueEntry& entry = shelved.entry;
  if (!shelved.own_folder.empty()) {
    auto raster = find_full_entry({{}, shelved.own_folder}, shelved.key, size_, entry.regions);
    if (raster) return picture_art(entry, shelved.thumbnail, std::move(*raster));
    return std::nullopt;
  }
  const PictureFolders folders = shelved.pack_folder.empty() ? folders_ : PictureFolders{{}, shelved.pack_folder};
  if (auto raster = find_full_entry(folders, shelved.key, size_, entry.regions))
    return picture_art(entry, shelved.thumbnail, std::move(*raster));
  const auto svg = read_art_file(art_file(shelved));
  auto baked = svg ? bake_picture(folders.own, *svg, size_, thumbnail_size_, entry.regions, entry.file) : std::nullopt;
  // The file may have changed since the start: the thumbnail shown stays the one of the start.
  if (baked) return picture_art(entry, shelved.thumbnail, std::move(baked->full));
  return std::nullopt;
}

bool Picture_Shelf::open(std::size_t index) {
  if (index >= shelved_.size() || !shelved_[index].pic) return false;
  Shelved& shelved = shelved_[index];
  if (open_ == index) return true;
  // The earlier picture is released before the new art is read, so two full-size pictures are not
  // held at once. If the new one then fails, no picture is open.
  close();
  auto* layers = shelved.pic->object().get_component<Pic_Art>();
  const auto art = layers ? full_art(shelved) : std::nullopt;
  // A missing Pic_Art leaves `art` empty, so the test stops before `layers` is used.
  if (!art || !layers->show(*shelved.pic, *art)) {
    platform::log_line("picture catalogue: " + shelved.entry.file + " cannot be drawn and leaves the catalogue");
    drop(index);
    return false;
  }
  open_ = index;
  return true;
}

// SIZE_MAX is beyond any list, so the range test also covers nothing being open. open_ is reset
// before the release, and the object gets its thumbnail back to show.
void Picture_Shelf::close() {
  if (open_ >= shelved_.size()) return;
  Shelved& before = shelved_[std::exchange(open_, SIZE_MAX)];
  if (before.pic) {
    if (auto* layers = before.pic->object().get_component<Pic_Art>()) layers->release(*before.pic, before.thumbnail);
  }
}

// Destroys the object but leaves the entry, so later indices hold. The index is not checked here;
// callers pass one known to be on the shelf.
void Picture_Shelf::drop(std::size_t index) {
  if (shelved_[index].pic) shelved_[index].pic->object().destroy();
  if (auto* apps = object().get_component<Apps>()) apps->show_thumb(int(index));
}

bool Picture_Shelf::background_done() const {
  for (const Baking& baking : bakers_)
    if (!baking.baker->finished()) return false;
  return true;
}

// The predicate does the work: it takes what each baker has ready and returns true once that baker
// can go.
void Picture_Shelf::update(float) {
  std::erase_if(bakers_, [this](const Baking& baking) { return take_baked(*baking.baker); });
}

// Asked after the take, a baker finishing in between would be erased with its last thumbnails
// still inside; asked before, it merely stays one frame longer.
bool Picture_Shelf::take_baked(BackgroundBaker& baker) {
  const bool finished = baker.finished();  // before the take: nothing is done after it
  for (auto& done : baker.take_done()) {
    Shelved& shelved = shelved_[done.index];
    if (!done.thumbnail) {
      // A failed drawing costs the picture its object, except when it is open: it already shows
      // its full-size art.
      if (open_ != done.index) drop(done.index);
      continue;
    }
    shelved.thumbnail = platform::make_picture(std::move(done.thumbnail));
    // The open picture keeps its full-size avatar; close hands it the new thumbnail later.
    if (shelved.pic && open_ != done.index) shelved.pic->sp_avatar = shelved.thumbnail;
    if (auto* apps = object().get_component<Apps>()) apps->show_thumb(int(done.index));
  }
  return finished;
}

void Picture_Shelf::visit_refs(platform::RefVisitor& v) {
  for (auto& shelved : shelved_) v(shelved.pic);
}

// Finds the entry by the object's address. The pointer leads into shelved_, so adding a picture or
// loading again can leave it dangling; use it at once.
const Picture_Shelf::Shelved* Picture_Shelf::shelved_of(const Pic& pic) const {
  for (const Shelved& shelved : shelved_)
    if (shelved.pic.get() == &pic) return &shelved;
  return nullptr;
}

}  // namespace colouring
