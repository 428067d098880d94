#pragma once
// Paths of UI objects, as the automation channel names them: the names from the root down,
// joined by "/" ("Canvas/Panel/Button"). Where siblings share a name, the first is plain "Row"
// and the later ones carry their place among those namesakes: "Row[1]", "Row[2]", ...
#include <string>
#include <string_view>

namespace platform {

class Scene;
class UiObject;

std::string node_path(const UiObject& obj);
// The object at `path` (shown or not); nullptr when there is none.
UiObject* find_node(const Scene& scene, std::string_view path);

}  // namespace platform
