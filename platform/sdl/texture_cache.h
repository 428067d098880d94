#pragma once
// One texture per image, kept in step with it: an image seen for the first time is uploaded whole;
// after that only the rectangle its apply() calls published (Image::take_changed_rect) goes up
// again. Textures of images that no longer exist are freed at the end of each frame.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/image/image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The image's texture, brought up to date; nullptr when it cannot be made (logged once).
  SDL_Texture* texture_for(const std::shared_ptr<Image>& image);
  // Frees the textures whose image is gone.
  void end_frame();

  std::size_t size() const { return entries_.size(); }
  // Pixels sent to textures so far, and the number of uploads.
  std::uint64_t uploaded_pixels() const { return uploaded_pixels_; }
  std::uint64_t uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<Image> image;
    SDL_Texture* texture = nullptr;  // null: creation failed, do not retry
  };
  Entry make_entry(const std::shared_ptr<Image>& image);
  void upload(const Image& image, SDL_Texture* texture, const IntRect& block);

  SDL_Renderer* renderer_;
  std::unordered_map<const Image*, Entry> entries_;
  std::uint64_t uploaded_pixels_ = 0;
  std::uint64_t uploads_ = 0;
};

}  // namespace platform
