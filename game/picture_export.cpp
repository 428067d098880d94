/*
 * Flattens a picture and its colouring into one opaque image and saves it as a PNG in the first
 * folder that accepts it. A press of the button gathers the layers, the folders and the file name
 * on the calling thread, and a background job then composes, encodes and writes using only what it
 * was given. A frame task polls that job and shows the outcome, so the scene is not touched from
 * the job's thread. Layers are ordered from bottom to top.
 */
#include "game/picture_export.h"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "framework/hub/tolvek.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "game/apps.h"
#include "game/done_msg.h"
#include "game/draw_on_image.h"
#include "game/paint_manager.h"
#include "game/picture_shelf.h"
#include "platform/base/log.h"
#include "platform/image/png_codec.h"
#include "platform/store/file_write.h"
#include "platform/store/user_dirs.h"
#include "platform/ui/scene.h"

namespace colouring {

namespace fs = std::filesystem;
using platform::Image;
using platform::Rgba32;
using platform::RgbaF;

namespace {

// The clamp keeps the rounded value within a byte before the cast; 0.5 becomes 128.
std::uint8_t channel(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Source-over of `top`, multiplied by `tint`, onto `under`.
Rgba32 blend(Rgba32 under, Rgba32 top, RgbaF tint) {
  const float a = top.a / 255.0f * tint.a;
  // Besides saving work on clear pixels, this keeps out_a above zero for the division below.
  if (a <= 0) return under;
  const float ua = under.a / 255.0f;
  const float out_a = a + ua * (1 - a);
  auto mix = [&](std::uint8_t u, std::uint8_t t, float k) {
    // Colours are not premultiplied, so each is weighted by its alpha and the sum is divided by
    // the resulting alpha. Black with alpha 128 over opaque white: a is 0.502, out_a is 1, and the
    // channel becomes 0.498, or 127.
    return channel((t / 255.0f * k * a + u / 255.0f * ua * (1 - a)) / out_a);
  };
  return {mix(under.r, top.r, tint.r), mix(under.g, top.g, tint.g), mix(under.b, top.b, tint.b), channel(out_a)};
}

// Lays the picture's pixels, tinted, onto `out` with their lower-left corner at (x0, y0).
void lay(Image& out, const platform::Picture& picture, RgbaF tint, int x0, int y0) {
  const Image& src = *picture.image;
  // A picture may be just a part of its image, so reading starts at the corner of its rect.
  const int sx = int(picture.rect.x), sy = int(picture.rect.y);
  const int w = int(picture.rect.w), h = int(picture.rect.h);
  Rgba32* dst = out.mutable_pixels();
  for (int y = 0; y < h; ++y) {
    const int oy = y0 + y;
    // Pixels outside the output are dropped one by one, so a layer that overhangs an edge still
    // shows its inner part.
    if (oy < 0 || oy >= out.height()) continue;
    for (int x = 0; x < w; ++x) {
      const int ox = x0 + x;
      if (ox < 0 || ox >= out.width()) continue;
      Rgba32& d = dst[std::size_t(ox) + std::size_t(oy) * std::size_t(out.width())];
      d = blend(d, src.get_pixel32(sx + x, sy + y), tint);
    }
  }
}

bool usable(const platform::PictureRef& picture) { return picture && picture->image; }

}  // namespace

std::optional<PictureLayers> picture_layers(const Pic& pic, pic_type shown, const DrawOnImage* canvas) {
  // The sketch sets the size of the result, so nothing can be laid out without it.
  if (!usable(pic.sp_sketch)) return std::nullopt;
  const platform::Picture& lines = *pic.sp_sketch;
  PictureLayers layers{int(lines.rect.w), int(lines.rect.h), {}};
  if (shown == pic_type::paint) {
    if (!canvas || !canvas->texture()) return std::nullopt;
    // A copy: the player may paint on while the picture is saved.
    layers.layers.push_back({platform::make_picture(std::make_shared<Image>(*canvas->texture())), {1, 1, 1, 1}, 0, 0});
  } else {
    for (const auto& region : pic.sp_renderer) {
      // A region without its image is left out and does not fail the export.
      if (!region || !usable(region->picture)) continue;
      // Regions lie where their anchors say, as shares of the picture.
      const platform::Vec2 at = region->object().rect_transform().anchor_min;
      // The anchor share is turned back into pixels: 0.25 of a width of 1024 is 256. Rounding
      // matters because a product just below a whole number would otherwise shift the region by a
      // pixel.
      layers.layers.push_back({region->picture, region->color, int(std::lround(at.x * lines.rect.w)),
                               int(std::lround(at.y * lines.rect.h))});
    }
  }
  // The lines go last so that no colour covers them.
  layers.layers.push_back({pic.sp_sketch, {1, 1, 1, 1}, 0, 0});
  return layers;
}

std::shared_ptr<Image> compose(const PictureLayers& layers) {
  auto out = std::make_shared<Image>(layers.width, layers.height);
  // Opaque paper keeps the whole result opaque, since blending onto alpha 1 gives a + (1 - a) = 1.
  out->fill({0, 0, out->width(), out->height()}, {255, 255, 255, 255});  // the paper
  for (const PictureLayers::Layer& layer : layers.layers) lay(*out, *layer.picture, layer.tint, layer.x, layer.y);
  return out;
}

std::shared_ptr<Image> compose_picture(const Pic& pic, pic_type shown, const DrawOnImage* canvas) {
  const auto layers = picture_layers(pic, shown, canvas);
  return layers ? compose(*layers) : nullptr;
}

PicturesPlaces pictures_places_of_user(const fs::path& data_root) {
  return {platform::config_folder(), platform::home_folder(), data_root};
}

std::vector<fs::path> export_folders(const PicturesPlaces& places) {
  std::vector<fs::path> folders;
  auto add = [&](const fs::path& folder) {
    // Skips unknown folders and repeats, so a configured pictures folder that is also
    // home/Pictures is tried once.
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  };
  if (auto pictures = platform::user_dir(places.config, "XDG_PICTURES_DIR", places.home)) add(*pictures);
  std::error_code error;
  // This folder is offered only if it already exists. The error argument makes a failed check
  // count as absent where it would otherwise throw.
  if (!places.home.empty() && fs::is_directory(places.home / "Pictures", error)) add(places.home / "Pictures");
  add(places.data);
  return folders;
}

std::string export_stem(std::string_view picture_name, const platform::LocalDateTime& day) {
  std::string stem;
  // Works on bytes: "Sun & sea" becomes "Sun___sea", and a letter that takes two bytes in UTF-8
  // becomes two underscores.
  for (const char c : picture_name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    stem += plain ? c : '_';
  }
  if (stem.empty()) stem = "picture";
  // Zero padding makes files of the same picture sort by day. snprintf cuts off a text too long
  // for the buffer.
  char date[32];
  std::snprintf(date, sizeof date, "-%04d-%02d-%02d", day.year, day.month, day.day);
  return stem + date;
}

std::optional<fs::path> save_png(const Image& image, const std::vector<fs::path>& folders, const std::string& stem) {
  const std::vector<std::uint8_t> png = platform::encode_png(image);
  // An empty result means the encoding failed, so no file is created.
  if (png.empty()) return std::nullopt;
  return save_new_file(png, folders, stem, ".png");
}

std::optional<fs::path> save_new_file(const std::vector<std::uint8_t>& bytes, const std::vector<fs::path>& folders,
                                      const std::string& stem, const std::string& extension) {
  for (const fs::path& folder : folders) {
    std::error_code error;
    fs::create_directories(folder, error);
    // A folder that already exists is no error. A failure here or in the write below moves on to
    // the next folder, and nothing is returned only when each one has failed.
    if (error) {
      platform::log_line("Export: cannot use " + folder.string() + ": " + error.message());
      continue;
    }
    if (auto file = platform::write_new_file(folder, stem, extension, bytes)) return file;
  }
  return std::nullopt;
}

std::string picture_file_name(const platform::UiObject& apps, const Pic& pic) {
  const auto* shelf = apps.get_component<Picture_Shelf>();
  const Picture_Shelf::Shelved* shelved = shelf ? shelf->shelved_of(pic) : nullptr;
  // A picture that is not on the shelf gives an empty name, which export_stem replaces with
  // "picture".
  return shelved ? fs::path(shelved->entry.file).stem().string() : std::string();
}

void Picture_Export::btn_export() {
  Paint_Manager* manager = paint.get();
  if (manager && manager->app && manager->app->tolvek) manager->app->tolvek->play_sound_click();
  const Pic* pic = manager ? manager->picture() : nullptr;
  // pic is non-null only when manager is, so this one test covers both.
  auto layers = pic ? picture_layers(*pic, manager->mode(), manager->Draw.get()) : std::nullopt;
  if (!layers) {
    show_outcome(std::nullopt);
    return;
  }
  const platform::Device* device = scene().services().device;
  std::string stem =
      export_stem(picture_file_name(object(), *pic), device ? device->local_date_time() : platform::LocalDateTime{});
  wait();  // one at a time, so the messages come in the order of the presses
  // launch::async is required: a deferred job would never report ready to the polling task. The
  // captures are filled here, on the calling thread, so the job reads neither this object nor the
  // scene.
  job_ = std::async(std::launch::async, [layers = std::move(*layers), folders = export_folders(places),
                                         stem = std::move(stem)] { return save_png(*compose(layers), folders, stem); })
             .share();
  tasks().start(show_when_written());
}

void Picture_Export::wait() const {
  if (job_.valid()) job_.wait();
}

platform::FrameTask Picture_Export::show_when_written() {
  // A zero timeout only asks for the state, so frames go on while the file is written.
  co_await platform::wait_until(
      [this] { return !job_.valid() || job_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  if (!job_.valid()) co_return;
  // The result is copied out before job_ is cleared, because clearing drops this object's hold on
  // the shared state.
  const auto file = job_.get();
  job_ = {};
  show_outcome(file);
}

void Picture_Export::show_outcome(const std::optional<fs::path>& file) {
  // Without a hub there is nowhere to show a message, and the outcome goes unreported.
  tolvek::Tolvek* hub = paint && paint->app ? paint->app->tolvek.get() : nullptr;
  if (!hub) return;
  if (file) {
    show_done_msg(*hub, tolvek::localized(scene(), "game_export_title", "Picture saved"),
                  tolvek::localized(scene(), "game_export_saved", "Your picture is saved in this folder:") + "\n" +
                      file->parent_path().string() + "\n" +
                      tolvek::localized(scene(), "game_export_file_name", "File name:") + "\n" +
                      file->filename().string(),
                  tolvek::Msg_Icon::Success);
  } else {
    show_done_msg(*hub, tolvek::localized(scene(), "game_export_title_failed", "Not saved"),
                  tolvek::localized(scene(), "game_export_failed", "The picture could not be saved. Is the disk full?"),
                  tolvek::Msg_Icon::Error);
  }
}

}  // namespace colouring
