#pragma once
// A message of the game's own with a "Done" button that closes it: on the painting screen the back
// key goes home first, so a message there needs a button of its own.
#include <string>

namespace tolvek {
class Tolvek;
enum class Msg_Icon;
}  // namespace tolvek

namespace colouring {

void show_done_msg(tolvek::Tolvek& hub, const std::string& title, const std::string& text, tolvek::Msg_Icon icon);

}  // namespace colouring
