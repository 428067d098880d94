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

#include "game/import/own_pictures.h"
#include "game/packs/pack_store.h"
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
    std::filesystem::path own_folder;  // a picture the player added: its folder; empty for the catalogue's
    std::string pack;                   // a picture of a downloaded pack: the pack's key
    std::filesystem::path pack_folder;  // and the pack's folder, which holds its SVG and cache entries
  };

  // Reads the catalogue and every stored thumbnail, and starts drawing the missing ones. Entries
  // of the own folder that belong to no picture of the catalogue are removed.
  void load(const std::filesystem::path& assets_dir, PictureFolders folders, int size,
            int thumbnail_size);
  const std::vector<Shelved>& pictures() const { return shelved_; }
  // The shelved picture whose object that is, or none.
  const Shelved* shelved_of(const Pic& pic) const;
  // Where a picture's drawing (its SVG) lies; empty for an own picture, which has its lines only.
  std::filesystem::path art_file(const Shelved& shelved) const {
    if (!shelved.pack_folder.empty()) return shelved.pack_folder / shelved.entry.file;
    return shelved.own_folder.empty() ? pictures_dir_ / shelved.entry.file : std::filesystem::path();
  }
  // The player's own pictures (import/own_pictures.h) under this data folder follow the
  // catalogue's on the shelf; set before load. Empty: there are none.
  void set_own_pictures_root(std::filesystem::path data_root) { own_root_ = std::move(data_root); }
  const std::filesystem::path& own_pictures_root() const { return own_root_; }
  // Puts a picture just added at the end of the shelf; its index.
  std::size_t add_own(const import::OwnPicture& picture);
  // Removes an own picture from the data folder and its object from the stage; its index stays
  // taken (by nothing) until the next start. False when it is no own picture or stays on disk.
  bool remove_own(std::size_t index);
  // Lets go of an own picture whose files are already gone (all data was cleared); whether there
  // was one. Its index stays an own picture's, of no picture.
  bool forget_own(std::size_t index);
  bool is_own(std::size_t index) const { return index < shelved_.size() && !shelved_[index].own_folder.empty(); }
  // The installed picture packs (packs/pack_store.h) under the same data folder follow the own
  // pictures, each pack's pictures together; a pack downloaded later goes at the end. Their
  // pictures are drawn in the background, into the pack's folder, like art the build did not bake.
  // The indices of the pack's pictures on the shelf.
  std::vector<std::size_t> add_pack(const packs::InstalledPack& pack);
  // The pack a picture belongs to; empty for one of no pack.
  const std::string& pack_of(std::size_t index) const;
  // Lets go of the pack's pictures (their files are removed by the caller, or already gone); the
  // indices they had, which stay taken by nothing until the next start.
  std::vector<std::size_t> forget_pack(const std::string& key);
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
  bool take_baked(BackgroundBaker& baker);  // whether it is done

  std::filesystem::path pictures_dir_;
  std::filesystem::path own_root_;
  PictureFolders folders_;
  int size_ = 0, thumbnail_size_ = 0;
  std::vector<Shelved> shelved_;
  std::size_t open_ = SIZE_MAX;
  struct Baking {
    std::string pack;  // empty for the catalogue's
    std::shared_ptr<BackgroundBaker> baker;
  };
  std::vector<Baking> bakers_;
};

}  // namespace colouring
