/*
 * Turns pointer positions into pixels of an editable texture and paints square dabs there.
 * on_reset() copies the shown picture into the texture, and each Draw() changes it and shows it
 * again. The history is told before the change, then given the changed block, and end_stroke()
 * closes the group of dabs.
 */
#include "game/draw_on_image.h"

#include <algorithm>

#include "game/picture_history.h"
#include "platform/ui/pointer.h"

namespace colouring {

using platform::Image;
using platform::IntRect;

void DrawOnImage::show_texture(const platform::Picture& previous) {
  // The new picture covers the whole canvas texture: the old picture's size and pivot, placed at
  // the texture's origin (the old rect's offset belonged to its own source image).
  const platform::Rect rect{0, 0, previous.rect.w, previous.rect.h};
  img->picture = platform::make_picture(tex2D, rect, previous.pivot, previous.pixels_per_unit);
}

void DrawOnImage::on_reset() {
  if (!img || !img->picture || !img->picture->image) return;
  const platform::PictureRef current = img->picture;
  const platform::Rect& r = current->rect;
  const int w = int(r.w), h = int(r.h);
  tex2D = std::make_shared<Image>(w, h);
  const auto pixels = current->image->get_pixels32({int(r.x), int(r.y), w, h});
  tex2D->set_pixels32({0, 0, w, h}, pixels);
  tex2D->apply();
  show_texture(*current);
}

void DrawOnImage::Draw(const platform::PointerEvent& eventData) {
  if (!img || !tex2D || !img->picture) return;
  const auto local = platform::screen_to_local(img->object(), eventData.position);
  if (!local) return;
  const platform::Rect& rect = img->object().rect();
  const int W = tex2D->width(), H = tex2D->height();
  if (rect.w == 0 || rect.h == 0) return;
  // Scales from the widget's rectangle to texture pixels: with a widget 500 wide and a texture
  // 1000 wide, a point 100 from the left edge gives pixel 200.
  int px = int((local->x - rect.x) * float(W) / rect.w);
  int py = int((local->y - rect.y) * float(H) / rect.h);
  px = std::max(px, 0);
  py = std::max(py, 0);
  // Returns ahead of before_paint(), so a miss leaves the history untouched.
  if (px >= W || py >= H) return;

  if (history) history->before_paint();
  IntRect block{px, py, 1, 1};
  if (BrushSize >= 2) {
    // The block is s + 1 pixels wide: size 4 at pixel 10 covers 8 to 12. The clamps keep it inside
    // the texture.
    const int s = BrushSize, half = s / 2;
    const int x0 = std::clamp(px - half, 0, W), y0 = std::clamp(py - half, 0, H);
    const int bw = std::clamp(s + 1, 0, W - x0), bh = std::clamp(s + 1, 0, H - y0);
    block = {x0, y0, bw, bh};
    tex2D->fill(block, clr);
  } else {
    tex2D->set_pixel32(px, py, clr);
  }
  show_changes();
  if (history) history->painted(block);
}

void DrawOnImage::show_changes() {
  if (!img || !tex2D || !img->picture) return;
  tex2D->apply();
  show_texture(*img->picture);
}

void DrawOnImage::end_stroke() {
  if (history) history->release_stroke();
}

}  // namespace colouring
