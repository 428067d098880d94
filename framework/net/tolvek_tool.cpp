/*
 * Turns stored bytes into pictures and back: images go to the preference store as Base64 text of
 * PNG bytes, and image files of the data folder are decoded on demand. The store and the folder
 * are fetched through the services pointer at each use, and a missing one ends in false, null or
 * no action. The load_file_img forms share load_image_file, and a failed load leaves the widget as
 * it was.
 */
#include "framework/net/tolvek_tool.h"

#include "framework/net/resample.h"
#include "platform/base/base64.h"
#include "platform/store/data_folder.h"
#include "platform/image/jpeg_codec.h"
#include "platform/image/png_codec.h"
#include "platform/store/pref_store.h"

namespace tolvek {

using platform::Image;
using platform::PictureRef;

// Null in gives null out, so load_file_img can pass on a failed load without a check of its own.
PictureRef Tolvek_tool::ImagetoPicture(std::shared_ptr<Image> tex2d) const {
  if (!tex2d) return nullptr;
  return platform::make_picture(std::move(tex2d), {0, 0});
}

// A null image would leave the widget without a picture, so the load_file_img forms call this only
// with an image in hand.
void Tolvek_tool::show_image_in(platform::ImageWidget& img, std::shared_ptr<Image> image) const {
  img.picture = ImagetoPicture(std::move(image));
  img.color = {1, 1, 1, 1};
}

// --- pictures in the preference store ---------------------------------------------------------

bool Tolvek_tool::PrefStore_Save_image(const std::string& s_key, const Image& tex) const {
  platform::PrefStore* store = prefs();
  if (!store) return false;
  // The store is written only once there are PNG bytes, so an image that fails to encode leaves
  // the text already under the key as it was.
  const std::vector<std::uint8_t> png = platform::encode_png(tex);
  if (png.empty()) return false;
  return store->set_string(s_key, platform::base64_encode(png));
}

std::shared_ptr<Image> Tolvek_tool::get_image_to_prefStore(const std::string& s_key) const {
  const platform::PrefStore* store = prefs();
  if (!store) return nullptr;
  const std::string text = store->get_string(s_key, "");
  if (text.empty()) return nullptr;
  const auto png = platform::base64_decode(text);
  if (!png) return nullptr;
  return platform::decode_png(*png);
}

PictureRef Tolvek_tool::get_picture_to_prefStore(const std::string& s_key) const {
  std::shared_ptr<Image> image = get_image_to_prefStore(s_key);
  if (!image) return nullptr;
  return platform::make_picture(std::move(image), {0.5f, 0.5f});  // 100 pixels per unit
}

// --- files in the data folder -----------------------------------------------------------------

bool Tolvek_tool::save_file(const std::string& name_file_save, std::span<const std::uint8_t> data_file) const {
  const platform::DataFolder* folder = data();
  return folder && folder->write(name_file_save, data_file);
}

bool Tolvek_tool::check_file_exist(const std::string& name_file) const {
  const platform::DataFolder* folder = data();
  return folder && folder->exists(name_file);
}

// A true check_file_exist also means that data() is not null, which lets the call below use the
// pointer directly.
void Tolvek_tool::delete_file(const std::string& name_file) const {
  // Only files: a folder of that name is left alone, as is a missing name.
  if (check_file_exist(name_file)) data()->remove(name_file);
}

void Tolvek_tool::create_folder(const std::string& s_name_folder) const {
  if (const platform::DataFolder* folder = data()) folder->create_folder(s_name_folder);
}

std::shared_ptr<Image> Tolvek_tool::load_image_file(const std::string& name_file, int cover_size) const {
  const platform::DataFolder* folder = data();
  if (!folder) return nullptr;
  const auto bytes = folder->read(name_file);
  if (!bytes) return nullptr;
  return platform::decode_image_covering(*bytes, cover_size, cover_size);
}

PictureRef Tolvek_tool::load_file_img(const std::string& name_file) const {
  return ImagetoPicture(load_image_file(name_file));
}

void Tolvek_tool::load_file_img(const std::string& name_file, platform::ImageWidget* img) const {
  if (!img) return;
  if (std::shared_ptr<Image> image = load_image_file(name_file)) show_image_in(*img, std::move(image));
}

// The cast selects the ImageWidget form; without it the call would pick this same overload and
// recurse without end.
void Tolvek_tool::load_file_img(const std::string& name_file, platform::ScenePicture* img) const {
  load_file_img(name_file, static_cast<platform::ImageWidget*>(img));
}

void Tolvek_tool::load_file_img(const std::string& name_file, platform::ImageWidget* img, int size_crop) const {
  if (!img) return;
  // The size goes to the decoder as well, so that a large JPEG need not be unpacked in full just
  // to be cut down to the square.
  const std::shared_ptr<Image> image = load_image_file(name_file, size_crop);
  if (!image) return;
  if (std::shared_ptr<Image> square = ResampleAndCrop(*image, size_crop, size_crop)) {
    show_image_in(*img, std::move(square));
  }
}

// The namespace is spelled out because the bare name would find this member and call itself.
std::shared_ptr<Image> Tolvek_tool::ResampleAndCrop(const Image& source, int targetWidth, int targetHeight) {
  return tolvek::ResampleAndCrop(source, targetWidth, targetHeight);
}

}  // namespace tolvek
