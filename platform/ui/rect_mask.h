#pragma once
#include "platform/ui/component.h"

namespace platform {

// Clips drawing and pointer hits of everything below its object to the object's rect.
class RectMask : public ComponentOf<RectMask> {};

}  // namespace platform
