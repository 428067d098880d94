#pragma once
// What each shown object drew at the last scan and where, so that a frame redraws only the part
// of the screen that changed: where an object whose drawn state changed was and where it is now,
// where an object that is gone or hidden was, and the pixels an image's applied change reaches
// (a brush dab). An object's place in the drawing order (its parent, its index there, the clip
// over it) is part of its state, so a reordering repaints what it reorders.
#include <SDL_rect.h>

#include <cstdint>
#include <unordered_map>

#include "platform/sdl/draw_context.h"
#include "platform/sdl/screen_region.h"

namespace platform {

class UiObject;

class DamageTracker {
 public:
  // Walks the laid-out scene (bringing the textures of its images up to date) and answers the
  // part of the screen whose pixels changed since the last scan. `ctx` gives the screen, the
  // caches and the scene; it draws nothing.
  ScreenRegion scan(DrawContext& ctx, int width, int height);

  // Whether anything the object or its subtree drew at the last scan touches `area`.
  bool subtree_touches(const UiObject& obj, const SDL_Rect& area) const;
  bool touches(const UiObject& obj, const SDL_Rect& area) const;

  // The screen pixels the object's own draws touched at the last scan (empty when unknown).
  SDL_Rect bounds_of(const UiObject& obj) const;
  // ... and with its descendants' draws.
  SDL_Rect subtree_bounds_of(const UiObject& obj) const;

 private:
  struct Record {
    std::uint64_t fingerprint = 0;
    SDL_Rect bounds{0, 0, 0, 0};   // of its own draws
    SDL_Rect subtree{0, 0, 0, 0};  // of its own and its descendants' draws
    std::uint64_t scan = 0;        // the scan that last saw it shown
  };
  SDL_Rect scan_object(DrawContext& ctx, const UiObject& obj, std::size_t index, ScreenRegion& damage);

  std::unordered_map<const UiObject*, Record> records_;
  std::uint64_t scans_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace platform
