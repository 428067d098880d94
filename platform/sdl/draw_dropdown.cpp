/*
 * Draws a dropdown's arrow and its open list with the shared primitives. The arrow lies in the
 * object's local space and follows its world matrix, while the list takes its box and rows from
 * dropdown_list_layout() in screen space. The list is painted back to front, so each fill must
 * come before what lies on it.
 */
#include "platform/ui/scene.h"
#include "platform/sdl/dropdown_list.h"
#include "platform/sdl/graphic_tint.h"
#include "platform/sdl/text_layout.h"
#include "platform/sdl/widget_draw.h"
#include "platform/widgets/dropdown.h"

namespace platform {

namespace {

constexpr Rgba32 kListBorder{150, 155, 165, 255};
constexpr Rgba32 kListBackground{255, 255, 255, 255};
constexpr Rgba32 kChosenRow{214, 230, 252, 255};
constexpr Rgba32 kOptionText{33, 33, 38, 255};
constexpr Rgba32 kArrowColor{80, 84, 92, 255};
constexpr float kTextPadding = 10;
constexpr float kFontShare = 0.5f;  // of the row height, when the caption gives no size

}  // namespace

void draw_dropdown_arrow(DrawContext& ctx, const Dropdown& dropdown) {
  const UiObject& obj = dropdown.object();
  const Rect& r = obj.rect();
  // In a 200 by 40 rect at the origin, size is 8 and the tip lies at (180, 16), with the base at y
  // 24 from x 172 to 188; y runs up, so the arrow points down.
  const float size = r.h * 0.2f;
  const Vec2 tip{r.x + r.w - r.h * 0.5f, r.y + r.h * 0.5f - size * 0.5f};
  const Vec2 points[3] = {{tip.x - size, tip.y + size}, {tip.x + size, tip.y + size}, tip};
  const Rgba32 color = dropdown.caption_text ? to_rgba32(drawn_color(*dropdown.caption_text)) : kArrowColor;
  fill_polygon(ctx, obj.world_matrix(), points, 3, color);
}

void draw_dropdown_list(DrawContext& ctx, const Dropdown& dropdown) {
  const DropdownListLayout list = dropdown_list_layout(dropdown, ctx.scene.screen_size());
  if (list.rows == 0) return;
  const Affine screen;  // the list is laid out in screen space
  const Rect& b = list.box;
  // One pixel larger on each side than the background drawn over it, which leaves a thin frame.
  fill_rect(ctx, screen, {b.x - 1, b.y - 1, b.w + 2, b.h + 2}, kListBorder);
  fill_rect(ctx, screen, b, kListBackground);
  TextStyle style{list.row_height * kFontShare, false, false, TextAlign::Left};
  if (const TextLabel* caption = dropdown.caption_text.get()) style.font_size = caption->font_size;
  for (int i = 0; i < list.rows; ++i) {
    const Rect row = list.row(i);
    // A value outside the rows marks none of them.
    if (i == dropdown.value()) fill_rect(ctx, screen, row, kChosenRow);
    const Rect text_area{row.x + kTextPadding, row.y, row.w - 2 * kTextPadding, row.h};
    draw_text(ctx, dropdown.options[std::size_t(i)], style, screen, text_area, kOptionText);
  }
}

}  // namespace platform
