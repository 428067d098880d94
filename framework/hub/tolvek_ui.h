#pragma once
// The UI component of every framework window: its theme widgets, its buttons for console
// navigation, its scroll view, and its place on the hub's window stack.
#include <vector>

#include "platform/base/color.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

class Tolvek;

class Tolvek_UI : public platform::ComponentOf<Tolvek_UI> {
 public:
  int index_window = 0;
  bool is_not_destroy = false;
  std::vector<platform::Ref<platform::ImageWidget>> emp_theme;
  std::vector<platform::Ref<platform::TextLabel>> emp_theme_txt;
  std::vector<platform::Ref<platform::UiObject>> area_btns;
  std::vector<platform::Ref<platform::UiObject>> obj_gamepad;
  platform::Ref<platform::ScrollRect> scrollRect;

  // For console navigation: every direct child of each area_btns container, each followed by the
  // buttons inside it, then obj_gamepad.
  std::vector<platform::UiObject*> get_list_btn() const;
  void set_theme(platform::Rgba32 color);
  // Closes this window through the hub's stack; destroys it when the stack did not.
  void close();

  void visit_refs(platform::RefVisitor& v) override { v(emp_theme, emp_theme_txt, area_btns, obj_gamepad, scrollRect); }
};

// The buttons inside an element, depth-first, the element itself left out: what a pointer can press
// in a row, which the console focus reaches just after the row.
std::vector<platform::UiObject*> buttons_inside(const platform::UiObject& element);

// Closes a window: through its Tolvek_UI when the template gave it one, else by destroying it.
void close_window(platform::UiObject& window, Tolvek_UI* ui);

// Clones a template under `parent` with local z 0, scale 1 and no rotation; nullptr when either is
// absent.
platform::UiObject* clone_unrotated(const platform::Template& tmpl, platform::UiObject* parent);

// Logs that a window template lacks a field the code uses.
void report_missing(const char* window, const char* field);

// Opens a window from a template on the hub's stack and returns its component of type T; logs and
// gives nullptr when the template lacks one (the window then stays, empty, for the user to close).
template <class T, class Hub>
T* open_window(Hub& hub, const platform::Template& tmpl, const char* window_name) {
  platform::UiObject* window = hub.create_window(tmpl);
  if (!window) return nullptr;
  T* component = window->template get_component<T>();
  if (!component) report_missing(window_name, "its window component");
  return component;
}

// The hub, found through the scene object named "Tolvek"; nullptr when there is none.
Tolvek* find_hub(const platform::Scene& scene);

}  // namespace tolvek
