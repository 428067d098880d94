#pragma once
// Audio without sound: clips know their length, and a player counts as playing until that length
// has passed on the clock it was given (the scene's game clock), so tests step time, never sleep.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/interfaces/audio.h"
#include "platform/base/clock.h"

namespace platform {

// The playing time of RIFF/WAVE bytes (data chunk size / byte rate of the fmt chunk); nullopt when
// the bytes are not a WAV with both chunks. A data chunk longer than the bytes counts what is
// there.
std::optional<double> wav_length_seconds(std::span<const std::uint8_t> bytes);

class HeadlessAudioClip final : public AudioClip {
 public:
  explicit HeadlessAudioClip(double seconds) : seconds_(seconds) {}
  double length_seconds() const override { return seconds_; }

 private:
  double seconds_;
};

// The clock must outlive the player.
class HeadlessAudioPlayer final : public AudioPlayer {
 public:
  explicit HeadlessAudioPlayer(const Clock& clock) : clock_(clock) {}

  void set_clip(AudioClipRef clip) override;
  AudioClipRef clip() const override { return clip_; }
  void play() override;
  void stop() override;
  bool is_playing() const override;

  // Every call, whether or not it changed anything.
  int play_calls() const { return play_calls_; }
  int stop_calls() const { return stop_calls_; }

 private:
  const Clock& clock_;
  AudioClipRef clip_;
  bool started_ = false;
  double started_at_ = 0;
  int play_calls_ = 0;
  int stop_calls_ = 0;
};

// Bytes are refused as the desktop's audio refuses them (audio_file_fault). WAV bytes get their
// real length; MP3 and Ogg bytes get the length set with set_mp3_length, since nothing decodes
// them here.
// The clock must outlive this object and its players.
class HeadlessAudio final : public Audio {
 public:
  explicit HeadlessAudio(const Clock& clock) : clock_(clock) {}

  static AudioClipRef make_clip(double seconds);

  AudioClipRef clip_from_bytes(std::span<const std::uint8_t> bytes) override;
  AudioClipRef clip_from_url(std::string_view url) override;
  std::unique_ptr<AudioPlayer> create_player() override { return create_headless_player(); }
  std::unique_ptr<HeadlessAudioPlayer> create_headless_player();

  void set_mp3_length(double seconds) { mp3_length_ = seconds; }

 private:
  const Clock& clock_;
  double mp3_length_ = 60.0;
};

}  // namespace platform
