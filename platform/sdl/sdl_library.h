#pragma once
// SDL subsystems held for the life of an object: SDL counts every init, so each owner quits only
// what it started.
#include <cstdint>
#include <string>

namespace platform {

class SdlSubsystems {
 public:
  // SDL_INIT_* flags; ok() tells whether SDL started them (the error is logged when not).
  explicit SdlSubsystems(std::uint32_t flags);
  ~SdlSubsystems();
  SdlSubsystems(const SdlSubsystems&) = delete;
  SdlSubsystems& operator=(const SdlSubsystems&) = delete;

  bool ok() const { return ok_; }

 private:
  std::uint32_t flags_;
  bool ok_;
};

// SDL's last error as text, for log lines.
std::string sdl_error();

}  // namespace platform
