#pragma once
#include "platform/ui/component.h"

namespace tolvek {

// The gamepad customise window is never destroyed by the window stack: closing it hides its
// mapping panel and keeps the gamepad working. The gamepad component implements this.
class GamepadMappingWindow : public platform::Behaviour {
 public:
  virtual void hide_mapping_panel() = 0;
};

}  // namespace tolvek
