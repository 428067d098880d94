/*
 * Opens fonts through SDL_ttf on first request and keeps them by size and weight until the library
 * is destroyed. Callers borrow the pointers and must not close them.
 */
#include "platform/sdl/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/base/log.h"

namespace platform {

FontLibrary::FontLibrary(std::filesystem::path regular, std::filesystem::path bold)
    : ttf_started_(TTF_Init() == 0), regular_(std::move(regular)), bold_(std::move(bold)) {
  if (!ttf_started_) log_line(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  for (auto& [key, font] : fonts_) {
    // Fonts have to be closed while SDL_ttf still runs, so TTF_Quit comes after the loop.
    if (font) TTF_CloseFont(font);
  }
  if (ttf_started_) TTF_Quit();
}

TTF_Font* FontLibrary::font(int pixel_size, bool bold) {
  if (!ttf_started_) return nullptr;
  const int size = std::clamp(pixel_size, 1, kMaxPixelSize);
  const auto key = std::make_pair(size, bold);
  if (const auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  // One failed open stops further tries on that file at other sizes; sizes opened earlier are
  // still found in the map above.
  bool& failed = bold ? bold_failed_ : regular_failed_;
  if (failed) return nullptr;
  const std::filesystem::path& file = bold ? bold_ : regular_;
  TTF_Font* font = TTF_OpenFont(file.c_str(), size);
  if (!font) {
    failed = true;
    log_line("text: cannot open the font " + file.string() + ": " + TTF_GetError());
    return nullptr;
  }
  fonts_.emplace(key, font);
  return font;
}

}  // namespace platform
