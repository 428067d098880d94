#pragma once
// The texture each image widget is drawn from, made at the size it is shown at and tinted with its
// colour, so a steady frame is 1:1 copies: SDL's software renderer scales and tints through slow
// per-pixel paths, and drawing a 1024-pixel picture at 200 pixels reads 25 times the pixels it
// shows. A 9-slice is composed once per size into one texture.
//
// A widget keeps one texture, made again only when the area, size or tint it is shown with
// changes. Pixels applied to its image (Image::apply()) are resampled and uploaded again for the
// target pixels they reach and nothing more, so painting on a large picture stays cheap. On the
// software renderer a shown area is kept in memory as runs (RunImage) that the frame is drawn from
// directly, skipping see-through pixels and copying opaque ones. Turned
// widgets, and areas shown far larger than the screen (a picture zoomed in), are drawn from the
// image at its own size instead. Textures of widgets the frame no longer shows are freed at the
// end of the frame.
#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/image/image.h"
#include "platform/sdl/image_resampler.h"
#include "platform/sdl/run_image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class ImageWidget;

// How an area of an image is shown: stretched over width x height target pixels, or, when
// `border` has any, as a 9-slice whose borders take `target_border` target pixels while the
// middle stretches.
struct ShownArea {
  Rect source;  // image pixels, row 0 at the bottom
  int width = 0, height = 0;
  Border border;         // image pixels
  Border target_border;  // target pixels
  friend bool operator==(const ShownArea&, const ShownArea&) = default;
};

// What a shown area is copied from 1:1: a texture of the renderer, or (software renderer) pixels
// in memory drawn straight into the frame.
struct ShownTexture {
  SDL_Texture* texture = nullptr;
  const RunImage* pixels = nullptr;
  explicit operator bool() const { return texture || pixels; }
};

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Marks the widget as shown this frame and brings its texture up to date with its image; returns
  // the rectangle of the image applied since the widget was last brought up to date (the same
  // answer to every widget of that image all frame long), all of it when the widget now shows
  // another image.
  std::optional<IntRect> sync(const ImageWidget& widget);

  // The widget's texture of `area` tinted with `tint`, to be copied 1:1; nullptr when it cannot be
  // made (logged) or when the area is too large to keep (then draw from `whole`). `needed`: the
  // part of the area (its pixels, top row first) the frame copies; in memory only that much is
  // resampled until more is needed, so a picture zoomed in past its frame costs what it shows.
  ShownTexture shown(const ImageWidget& widget, const ShownArea& area, Rgba32 tint, const SDL_Rect* needed = nullptr);
  // The widget's texture of its whole image at the image's size, untinted.
  SDL_Texture* whole(const ImageWidget& widget);

  // The widget's shown runs (as shown() last made them) with `above` folded in at `offset`
  // (RunImage::fold), kept with the widget until either changes; nullptr when they do not fold.
  const RunImage* folded(const ImageWidget& widget, const RunImage& above, SDL_Point offset);

  // Frees the textures of the widgets not synced this frame.
  void end_frame();

  // Textures kept, and the pixels written to textures so far and the number of writes.
  std::size_t size() const;
  // Folded runs kept.
  std::size_t folds() const;
  std::uint64_t uploaded_pixels() const { return uploaded_pixels_; }
  std::uint64_t uploads() const { return uploads_; }

  // A shown area of more pixels than this is drawn from the whole image.
  static constexpr std::int64_t kMaxShownPixels = std::int64_t(2048) * 2048;

 private:
  // Two shown areas as one; `runs` stays empty when they do not fold.
  struct Folded {
    std::uint64_t below = 0, above = 0;  // revisions of the runs folded
    SDL_Point offset{0, 0};
    RunImage runs;
  };
  struct Entry {
    std::weak_ptr<Image> image;
    std::uint64_t version = 0;  // of the image, as the texture shows it
    SDL_Texture* texture = nullptr;
    RunImage in_memory;  // instead of `texture` for a shown area on the software renderer
    bool is_whole = false;  // the whole image 1:1, untinted; else `area` with `tint`
    ShownArea area;
    SDL_Rect written{0, 0, 0, 0};  // of `area`, in its pixels: the part resampled so far
    std::vector<ImageResampler> pieces;  // of `area`: one, or the nine of a 9-slice
    Rgba32 tint{};
    std::uint64_t seen = 0;  // the frame that last synced it
    std::unique_ptr<Folded> folded;
  };
  struct Change {
    std::uint64_t version;
    std::optional<IntRect> rect;
  };
  Entry& entry_for(const ImageWidget& widget, const std::shared_ptr<Image>& image, bool& replaced);
  std::optional<IntRect> change_of(const std::shared_ptr<Image>& image);
  bool make(Entry& entry, const Image& image, int width, int height);
  void write(Entry& entry, const Image& image, const SDL_Rect& region);
  // Resamples what of `wanted` the entry's shown area does not hold yet.
  void extend(Entry& entry, const Image& image, const SDL_Rect& wanted);
  void patch(Entry& entry, const Image& image, const IntRect& changed);
  void free(Entry& entry);
  static bool made(const Entry& entry) { return entry.texture || !entry.in_memory.empty(); }

  SDL_Renderer* renderer_;
  bool software_ = false;
  std::unordered_map<const ImageWidget*, Entry> entries_;
  // Images applied this frame: what take_changed_rect() gave, for every widget showing them.
  std::unordered_map<const Image*, Change> changes_;
  std::uint64_t frame_ = 1;
  std::uint64_t uploaded_pixels_ = 0;
  std::uint64_t uploads_ = 0;
};

}  // namespace platform
