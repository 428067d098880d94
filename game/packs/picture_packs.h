#pragma once
// The home grid's "More pictures" tile: the picture packs the server offers (asked for through the
// hub's request channel; offline, the list last seen), in a box with each pack's name, tip, count
// and icon, a button that downloads it and, for an installed one, a button that removes it (behind
// the grown-up gate). A download runs under the loading window with its progress bar; the pack is
// then checked on a worker thread (packs/pack_format.h), kept in the data folder and its pictures
// join the grid, the first one opened. A pack that fails a check changes nothing and says so.
#include <memory>
#include <string>
#include <vector>

#include "game/packs/pack_format.h"
#include "game/packs/pack_store.h"
#include "platform/ui/component.h"

namespace tolvek {
class Tolvek;
class Tolvek_Box;
}  // namespace tolvek

namespace colouring {

class Apps;

namespace import {
class Import_Worker;
}

namespace packs {

class Picture_Packs : public platform::ComponentOf<Picture_Packs, platform::Behaviour> {
 public:
  platform::Ref<tolvek::Tolvek> tolvek;
  platform::Ref<Apps> app;
  platform::PictureRef icon_packs, icon_download, icon_remove;

  // Reads the installed packs the shelf put on the grid (at the start, and after all data went).
  void load_installed();
  // The "More pictures" tile.
  void btn_more_pictures();
  void download(const std::string& key);
  // Asks (behind the grown-up gate) whether to remove an installed pack, and removes it.
  void ask_remove(const std::string& key);
  // The pack's name in the player's language; empty for no installed pack.
  std::string pack_name(const std::string& key) const;
  const std::vector<PackListing>& listed() const { return listed_; }
  bool installed(const std::string& key) const;
  bool busy() const { return busy_; }

  void update(float dt) override;
  void visit_refs(platform::RefVisitor& v) override;

 private:
  void show_box(std::vector<PackListing> list);
  void downloaded(std::string key, std::vector<std::uint8_t> reply);
  void refused(const std::string& why);
  void added(InstalledPack pack);
  std::string lang() const;

  std::vector<InstalledPack> installed_;
  std::vector<PackListing> listed_;
  platform::Ref<tolvek::Tolvek_Box> box_;
  std::shared_ptr<import::Import_Worker> worker_;
  bool busy_ = false;
};

}  // namespace packs
}  // namespace colouring
