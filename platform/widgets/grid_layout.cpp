/*
 * Lays shown children out in a grid of equal cells. The size request and the placement both take
 * their column count from columns() and their cell size from cell(), so they agree on where rows
 * break. Both depend on the object's current width, so a height asked for before the width is
 * settled can be out of date.
 */
#include "platform/widgets/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_object.h"

namespace platform {

namespace {
int shown_children(const UiObject& self) {
  int n = 0;
  for (std::size_t i = 0; i < self.child_count(); ++i) n += self.child(i)->active_self() ? 1 : 0;
  return n;
}

// Gaps lie only between cells: 3 cells of 100 with a gap of 10 span 320.
float span(int count, float cell, float gap) { return count <= 0 ? 0.0f : count * cell + (count - 1) * gap; }
}  // namespace

int GridLayout::columns(const UiObject& self) const {
  if (constraint == Constraint::FixedColumnCount) return std::max(1, constraint_count);
  const float inner = self.rect().w - padding.left - padding.right;
  const float step = cell_size.x + cell_spacing.x;
  if (step <= 0) return 1;
  // The last column needs no gap after it, so one gap is added to the width before dividing: 320
  // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding from dropping a
  // column that fits exactly.
  return std::max(1, int(std::floor((inner + cell_spacing.x + 0.001f) / step)));
}

Vec2 GridLayout::cell(const UiObject& self) const {
  if (!shrink_cells_to_fit || constraint != Constraint::FixedColumnCount || cell_size.x <= 0) return cell_size;
  const int cols = columns(self);
  const float inner = self.rect().w - padding.left - padding.right;
  // Three columns with gaps of 10 in a width of 260 leave 80 each, so a 100 x 50 cell becomes 80 x
  // 40.
  const float width = std::max(0.0f, (inner - (cols - 1) * cell_spacing.x) / float(cols));
  return width >= cell_size.x ? cell_size : cell_size * (width / cell_size.x);
}

Vec2 GridLayout::preferred_size(const UiObject& self) const {
  const int n = shown_children(self);
  const int cols = columns(self);
  const Vec2 cell_size = cell(self);
  // A flexible grid asks only for the columns its children fill, while a fixed count asks for its
  // full width even when partly empty.
  const int used_cols = constraint == Constraint::FixedColumnCount ? cols : std::min(cols, std::max(n, 1));
  // Rounds up: 7 children in 3 columns take 3 rows.
  const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
  return {padding.left + padding.right + span(used_cols, cell_size.x, cell_spacing.x),
          padding.top + padding.bottom + span(rows, cell_size.y, cell_spacing.y)};
}

void GridLayout::arrange(UiObject& self) const {
  const int cols = columns(self);
  const Vec2 cell_size = cell(self);
  const int n = shown_children(self);
  const float inner = self.rect().w - padding.left - padding.right;
  const float block_indent =
      center_columns ? std::max(0.0f, (inner - span(std::min(cols, n), cell_size.x, cell_spacing.x)) / 2) : 0.0f;
  // Counts shown children only, so a hidden one leaves no hole.
  int i = 0;
  for (UiObject* child : self.children()) {
    if (!child->active_self()) continue;
    const int row = i / cols, col = i % cols;
    // The last row may be short: with 7 children in 3 columns, row 2 holds 7 - 6 = 1.
    const int in_row = std::min(cols, n - row * cols);
    const float indent =
        center_rows ? std::max(0.0f, (inner - span(in_row, cell_size.x, cell_spacing.x)) / 2) : block_indent;
    place_child(*child,
                {padding.left + indent + col * (cell_size.x + cell_spacing.x),
                 padding.top + row * (cell_size.y + cell_spacing.y)},
                cell_size);
    ++i;
  }
}

}  // namespace platform
