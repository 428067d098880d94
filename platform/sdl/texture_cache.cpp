/*
 * Keeps one entry per image widget, holding its picture already cut, stretched and tinted for the
 * size it is shown at. Syncing compares image identity and version, so an edit rewrites only the
 * pixels it reaches, while another area or tint rebuilds the entry. Under a software renderer the
 * result is kept in memory and filled in as parts are needed; otherwise it is an SDL texture
 * written in full. Syncing also stamps the entry with the current frame, and end_frame drops those
 * without that stamp, so it belongs after the frame's drawing.
 */
#include "platform/sdl/texture_cache.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/base/log.h"
#include "platform/sdl/render_target.h"
#include "platform/sdl/sdl_library.h"
#include "platform/widgets/image_widget.h"

namespace platform {

namespace {

// One stretched piece of a shown area: all of it, or one of the nine of a 9-slice.
struct Piece {
  // In image pixels, with y counted from the bottom row.
  Rect source;
  SDL_Rect target;  // top row first
};

// Edges of the three bands along one axis of the target: borders that do not fit shrink together.
std::array<int, 4> target_bands(int size, float lead, float trail) {
  const float both = lead + trail;
  // With size 10, lead 12 and trail 8, the borders shrink to 6 and 4: the edges are 0, 6, 6, 10
  // and the middle band is empty.
  if (both > float(size) && both > 0) {
    lead *= float(size) / both;
    trail *= float(size) / both;
  }
  return {0, int(std::lround(lead)), size - int(std::lround(trail)), size};
}

std::vector<Piece> pieces(const ShownArea& a) {
  const SDL_Rect all{0, 0, a.width, a.height};
  if (!a.border.any()) return {{a.source, all}};
  const Rect& s = a.source;
  const Border& b = a.border;
  // Borders have separate sizes in the image and on the target, so corners can be scaled too.
  const auto tx = target_bands(a.width, a.target_border.left, a.target_border.right);
  const auto ty = target_bands(a.height, a.target_border.top, a.target_border.bottom);  // top first
  const float sx[4] = {s.x, s.x + b.left, s.x + s.w - b.right, s.x + s.w};
  const float sy[4] = {s.y, s.y + b.bottom, s.y + s.h - b.top, s.y + s.h};  // bottom first
  std::vector<Piece> out;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const SDL_Rect target{tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]};
      // Target rows run from the top and source edges from the bottom, so row 0 reads sy[2] to
      // sy[3] and row 2 reads sy[0] to sy[1].
      const Rect source{sx[col], sy[2 - row], sx[col + 1] - sx[col], sy[3 - row] - sy[2 - row]};
      // Drops bands without extent, such as a border of zero or a middle squeezed out by its
      // borders.
      if (target.w > 0 && target.h > 0 && source.w > 0 && source.h > 0) out.push_back({source, target});
    }
  }
  return out;
}

