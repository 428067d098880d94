#pragma once
// The topmost window on a hub's stack that carries a component T, or null.
#include <cstddef>

#include "framework/hub/tolvek.h"

namespace testsupport {

template <class T>
T* top_window(const tolvek::Tolvek& hub) {
  for (std::size_t i = hub.window_count(); i-- > 0;)
    if (platform::UiObject* w = hub.window_at(i))
      if (T* c = w->get_component<T>()) return c;
  return nullptr;
}

}  // namespace testsupport
