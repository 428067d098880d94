#pragma once
// The picture catalogue as the running game holds it: every picture's thumbnail at the size the
// home screen shows it, and the full-size art of the open picture only. A picture's art is read
// when it opens and released when the player leaves it. Pictures whose entries are stored nowhere
// (art the build did not bake) are drawn on a background thread with the home screen up; their
// thumbnails appear as they are done, and one opened before that is drawn on the spot.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/picture_cache.h"
#include "game/picture_catalogue.h"
#include "platform/ui/component.h"

namespace colouring {

class BackgroundBaker;

class Picture_Shelf : public platform::ComponentOf<Picture_Shelf, platform::Behaviour> {
 public:
  struct Shelved {
    CatalogueEntry entry;
    std::string key;                 // of its SVG bytes
    platform::PictureRef thumbnail;  // null until drawn
    platform::Ref<Pic> pic;          // its object on the stage
  };

  // Reads the catalogue and every stored thumbnail, and starts drawing the missing ones. Entries
  // of the own folder that belong to no picture of the catalogue are removed.
  void load(const std::filesystem::path& assets_dir, PictureFolders folders, int size,
            int thumbnail_size);
  const std::vector<Shelved>& pictures() const { return shelved_; }
  // The shelved picture whose object that is, or none.
  const Shelved* shelved_of(const Pic& pic) const;
  // Where a picture's drawing (its SVG) lies.
  std::filesystem::path art_file(const Shelved& shelved) const { return pictures_dir_ / shelved.entry.file; }
  int thumbnail_size() const { return thumbnail_size_; }
  // The stage's object that shows picture `index`.
  void place(std::size_t index, Pic& pic);

  // Reads picture `index`'s full-size art into its object and releases the art of the picture
  // open before. False when the picture cannot be drawn: its object is then destroyed.
  bool open(std::size_t index);
  // Releases the open picture's full-size art: it shows its thumbnail again.
  void close();
  // Whether the drawing in the background is done.
  bool background_done() const;

  void update(float dt) override;
  void visit_refs(platform::RefVisitor& v) override;

 private:
  std::optional<PictureArt> full_art(const Shelved& shelved) const;
  void drop(std::size_t index);

  std::filesystem::path pictures_dir_;
  PictureFolders folders_;
  int size_ = 0, thumbnail_size_ = 0;
  std::vector<Shelved> shelved_;
  std::size_t open_ = SIZE_MAX;
  std::shared_ptr<BackgroundBaker> baker_;
};

}  // namespace colouring