std::uint8_t times(std::uint8_t channel, std::uint8_t tint) {
  // Adding 127 rounds to the nearest value: 200 tinted by 128 gives 25727 / 255 = 100, and a tint
  // of 255 leaves the channel unchanged.
  return std::uint8_t((unsigned(channel) * unsigned(tint) + 127) / 255);
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  // A null renderer or a failed query counts as not software, which selects SDL textures.
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

TextureCache::~TextureCache() {
  // SDL textures belong to their renderer, so the cache has to be destroyed before it.
  for (auto& [widget, entry] : entries_) free(entry);
}

// Finds or starts the widget's entry. `replaced` is set only when an existing entry held another
// image; a first-time entry leaves it false, though both are initialised the same way.
TextureCache::Entry& TextureCache::entry_for(const ImageWidget& widget, const std::shared_ptr<Image>& image,
                                             bool& replaced) {
  auto [it, added] = entries_.try_emplace(&widget);
  Entry& entry = it->second;
  // Another image, or an entry left at this address by a widget that is gone.
  replaced = !added && entry.image.lock() != image;
  if (replaced) {
    free(entry);
    entry = Entry{};
    added = true;
  }
  if (added) {
    entry.image = image;
    change_of(image);  // the texture is made from the pixels as they are now
    entry.version = image->version();
  }
  return entry;
}

// Asks the image for its changed rect once per version and remembers the answer, so that several
// widgets showing one image in a frame get the same rect.
std::optional<IntRect> TextureCache::change_of(const std::shared_ptr<Image>& image) {
  auto [it, added] = changes_.try_emplace(image.get(), Change{0, std::nullopt});
  if (it->second.version != image->version()) it->second = {image->version(), image->take_changed_rect()};
  return it->second.rect;
}

// Brings the entry up to date and returns the image area that changed, in image pixels. A widget
// seen for the first time returns nullopt, because its entry starts at the current version.
std::optional<IntRect> TextureCache::sync(const ImageWidget& widget) {
  const Picture* picture = widget.picture.get();
  if (!picture || !picture->image) return std::nullopt;
  bool replaced = false;
  Entry& entry = entry_for(widget, picture->image, replaced);
  entry.seen = frame_;
  // A new image where the widget showed another: all of it is new, even at the old one's address.
  if (replaced) return IntRect{0, 0, picture->image->width(), picture->image->height()};
  if (entry.version == picture->image->version()) return std::nullopt;
  const std::optional<IntRect> changed = change_of(picture->image);
  entry.version = picture->image->version();
  // An entry with nothing made yet needs no patch: it will be built from the current pixels.
  if (changed && made(entry)) patch(entry, *picture->image, *changed);
  return changed;
}

// Returns either a texture or in-memory pixels, or neither when there is nothing to show. `needed`
// limits the work under a software renderer only.
ShownTexture TextureCache::shown(const ImageWidget& widget, const ShownArea& area, Rgba32 tint,
                                 const SDL_Rect* needed) {
  if (area.width <= 0 || area.height <= 0) return {};
  // Multiplied in 64 bits, so large sizes cannot overflow before the comparison.
  if (std::int64_t(area.width) * area.height > kMaxShownPixels) return {};
  sync(widget);
  const auto found = entries_.find(&widget);
  if (found == entries_.end()) return {};
  Entry& entry = found->second;
  auto answer = [&entry]() -> ShownTexture {
    if (!entry.in_memory.empty()) return {nullptr, &entry.in_memory};
    return {entry.texture, nullptr};
  };
  const SDL_Rect all{0, 0, area.width, area.height};
  SDL_Rect wanted = all;
  // A texture of the renderer is written whole: what it holds unwritten is undefined.
  if (needed && software_ && !SDL_IntersectRect(needed, &all, &wanted)) wanted = {0, 0, 0, 0};
  const std::shared_ptr<Image> image = entry.image.lock();
  // An entry last made by whole() holds the plain image, so it cannot be reused here even if area
  // and tint match.
  if (made(entry) && !entry.is_whole && entry.area == area && entry.tint == tint) {
    extend(entry, *image, wanted);
    return answer();
  }
  // Cleared before make(), which reads it to choose between memory and a texture.
  entry.is_whole = false;
  entry.area = area;
  entry.tint = tint;
  entry.pieces.clear();
  for (const Piece& p : pieces(area)) entry.pieces.emplace_back(*image, p.source, p.target);
  if (!make(entry, *image, area.width, area.height)) return {};
  if (entry.in_memory.empty()) wanted = all;
  extend(entry, *image, wanted);
  return answer();
}

// Makes sure `wanted` is written while keeping the written part a single rectangle, which grows to
// the union of the two. With {0,0,10,10} written and {5,5,10,10} wanted it becomes {0,0,15,15},
// and only {0,10,15,5} and {10,0,5,10} are written: 125 pixels rather than 225.
void TextureCache::extend(Entry& entry, const Image& image, const SDL_Rect& wanted) {
  if (wanted.w <= 0 || wanted.h <= 0) return;
  SDL_Rect& had = entry.written;
  if (had.w <= 0 || had.h <= 0) {
    write(entry, image, wanted);
    had = wanted;
    return;
  }
  SDL_Rect grown;
  SDL_UnionRect(&had, &wanted, &grown);
  // `wanted` lies inside what is already written.
  if (SDL_RectEquals(&grown, &had)) return;
  // What the grown rectangle holds beyond the written one: bands above and below, strips beside.
  const int had_bottom = had.y + had.h, had_right = had.x + had.w;
  const SDL_Rect parts[] = {
      {grown.x, grown.y, grown.w, had.y - grown.y},
      {grown.x, had_bottom, grown.w, grown.y + grown.h - had_bottom},
      {grown.x, had.y, had.x - grown.x, had.h},
      {had_right, had.y, grown.x + grown.w - had_right, had.h},
  };
  for (const SDL_Rect& part : parts) {
    if (part.w > 0 && part.h > 0) write(entry, image, part);
  }
  had = grown;
}

// The untinted image at its own size. It shares the widget's single entry with shown(), so each
// discards what the other made and alternating between them rebuilds every time.
SDL_Texture* TextureCache::whole(const ImageWidget& widget) {
  sync(widget);
  const auto found = entries_.find(&widget);
  if (found == entries_.end()) return nullptr;
  Entry& entry = found->second;
  if (entry.texture && entry.is_whole) return entry.texture;
  const std::shared_ptr<Image> image = entry.image.lock();
  if (image->width() == 0 || image->height() == 0) return nullptr;
  // Set before make(), so that a texture is created even under a software renderer.
  entry.is_whole = true;
  if (!make(entry, *image, image->width(), image->height())) return nullptr;
  write(entry, *image, {0, 0, image->width(), image->height()});
  return entry.texture;
}

// Combines the widget's in-memory pixels with `above` at `offset`, reusing the last result while
// both revisions and the offset are unchanged. It does not sync, so shown() has to come first. The
// pointer belongs to the entry and lasts until the next different fold or until the entry is
// freed.
const RunImage* TextureCache::folded(const ImageWidget& widget, const RunImage& above, SDL_Point offset) {
  const auto found = entries_.find(&widget);
  if (found == entries_.end() || found->second.in_memory.empty()) return nullptr;
  const RunImage& below = found->second.in_memory;
  std::unique_ptr<Folded>& kept = found->second.folded;
  const bool current = kept && kept->below == below.revision() && kept->above == above.revision() &&
                       kept->offset.x == offset.x && kept->offset.y == offset.y;
  if (!current) {
    kept = std::make_unique<Folded>(Folded{below.revision(), above.revision(), offset, {}});
    // A failed fold is kept as an empty result, so it is not tried again until an input changes.
    if (!kept->runs.fold(below, above, offset)) kept->runs.reset(0, 0);
  }
  return kept->runs.empty() ? nullptr : &kept->runs;
}

// Replaces the entry's storage with a new one of that size but writes no pixels; callers must
// follow with write() or extend().
bool TextureCache::make(Entry& entry, const Image& image, int width, int height) {
  free(entry);
  if (image.width() == 0 || image.height() == 0) return false;
  if (software_ && !entry.is_whole) {
    entry.in_memory.reset(width, height);
    return true;
  }
  entry.texture = SDL_CreateTexture(renderer_, frame_pixel_format(), SDL_TEXTUREACCESS_STATIC, width, height);
  if (!entry.texture) {
    log_line("render: cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
             " texture: " + sdl_error());
    return false;
  }
  return true;
}

// Writes `region` (texture pixels, top row first) of what the entry shows into its texture.
void TextureCache::write(Entry& entry, const Image& image, const SDL_Rect& region) {
  std::vector<Rgba32> pixels(std::size_t(region.w) * std::size_t(region.h));
  if (entry.is_whole) {
    for (int row = 0; row < region.h; ++row) {
      // Image rows are stored bottom first: in an image 10 high, texture row 0 comes from image
      // row 9.
      const int image_y = image.height() - 1 - (region.y + row);
      std::memcpy(pixels.data() + std::size_t(row) * std::size_t(region.w),
                  image.pixels() + std::size_t(image_y) * std::size_t(image.width()) + std::size_t(region.x),
                  std::size_t(region.w) * sizeof(Rgba32));
    }
  } else {
    for (const ImageResampler& piece : entry.pieces) piece.write(region, pixels.data(), region.w, region.x, region.y);
    const Rgba32 t = entry.tint;
    if (t != Rgba32{255, 255, 255, 255}) {
      for (Rgba32& c : pixels) c = {times(c.r, t.r), times(c.g, t.g), times(c.b, t.b), times(c.a, t.a)};
    }
  }
  std::vector<std::uint32_t> packed(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Rgba32 c = pixels[i];
    // Packs alpha into the highest byte, then red, green and blue: {1, 2, 3, 255} becomes
    // 0xFF010203.
    packed[i] = std::uint32_t(c.a) << 24 | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
  }
  uploaded_pixels_ += std::uint64_t(region.w) * std::uint64_t(region.h);
  ++uploads_;
  if (!entry.in_memory.empty()) {
    entry.in_memory.write(region, packed.data());
    return;
  }
  bool opaque = true;
  for (const Rgba32& c : pixels) opaque = opaque && c.a == 255;
  // An opaque texture covers what is below exactly as blending it would, and far cheaper; one
  // written in part keeps blending once any of it is transparent.
  int width = 0, height = 0;
  SDL_QueryTexture(entry.texture, nullptr, nullptr, &width, &height);
  const bool full = region.x == 0 && region.y == 0 && region.w == width && region.h == height;
  // The whole image is drawn with its tint applied then, maybe see-through: it always blends.
  const bool covers = opaque && !entry.is_whole;
  // An opaque part says nothing about the rest of the texture, so it leaves the blend mode alone;
  // a full write or a transparent pixel settles it.
  if (full || !opaque) SDL_SetTextureBlendMode(entry.texture, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (SDL_UpdateTexture(entry.texture, &region, packed.data(), region.w * 4) != 0) {
    log_line("render: cannot update a texture: " + sdl_error());
  }
}

// Rewrites what depends on the changed image area, given in image pixels with y from the bottom.
void TextureCache::patch(Entry& entry, const Image& image, const IntRect& changed) {
  if (entry.is_whole) {
    // Flips to rows from the top: in an image 100 high, a change at y 10 with height 20 starts at
    // texture row 70.
    write(entry, image, {changed.x, image.height() - (changed.y + changed.h), changed.w, changed.h});
    return;
  }
  SDL_Rect region{0, 0, 0, 0};
  for (const ImageResampler& piece : entry.pieces) {
    // The target pixels whose resampling reads from the changed area. The pieces' results are
    // joined into one bounding rectangle, which may also cover unchanged pixels between them.
    const SDL_Rect reached = piece.reading(changed);
    if (reached.w <= 0 || reached.h <= 0) continue;
    if (region.w == 0) {
      region = reached;
    } else {
      SDL_UnionRect(&region, &reached, &region);
    }
  }
  // What is not written yet is resampled from the image as it is then.
  if (region.w > 0 && region.h > 0 && SDL_IntersectRect(&region, &entry.written, &region)) write(entry, image, region);
}

// Drops the pixels and everything derived from them, but keeps the image, version, area and tint.
// Clearing `written` matters: extend() would otherwise skip areas of the new storage.
void TextureCache::free(Entry& entry) {
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry.texture = nullptr;
  entry.in_memory.reset(0, 0);
  entry.written = {0, 0, 0, 0};
  entry.folded.reset();
}

std::size_t TextureCache::size() const {
  std::size_t n = 0;
  // Entries that are tracked but hold no pixels are not counted.
  for (const auto& [widget, entry] : entries_) n += made(entry) ? 1 : 0;
  return n;
}

std::size_t TextureCache::folds() const {
  std::size_t n = 0;
  // Failed folds are stored empty and left out.
  for (const auto& [widget, entry] : entries_) n += entry.folded && !entry.folded->runs.empty() ? 1 : 0;
  return n;
}

void TextureCache::end_frame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A widget not synced during this frame loses its entry and is rebuilt when it is shown again.
    if (it->second.seen != frame_ || it->second.image.expired()) {
      free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // The keys are bare image addresses, so answers must not survive into a frame where another
  // image may have the same address.
  changes_.clear();
  ++frame_;
}

}  // namespace platform
