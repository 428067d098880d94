#pragma once
// Saving the coloured picture as a PNG file for the player: the picture as the painting screen
// shows it, at the full size it was drawn at, in the desktop's Pictures folder, named after the
// picture and the day. The file is encoded and written on a thread of its own so the screen does
// not stall; a message says where it went.
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/pic.h"
#include "platform/interfaces/device.h"
#include "platform/ui/component.h"

namespace colouring {

class DrawOnImage;
class Paint_Manager;

// What the screen shows of a picture in mode `shown`, bottom first: the regions in their tints
// (pour) or a copy of the brush canvas (paint), then the line drawing; over white paper of the
// picture's full raster size. They share no pixels that the game changes later, so a thread may
// compose them.
struct PictureLayers {
  struct Layer {
    platform::PictureRef picture;
    platform::RgbaF tint;
    int x, y;  // its lower-left corner in the picture
  };
  int width = 0, height = 0;
  std::vector<Layer> layers;
};
// Nothing when the picture's art is not there.
std::optional<PictureLayers> picture_layers(const Pic& pic, pic_type shown, const DrawOnImage* canvas);
std::shared_ptr<platform::Image> compose(const PictureLayers& layers);
// Both at once.
std::shared_ptr<platform::Image> compose_picture(const Pic& pic, pic_type shown, const DrawOnImage* canvas);

// Where exported pictures may go.
struct PicturesPlaces {
  std::filesystem::path config;  // the user's config folder, holding user-dirs.dirs
  std::filesystem::path home;
  std::filesystem::path data;  // the app's data folder, the last resort
};
PicturesPlaces pictures_places_of_user(const std::filesystem::path& data_root);

// The folders to try, in order: the desktop's Pictures folder, <home>/Pictures when it exists,
// the data folder.
std::vector<std::filesystem::path> export_folders(const PicturesPlaces& places);

// "<picture>-<yyyy>-<mm>-<dd>", the picture's name kept to letters, digits, '-' and '_'.
std::string export_stem(std::string_view picture_name, const platform::LocalDateTime& day);

// The name of the picture's file without its extension ("cat"), as the shelf on the game's object
// `apps` has it; empty when it is none of the shelf's.
std::string picture_file_name(const platform::UiObject& apps, const Pic& pic);

// Writes the bytes as a new "<stem><extension>" (or "<stem>-2<extension>", ...) into the first of
// the folders that takes it (a missing folder is created). The file's path, or nothing.
std::optional<std::filesystem::path> save_new_file(const std::vector<std::uint8_t>& bytes,
                                                   const std::vector<std::filesystem::path>& folders,
                                                   const std::string& stem, const std::string& extension);
// The image as a new PNG file so.
std::optional<std::filesystem::path> save_png(const platform::Image& image,
                                              const std::vector<std::filesystem::path>& folders,
                                              const std::string& stem);

class Picture_Export : public platform::ComponentOf<Picture_Export, platform::Behaviour> {
 public:
  platform::Ref<Paint_Manager> paint;
  PicturesPlaces places;

  // Saves the open picture; a message tells where it went once it is written.
  void btn_export();
  // Blocks until the export in hand is written (its message comes with the next frame).
  void wait() const;

  void visit_refs(platform::RefVisitor& v) override { v(paint); }

 private:
  void show_outcome(const std::optional<std::filesystem::path>& file);
  // Polls the job once a frame (so the loop does not sleep while it is written) and shows how it
  // went.
  platform::FrameTask show_when_written();

  std::shared_future<std::optional<std::filesystem::path>> job_;  // shared: components are copyable
};

}  // namespace colouring
