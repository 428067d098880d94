#include "platform/sdl/sdl_library.h"

#include <SDL.h>

#include "platform/base/log.h"

namespace platform {

namespace {
// SDL opens D-Bus for the desktop's services; closing it at SDL_Quit keeps leak checks clean.
bool set_hints() {
  SDL_SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
  return true;
}
}  // namespace

SdlSubsystems::SdlSubsystems(std::uint32_t flags)
    : flags_(flags), ok_(set_hints() && SDL_InitSubSystem(flags) == 0) {
  if (!ok_) log_line("sdl: cannot start subsystems: " + sdl_error());
}

SdlSubsystems::~SdlSubsystems() {
  if (!ok_) return;
  SDL_QuitSubSystem(flags_);
  // With nothing left running, SDL's own state (its D-Bus connection, hints) goes too.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::string sdl_error() { return SDL_GetError(); }

}  // namespace platform
