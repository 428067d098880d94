// The hub's item boxes, and the activity log viewer that is one of them.
#include "framework/hub/box.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/tolvek_ui.h"
#include "framework/lang/localized.h"
#include "platform/base/utf8.h"
#include "platform/widgets/scroll_rect.h"

namespace tolvek {

namespace {
constexpr std::size_t kLogTipBytes = 160;

platform::FrameTask scroll_to_end(platform::Ref<platform::ScrollRect> view) {
  co_await platform::next_frame();
  if (view) view->set_vertical_normalized_position(0);
}
}  // namespace

// Opens the window from its template and loads it with the hub before a title or icon is set. The
// other overloads and the grids build on this one and hand a null back to the caller when the
// window could not open.
Tolvek_Box* Tolvek::Create_Box() {
  auto* box = open_window<Tolvek_Box>(*this, window_box_template, "Box");
  if (!box) return nullptr;
  box->load(*this);
  return box;
}

Tolvek_Box* Tolvek::Create_Box(const std::string& s_title) {
  Tolvek_Box* box = Create_Box();
  if (box) box->set_title(s_title);
  return box;
}

Tolvek_Box* Tolvek::Create_Box(const std::string& s_title, platform::PictureRef icon) {
  Tolvek_Box* box = Create_Box(s_title);
  if (box) box->set_icon(std::move(icon));
  return box;
}

Tolvek_Box* Tolvek::show_grid() {
  Tolvek_Box* box = Create_Box();
  if (box) box->set_type(Tolvek_Box_Type::Grid_Box);
  return box;
}

Tolvek_Box* Tolvek::show_grid(platform::PictureRef icon) {
  Tolvek_Box* box = show_grid();
  if (box) box->set_icon(std::move(icon));
  return box;
}

void Tolvek::show_log() {
  Tolvek_Box* box = Create_Box(localized(scene(), "activity_log", "Activity log"), icon_tolvek_bug);
  if (!box) return;
  const std::string entry = localized(scene(), "activity_log_entry", "Entry");
  for (std::size_t i = 0; i < list_log.size(); ++i) {
    const std::string n = std::to_string(log_lines_dropped + i);
    if (Tolvek_Box_Item* row = box->create_item("log_" + n)) {
      row->set_icon(icon_tolvek_bug);
      row->set_title(entry + " " + n);
      // A row holds a line's start at a readable size; the console has the whole line.
      const std::string& line = list_log[i];
      row->set_tip(line.size() > kLogTipBytes ? platform::utf8_prefix(line, kLogTipBytes) + "\u2026" : line);
    }
  }
  // The newest line is the one a developer opens the log for: the list shows its end once it has
  // been laid out.
  if (box->UI && box->UI->scrollRect) box->tasks().start(scroll_to_end(box->UI->scrollRect));
}

}  // namespace tolvek
