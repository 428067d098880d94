#pragma once
// The UI tree as JSON for the automation channel: every object, depth-first in sibling order,
// with its path, name, active and shown flags, world rect (UI space: origin at the lower left,
// y up) and its components with their state.
#include <string>

#include "platform/base/color.h"
#include "platform/base/json.h"

namespace platform {

class Component;
class Scene;
class UiObject;

// Every object under the roots, or under `subtree` (itself included).
Json describe_tree(const Scene& scene, const UiObject* subtree = nullptr);
Json describe_node(const UiObject& obj);
Json describe_component(const Component& component);

// Colours as "#rrggbbaa".
std::string color_text(RgbaF color);

}  // namespace platform
