/*
 * Default hit test: the object's whole rect counts as hit.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/ui_object.h"

namespace platform {

bool Graphic::hit(Vec2 local) const { return object().rect().contains(local); }

}  // namespace platform
