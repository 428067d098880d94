#pragma once
// Opening an address through the platform's URL opener, for the schemes a user expects of an app:
// web pages, e-mail, telephone and store links. Addresses come from servers and from other
// players' profiles, so any other scheme (file:, javascript:, a custom handler) is refused.
#include <string_view>

namespace platform {
class Scene;
}

namespace tolvek {

// Which addresses a caller opens: web pages only (a link in a house ad), or any of the kinds above
// (a field of a player's profile).
enum class Addresses { Web, Any };

bool is_openable_address(std::string_view url, Addresses allowed = Addresses::Any);
// False, with a log line, when the address is refused (the player is told why in a message) or the
// platform has no device. While the hub's grown-up gate is on, the address opens once the gate is
// passed.
bool open_address(const platform::Scene& scene, std::string_view url, Addresses allowed = Addresses::Any);

}  // namespace tolvek
