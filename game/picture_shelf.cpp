#include "game/picture_shelf.h"

#include <set>
#include <utility>

#include "game/apps.h"
#include "game/art_paths.h"
#include "game/background_baker.h"
#include "game/pic_art.h"
#include "platform/base/log.h"

namespace colouring {

namespace fs = std::filesystem;

void Picture_Shelf::load(const fs::path& assets_dir, PictureFolders folders, int size, int thumbnail_size) {
  baker_.reset();
  shelved_.clear();
  open_ = SIZE_MAX;
  if (!usable_picture_size(size) || !usable_picture_size(thumbnail_size)) return;
  pictures_dir_ = assets_dir / "pictures";
  folders_ = std::move(folders);
  size_ = size;
  thumbnail_size_ = thumbnail_size;
  std::vector<BackgroundBaker::Job> jobs;
  std::set<std::string> kept;
  for (CatalogueEntry& entry : read_catalogue(pictures_dir_ / "catalogue.json")) {
    auto svg = read_art_file(pictures_dir_ / entry.file);
    if (!svg) continue;
    Shelved shelved{std::move(entry), picture_key(*svg), nullptr, nullptr};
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
  if (!jobs.empty()) baker_ = std::make_shared<BackgroundBaker>(folders_.own, size, thumbnail_size, std::move(jobs));
}

void Picture_Shelf::place(std::size_t index, Pic& pic) {
  if (index < shelved_.size()) shelved_[index].pic = &pic;
}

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

bool Picture_Shelf::remove_own(std::size_t index) {
  if (!is_own(index) || !shelved_[index].pic) return false;
  Shelved& shelved = shelved_[index];
  if (!import::remove_own_picture({shelved.key, shelved.entry.title, shelved.entry.regions, 0, shelved.own_folder}))
    return false;
  return forget_own(index);
}

bool Picture_Shelf::forget_own(std::size_t index) {
  if (!is_own(index) || !shelved_[index].pic) return false;
  Shelved& shelved = shelved_[index];
  if (open_ == index) open_ = SIZE_MAX;
  if (shelved.pic) shelved.pic->object().destroy();
  shelved.pic = nullptr;
  return true;
}

std::optional<PictureArt> Picture_Shelf::full_art(const Shelved& shelved) const {
  const CatalogueEntry& entry = shelved.entry;
  if (!shelved.own_folder.empty()) {
    auto raster = find_full_entry({{}, shelved.own_folder}, shelved.key, size_, entry.regions);
    if (raster) return picture_art(entry, shelved.thumbnail, std::move(*raster));
    return std::nullopt;
  }
  if (auto raster = find_full_entry(folders_, shelved.key, size_, entry.regions))
    return picture_art(entry, shelved.thumbnail, std::move(*raster));
  const auto svg = read_art_file(pictures_dir_ / entry.file);
  auto baked = svg ? bake_picture(folders_.own, *svg, size_, thumbnail_size_, entry.regions, entry.file) : std::nullopt;
  // The file may have changed since the start: the thumbnail shown stays the one of the start.
  if (baked) return picture_art(entry, shelved.thumbnail, std::move(baked->full));
  return std::nullopt;
}

bool Picture_Shelf::open(std::size_t index) {
  if (index >= shelved_.size() || !shelved_[index].pic) return false;
  Shelved& shelved = shelved_[index];
  if (open_ == index) return true;
  close();
  auto* layers = shelved.pic->object().get_component<Pic_Art>();
  const auto art = layers ? full_art(shelved) : std::nullopt;
  if (!art || !layers->show(*shelved.pic, *art)) {
    platform::log_line("picture catalogue: " + shelved.entry.file + " cannot be drawn and leaves the catalogue");
    drop(index);
    return false;
  }
  open_ = index;
  return true;
}

void Picture_Shelf::close() {
  if (open_ >= shelved_.size()) return;
  Shelved& before = shelved_[std::exchange(open_, SIZE_MAX)];
  if (before.pic) {
    if (auto* layers = before.pic->object().get_component<Pic_Art>()) layers->release(*before.pic, before.thumbnail);
  }
}

void Picture_Shelf::drop(std::size_t index) {
  if (shelved_[index].pic) shelved_[index].pic->object().destroy();
  if (auto* apps = object().get_component<Apps>()) apps->show_thumb(int(index));
}

bool Picture_Shelf::background_done() const { return !baker_ || baker_->finished(); }

void Picture_Shelf::update(float) {
  if (!baker_) return;
  const bool finished = baker_->finished();  // before the take: nothing is done after it
  for (auto& done : baker_->take_done()) {
    Shelved& shelved = shelved_[done.index];
    if (!done.thumbnail) {
      if (open_ != done.index) drop(done.index);
      continue;
    }
    shelved.thumbnail = platform::make_picture(std::move(done.thumbnail));
    if (shelved.pic && open_ != done.index) shelved.pic->sp_avatar = shelved.thumbnail;
    if (auto* apps = object().get_component<Apps>()) apps->show_thumb(int(done.index));
  }
  if (finished) baker_.reset();
}

void Picture_Shelf::visit_refs(platform::RefVisitor& v) {
  for (auto& shelved : shelved_) v(shelved.pic);
}

const Picture_Shelf::Shelved* Picture_Shelf::shelved_of(const Pic& pic) const {
  for (const Shelved& shelved : shelved_)
    if (shelved.pic.get() == &pic) return &shelved;
  return nullptr;
}

}  // namespace colouring
