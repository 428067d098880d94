/*
 * Hit-tests a graphic against its object's whole rect, in local coordinates.
 */
#include "platform/widgets/graphic.h"

#include "platform/ui_object.h"

namespace platform {

bool Graphic::hit(Vec2 local) const { return object().rect().contains(local); }

}  // namespace platform
