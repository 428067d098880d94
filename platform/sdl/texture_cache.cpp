#include "platform/sdl/texture_cache.h"

#include <SDL.h>

#include <cstring>

#include "platform/base/log.h"
#include "platform/sdl/sdl_library.h"

namespace platform {

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
}

TextureCache::Entry TextureCache::make_entry(const std::shared_ptr<Image>& image) {
  Entry entry{image, nullptr};
  if (image->width() == 0 || image->height() == 0) return entry;
  entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                    image->width(), image->height());
  if (!entry.texture) {
    log_line("render: cannot make a " + std::to_string(image->width()) + "x" +
             std::to_string(image->height()) + " texture: " + sdl_error());
    return entry;
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  return entry;
}

SDL_Texture* TextureCache::texture_for(const std::shared_ptr<Image>& image) {
  if (!image) return nullptr;
  auto found = entries_.find(image.get());
  // An entry for this address whose image is gone belongs to an earlier image.
  if (found != entries_.end() && found->second.image.lock() != image) {
    if (found->second.texture) SDL_DestroyTexture(found->second.texture);
    entries_.erase(found);
    found = entries_.end();
  }
  if (found == entries_.end()) {
    Entry entry = make_entry(image);
    image->take_changed_rect();  // everything goes up now
    if (entry.texture) upload(*image, entry.texture, {0, 0, image->width(), image->height()});
    return entries_.emplace(image.get(), entry).first->second.texture;
  }
  if (SDL_Texture* texture = found->second.texture) {
    if (const auto changed = image->take_changed_rect()) upload(*image, texture, *changed);
    return texture;
  }
  return nullptr;
}

void TextureCache::upload(const Image& image, SDL_Texture* texture, const IntRect& block) {
  // Image rows run bottom first, texture rows top first.
  const SDL_Rect area{block.x, image.height() - (block.y + block.h), block.w, block.h};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, &area, &pixels, &pitch) != 0) {
    log_line("render: cannot update a texture: " + sdl_error());
    return;
  }
  const std::size_t row_bytes = std::size_t(block.w) * sizeof(Rgba32);
  for (int row = 0; row < block.h; ++row) {
    const int image_y = block.y + block.h - 1 - row;
    const Rgba32* src = image.pixels() + std::size_t(image_y) * image.width() + block.x;
    std::memcpy(static_cast<std::uint8_t*>(pixels) + std::size_t(row) * pitch, src, row_bytes);
  }
  SDL_UnlockTexture(texture);
  uploaded_pixels_ += std::uint64_t(block.w) * std::uint64_t(block.h);
  ++uploads_;
}

void TextureCache::end_frame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.image.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
