#pragma once
#include "platform/ui/component.h"

namespace tolvek {

class Tolvek;

// A framework service that the scene places and the hub loads at start-up (language, user, camera,
// ads). An absent service is skipped.
class Tolvek_service : public platform::Behaviour {
 public:
  virtual void load(Tolvek& hub) = 0;
};

}  // namespace tolvek
