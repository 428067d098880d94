#pragma once
// Sound: clips decoded from WAV or MP3 bytes or files, and players that play one clip at a time.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

class AudioClip {
 public:
  virtual ~AudioClip() = default;
  virtual double length_seconds() const = 0;
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;

  // Stops what is playing and makes `clip` (or no clip) the one to play.
  virtual void set_clip(AudioClipRef clip) = 0;
  virtual AudioClipRef clip() const = 0;
  // Plays the clip from its start; without a clip nothing plays.
  virtual void play() = 0;
  virtual void stop() = 0;
  // True from play() until stop() or the end of a clip that does not loop.
  virtual bool is_playing() const = 0;

  void set_loop(bool loop) {
    loop_ = loop;
    settings_changed();
  }
  bool loop() const { return loop_; }
  // Clamped to 0..1.
  void set_volume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    settings_changed();
  }
  float volume() const { return volume_; }

 protected:
  // Called after the loop flag or the volume changed, for a backend to apply them.
  virtual void settings_changed() {}

 private:
  bool loop_ = false;
  float volume_ = 1.0f;
};

class Audio {
 public:
  virtual ~Audio() = default;
  // WAV or MP3 bytes; nullptr (and a log line) when they cannot be decoded.
  virtual AudioClipRef clip_from_bytes(std::span<const std::uint8_t> bytes) = 0;
  // A "file://" + absolute path URL of a WAV or MP3 file; nullptr (and a log line) on failure.
  virtual AudioClipRef clip_from_url(std::string_view url) = 0;
  virtual std::unique_ptr<AudioPlayer> create_player() = 0;
};

// The path of a "file://" URL, taken as it stands (no percent-decoding); nullopt for other URLs.
inline std::optional<std::string_view> file_url_path(std::string_view url) {
  constexpr std::string_view kScheme = "file://";
  if (!url.starts_with(kScheme) || url.size() == kScheme.size()) return std::nullopt;
  return url.substr(kScheme.size());
}

}  // namespace platform
