#pragma once
// Bringing a picture in: a file dropped onto the window, one picked in the desktop's file chooser
// from the "Add picture" tile (or typed as a path where there is no chooser), or a camera photo.
// The file is checked and its lines found on the import's worker thread; the preview window then
// shows the lines with the "more or fewer lines" slider, live, and its Add button (or the Return
// key) makes the picture, keeps it among "My pictures" and opens it for colouring. A file the
// import refuses says why in a message and changes nothing. An own picture is removed from its
// thumbnail's button, behind the grown-up gate.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/import/import_source.h"
#include "game/import/import_worker.h"
#include "platform/image/image.h"
#include "platform/interfaces/key_codes.h"
#include "platform/ui/component.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/slider.h"

namespace tolvek {
class Tolvek;
class Tolvek_UI;
}  // namespace tolvek

namespace colouring {

class Apps;

namespace import {

class Import_Preview;

class Picture_Import : public platform::ComponentOf<Picture_Import, platform::Behaviour> {
 public:
  platform::Ref<tolvek::Tolvek> tolvek;
  platform::Ref<Apps> app;
  platform::Template window_preview_template;  // carries an Import_Preview
  int picture_size = 1024;

  // The "Add picture" tile.
  void btn_add_picture();
  // The camera tile: the camera window, whose photo editor hands a photo to import_photo.
  void btn_camera();
  // A file from a drop, the chooser or a typed path.
  void import_file(const std::filesystem::path& file);
  // A photo from the camera's photo list.
  void import_photo(const platform::Image& photo);
  // Asks (behind the grown-up gate) whether to remove own picture `index`, and removes it.
  void ask_remove(std::size_t index);

  // Called by the preview window.
  void preview_detail(float detail);
  void confirm(float detail);
  void cancel();

  bool busy() const { return busy_; }
  void update(float dt) override;
  void visit_refs(platform::RefVisitor& v) override;

 private:
  void begin(std::function<SourceResult()> read, std::string title);
  void show_failure(ImportFailure failure);
  void show_preview(std::shared_ptr<platform::Image> lines);
  void added(std::size_t index);

  std::shared_ptr<Import_Worker> worker_;
  std::shared_ptr<const ImportSource> source_;
  std::shared_ptr<const std::vector<std::uint8_t>> source_bytes_;
  std::string title_;
  platform::Ref<Import_Preview> preview_;
  std::optional<float> wanted_detail_;  // a preview asked for while another is drawn
  bool previewing_ = false;
  bool busy_ = false;
};

// The window that shows the lines found before the picture is added.
class Import_Preview : public platform::ComponentOf<Import_Preview, platform::Behaviour> {
 public:
  platform::Ref<tolvek::Tolvek_UI> UI;
  platform::Ref<platform::ImageWidget> img_lines;
  platform::Ref<platform::Slider> slider_detail;
  platform::Ref<Picture_Import> owner;

  void show_lines(std::shared_ptr<platform::Image> lines);
  float detail() const;
  void btn_add();
  void close();  // cancels the import
  void update(float dt) override;  // Return adds the picture
  void visit_refs(platform::RefVisitor& v) override { v(UI, img_lines, slider_detail, owner); }
};

}  // namespace import
}  // namespace colouring
