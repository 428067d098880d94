#pragma once
// Rendered text, kept as textures so that a frame that shows the same texts as the last one
// renders none. Text is rendered white and tinted when drawn, so a colour change costs nothing.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/sdl/font_library.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

enum class LineAlign { Left, Center, Right };

struct TextKey {
  std::string text;   // UTF-8
  int pixel_size = 0;
  bool bold = false;
  int wrap_width = 0;  // pixels; 0: lines break only at '\n'
  LineAlign align = LineAlign::Left;  // of the lines within the block
  friend bool operator==(const TextKey&, const TextKey&) = default;
};

struct TextTexture {
  SDL_Texture* texture = nullptr;  // null: nothing to draw (empty text or a failed render)
  int width = 0, height = 0;
};

struct TextSize {
  int width = 0, height = 0;
};

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The text's texture, rendered on first use.
  const TextTexture& get(const TextKey& key);
  // The size of one line of text, and the height of a line of that font.
  TextSize measure(const std::string& text, int pixel_size, bool bold);
  int line_height(int pixel_size, bool bold);

  // Ends a frame: textures not used for kKeepFrames frames are freed.
  void end_frame();

  std::size_t size() const { return entries_.size(); }
  std::uint64_t renders() const { return renders_; }

  static constexpr std::uint64_t kKeepFrames = 120;

 private:
  struct KeyHash {
    std::size_t operator()(const TextKey& k) const;
  };
  struct Entry {
    TextTexture shown;
    std::uint64_t last_used = 0;
  };
  TextTexture render(const TextKey& key);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  std::unordered_map<TextKey, Entry, KeyHash> entries_;
  std::uint64_t frame_ = 0;
  std::uint64_t renders_ = 0;
};

}  // namespace platform
