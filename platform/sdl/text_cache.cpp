/*
 * Renders text to white textures and keeps them in a hash map, failures included. get() stamps an
 * entry with the current frame number and end_frame() checks the stamps before advancing that
 * number, so end_frame() has to run once per frame. The renderer must outlive the cache, because
 * destroying it destroys its textures too.
 */
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>

#include "platform/base/log.h"

namespace platform {

std::size_t TextCache::KeyHash::operator()(const TextKey& k) const {
  std::size_t h = std::hash<std::string>{}(k.text);
  for (const std::size_t part : {std::size_t(k.pixel_size), std::size_t(k.bold),
                                 std::size_t(k.wrap_width), std::size_t(k.align)}) {
    h ^= part + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  return h;
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.shown.texture) SDL_DestroyTexture(entry.shown.texture);
  }
}

const TextTexture& TextCache::get(const TextKey& key) {
  auto found = entries_.find(key);
  // A failed render is stored too, as a null texture, so it is not tried and logged again at each
  // call. The returned reference survives the adding of other entries and ends when end_frame()
  // drops this one.
  if (found == entries_.end()) found = entries_.emplace(key, Entry{render(key), 0}).first;
  found->second.last_used = frame_;
  return found->second.shown;
}

namespace {
int ttf_align(LineAlign align) {
  switch (align) {
    case LineAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case LineAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case LineAlign::Left: break;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}
}  // namespace

TextTexture TextCache::render(const TextKey& key) {
  if (key.text.empty()) return {};
  TTF_Font* font = fonts_.font(key.pixel_size, key.bold);
  if (!font) return {};
  ++renders_;
  // The alignment is a setting of the font, which keys of other alignments may share, so it is set
  // before each render.
  TTF_SetFontWrappedAlign(font, ttf_align(key.align));
  // The clamp keeps a negative width from becoming a huge one in the unsigned cast.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        std::uint32_t(std::max(0, key.wrap_width)));
  if (!surface) {
    log_line(std::string("text: cannot render a text: ") + TTF_GetError());
    return {};
  }
  TextTexture out{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!out.texture) {
    log_line(std::string("text: cannot make a text texture: ") + SDL_GetError());
    return {};
  }
  SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  return out;
}

TextSize TextCache::measure(const std::string& text, int pixel_size, bool bold) {
  TTF_Font* font = fonts_.font(pixel_size, bold);
  TextSize size;
  if (!font) return size;
  size.height = TTF_FontHeight(font);
  if (!text.empty()) TTF_SizeUTF8(font, text.c_str(), &size.width, nullptr);
  return size;
}

int TextCache::line_height(int pixel_size, bool bold) {
  TTF_Font* font = fonts_.font(pixel_size, bold);
  return font ? TTF_FontHeight(font) : 0;
}

void TextCache::end_frame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry last used in frame 10 is kept at the end of frame 130 and freed at the end of frame
    // 131.
    if (frame_ - it->second.last_used > kKeepFrames) {
      if (it->second.shown.texture) SDL_DestroyTexture(it->second.shown.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace platform
