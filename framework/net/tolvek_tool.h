#pragma once
// Tolvek_tool: the framework's image and file utilities. Pictures kept in the preference store (PNG
// bytes as standard Base64 text under the caller's key) or in files of the app's data folder, whose
// names are relative to that folder; and the download tasks behind the hub's picture downloads.
//
// The hub makes one at start-up from the scene's services and hands it out with get_tool(). A tool
// made without services (or on a platform without a store or a data folder) reads as empty and
// writes nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/image/image.h"
#include "platform/ui/ref.h"
#include "platform/ui/services.h"
#include "platform/ui/task.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/scene_picture.h"

namespace tolvek {

// The downloaded image, or null when the download failed.
using ImageCallback = std::function<void(std::shared_ptr<platform::Image>)>;
// Where a download task writes the error text of a failure.
using LogCallback = std::function<void(const std::string& line)>;

class Tolvek_tool {
 public:
  Tolvek_tool() = default;
  explicit Tolvek_tool(const platform::Services* services) : services_(services) {}

  // A picture of the whole image, pivot at its lower-left corner.
  platform::PictureRef ImagetoPicture(std::shared_ptr<platform::Image> tex2d) const;
  // Shows the image in the widget in its own colours: a picture of it, tint opaque white.
  void show_image_in(platform::ImageWidget& img, std::shared_ptr<platform::Image> image) const;

  // --- pictures in the preference store ---
  bool PrefStore_Save_image(const std::string& s_key, const platform::Image& tex) const;
  // Null when the text is missing or empty, not Base64, or not a PNG.
  std::shared_ptr<platform::Image> get_image_to_prefStore(const std::string& s_key) const;
  // The same image as a picture with its pivot at the centre, 100 pixels per unit.
  platform::PictureRef get_picture_to_prefStore(const std::string& s_key) const;

  // --- files in the data folder ---
  bool save_file(const std::string& name_file_save, std::span<const std::uint8_t> data_file) const;
  bool check_file_exist(const std::string& name_file) const;
  void delete_file(const std::string& name_file) const;
  void create_folder(const std::string& s_name_folder) const;
  // A picture (pivot lower-left) of the PNG or JPEG image in the file; null when the file is
  // missing or does not decode.
  platform::PictureRef load_file_img(const std::string& name_file) const;
  // Shows the file's image in `img`; a missing file changes nothing.
  void load_file_img(const std::string& name_file, platform::ImageWidget* img) const;
  // The same for a picture drawn in the scene: it takes a picture of the file's image and an
  // opaque white tint.
  void load_file_img(const std::string& name_file, platform::ScenePicture* img) const;
  // The same, resampled and cropped to a square of size_crop first.
  void load_file_img(const std::string& name_file, platform::ImageWidget* img, int size_crop) const;

  static std::shared_ptr<platform::Image> ResampleAndCrop(const platform::Image& source, int targetWidth,
                                                          int targetHeight);

  // --- download tasks (net/picture_downloads.cpp) ---
  // Each GETs `url` and decodes the body as PNG or JPEG. On success: show it in `img` if that
  // still exists, then (by form) store it under `s_key`, write its PNG bytes to `path_save`, or
  // hand it to the callback. On failure: the error text goes to `log_error`, the callback form
  // gets null, and nothing else changes.
  platform::FrameTask get_img_form_url(std::string url, platform::Ref<platform::ImageWidget> img,
                                       LogCallback log_error) const;
  platform::FrameTask get_img_form_url_and_save_prefStore(std::string url, platform::Ref<platform::ImageWidget> img,
                                                          std::string s_key, LogCallback log_error) const;
  platform::FrameTask get_img_form_url_and_save_file(std::string url, platform::Ref<platform::ImageWidget> img,
                                                     std::string path_save, LogCallback log_error) const;
  platform::FrameTask download_img_form_url(std::string url, ImageCallback act_download_img,
                                            LogCallback log_error) const;

 private:
  platform::PrefStore* prefs() const { return services_ ? services_->prefs : nullptr; }
  platform::DataFolder* data() const { return services_ ? services_->data : nullptr; }
  platform::HttpClient* http() const { return services_ ? services_->http : nullptr; }
  // cover_size: the image is for a square of that size, so a JPEG may decode smaller (0: whole).
  std::shared_ptr<platform::Image> load_image_file(const std::string& name_file, int cover_size = 0) const;

  const platform::Services* services_ = nullptr;
};

}  // namespace tolvek
