#pragma once
// Sound through SDL_mixer. Every clip, WAV or MP3, is decoded whole into memory when it is made;
// every player owns one mixer channel. Players and clips keep the mixer open, so they may outlive
// the SdlAudio that made them. A player's loop flag takes effect at its next play().
#include <memory>

#include "platform/interfaces/audio.h"

namespace platform {

class SdlAudio final : public Audio {
 public:
  // Opens the default audio device; nullptr (with a log line) when there is none.
  static std::unique_ptr<SdlAudio> open();

  AudioClipRef clip_from_bytes(std::span<const std::uint8_t> bytes) override;
  AudioClipRef clip_from_url(std::string_view url) override;
  std::unique_ptr<AudioPlayer> create_player() override;

  struct Mixer;

 private:
  explicit SdlAudio(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}
  std::shared_ptr<Mixer> mixer_;
};

}  // namespace platform
