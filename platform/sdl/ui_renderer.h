#pragma once
// Draws a scene's UI tree into a render target: objects depth-first in sibling order (the last
// child on top), each object's images and labels, then its children (clipped by a RectMask on
// it), then the decorations of its widgets; open dropdown lists over everything. The target keeps
// its pixels between frames, so a frame can redraw just the part of the screen that changed.
#include <memory>
#include <vector>

#include "platform/sdl/cover_set.h"
#include "platform/sdl/damage_tracker.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/render_target.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/texture_cache.h"

namespace platform {

class Scene;
class UiObject;
struct DrawContext;
struct FoldedImages;

inline constexpr Rgba32 kClearColor{0, 0, 0, 255};

class UiRenderer {
 public:
  // Offscreen, in memory.
  UiRenderer(int width, int height, FontLibrary& fonts);
  UiRenderer(std::unique_ptr<RenderTarget> target, FontLibrary& fonts);

  bool ok() const { return target_->ok(); }
  int width() const { return target_->width(); }
  int height() const { return target_->height(); }
  RenderTarget& target() { return *target_; }

  // Lays the scene out and draws it whole.
  void draw(Scene& scene);
  // Redraws only what changed since the last draw or update, of a laid-out scene (the frame loop
  // lays it out before its render hooks run): answers the part of the target whose pixels the
  // window does not show yet (empty when nothing changed).
  ScreenRegion update(Scene& scene);
  // What the last draw left on the target (row 0 at the bottom).
  std::shared_ptr<Image> capture() const { return target_->read_image(); }

  TextureCache& textures() { return textures_; }
  TextCache& texts() { return texts_; }
  const DamageTracker& damage() const { return damage_; }

 private:
  ScreenRegion scan(Scene& scene);
  // Draws what of the scene lies in `area`; `whole`: every object, else those the area touches.
  void redraw(Scene& scene, const SDL_Rect& area, bool whole);
  // For each of the objects in drawing order, what it and the ones after it cover, and `later`
  // (what is drawn after them all); one set more, `later` itself, at the end.
  std::vector<CoverSet> covers_in_order(DrawContext& ctx, const std::vector<const UiObject*>& objects,
                                        const SDL_Rect* only, const CoverSet& later);
  // `folded`: the object's image with the next sibling's folded in, drawn instead of its own parts.
  void draw_object(DrawContext& ctx, const UiObject& obj, const SDL_Rect* only, const CoverSet& later,
                   const FoldedImages* folded = nullptr);
  // What the object's images, and its children's, cover opaquely.
  void add_covers(DrawContext& ctx, const UiObject& obj, const SDL_Rect* only, CoverSet& covers);
  void end_frame();

  std::unique_ptr<RenderTarget> target_;
  TextureCache textures_;
  TextCache texts_;
  DamageTracker damage_;
  // Drawn by draw() but not answered by update() yet (a capture between two frames).
  ScreenRegion unanswered_;
};

}  // namespace platform
