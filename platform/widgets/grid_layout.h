#pragma once
#include "platform/ui/layout.h"

namespace platform {

// Places shown children in cells of one size, row by row from the top-left corner.
class GridLayout : public ComponentOf<GridLayout, LayoutGroup> {
 public:
  enum class Constraint { Flexible, FixedColumnCount };

  Vec2 cell_size{100, 100};
  Vec2 cell_spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraint_count = 1;  // columns, with FixedColumnCount
  bool center_rows = false;  // each row's cells centred across the width, not packed to the left
  bool center_columns = false;  // the columns centred across the width as one block, rows packed to its left
  // With FixedColumnCount: cells shrink, keeping their proportions, so that the columns fit the
  // width (they never grow past cell_size).
  bool shrink_cells_to_fit = false;

  // Columns for the object's current width.
  int columns(const UiObject& self) const;
  // The size of each cell for the object's current width.
  Vec2 cell(const UiObject& self) const;
  Vec2 preferred_size(const UiObject& self) const override;
  void arrange(UiObject& self) const override;
};

}  // namespace platform
