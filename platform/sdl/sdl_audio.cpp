#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/audio_check.h"
#include "platform/base/log.h"
#include "platform/sdl/sdl_library.h"

namespace platform {

namespace {
constexpr int kFrequency = 44100;
// In sample frames: 1024 at 44100 Hz is about 23 ms of sound per mixing step.
constexpr int kChunkSize = 1024;
}  // namespace

// The open mixer and its channels, one per player; closed when the last user lets go.
struct SdlAudio::Mixer {
  // Members are destroyed after the destructor's body, so SDL's audio subsystem outlasts
  // Mix_CloseAudio.
  SdlSubsystems audio{SDL_INIT_AUDIO};
  bool opened = false;
  int frequency = 0, channels = 0, bytes_per_sample = 0;
  std::vector<int> free_channels;
  // Channels SDL_mixer has been told to hold, and so also the index of the next new one.
  int allocated = 0;

  ~Mixer() {
    if (!opened) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
  }

  int take_channel() {
    if (!free_channels.empty()) {
      const int channel = free_channels.back();
      free_channels.pop_back();
      return channel;
    }
    // The call takes the new total, not an increment: with channels 0 and 1 in use it asks for 3
    // and returns index 2.
    Mix_AllocateChannels(allocated + 1);
    return allocated++;
  }
  void give_back(int channel) {
    // Halted before it is listed as free, so the next owner does not start with this one's sound.
    Mix_HaltChannel(channel);
    free_channels.push_back(channel);
  }
};

namespace {

class SdlClip final : public AudioClip {
 public:
  SdlClip(std::shared_ptr<SdlAudio::Mixer> mixer, Mix_Chunk* chunk) : mixer_(std::move(mixer)), chunk_(chunk) {}
  ~SdlClip() override { Mix_FreeChunk(chunk_); }

  double length_seconds() const override {
    // The chunk is already in the device's format: at 44100 Hz, 2 channels and 2 bytes per sample,
    // 352800 bytes last 2 seconds.
    const double bytes_per_second = double(mixer_->frequency) * mixer_->channels * mixer_->bytes_per_sample;
    return bytes_per_second > 0 ? double(chunk_->alen) / bytes_per_second : 0.0;
  }
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  std::shared_ptr<SdlAudio::Mixer> mixer_;  // the chunk must be freed while the mixer is open
  Mix_Chunk* chunk_;
};

class SdlPlayer final : public AudioPlayer {
 public:
  explicit SdlPlayer(std::shared_ptr<SdlAudio::Mixer> mixer)
      : mixer_(std::move(mixer)), channel_(mixer_->take_channel()) {
    // A reused channel still has its last owner's volume.
    settings_changed();
  }
  ~SdlPlayer() override { mixer_->give_back(channel_); }  // halts before the clip is let go

  void set_clip(AudioClipRef clip) override {
    stop();
    clip_ = std::move(clip);
  }
  AudioClipRef clip() const override { return clip_; }

  void play() override {
    const auto* clip = dynamic_cast<const SdlClip*>(clip_.get());
    // Without a clip of this backend nothing happens, and no line is logged.
    if (!clip) return;
    // SDL_mixer counts extra repeats: -1 loops until halted, 0 plays once.
    if (Mix_PlayChannel(channel_, clip->chunk(), loop() ? -1 : 0) < 0) {
      log_line(std::string("audio: cannot play a clip: ") + Mix_GetError());
    }
  }
  void stop() override { Mix_HaltChannel(channel_); }
  bool is_playing() const override { return Mix_Playing(channel_) != 0; }

 protected:
  void settings_changed() override { Mix_Volume(channel_, int(std::lround(volume() * MIX_MAX_VOLUME))); }

 private:
  std::shared_ptr<SdlAudio::Mixer> mixer_;
  int channel_;
  AudioClipRef clip_;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
  auto mixer = std::make_shared<Mixer>();
  if (!mixer->audio.ok()) return nullptr;
  // A missing MP3 decoder is logged but does not stop the opening.
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
    log_line(std::string("audio: no MP3 decoder: ") + Mix_GetError());
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
    log_line(std::string("audio: no audio device: ") + Mix_GetError());
    // The destructor returns early while `opened` is false, so this path undoes Mix_Init itself.
    Mix_Quit();
    return nullptr;
  }
  mixer->opened = true;
  Uint16 format = 0;
  // The device may settle on another rate or channel count than requested, and clip lengths depend
  // on the real ones.
  Mix_QuerySpec(&mixer->frequency, &format, &mixer->channels);
  mixer->bytes_per_sample = SDL_AUDIO_BITSIZE(format) / 8;
  // SDL_mixer opens with channels of its own; dropping them makes its count agree with
  // `allocated`, which starts at 0.
  Mix_AllocateChannels(0);
  return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(mixer)));
}

AudioClipRef SdlAudio::clip_from_bytes(std::span<const std::uint8_t> bytes) {
  // SDL takes the size as an int, hence the upper limit.
  if (bytes.empty() || bytes.size() > std::size_t(INT32_MAX)) {
    log_line("audio: no clip in " + std::to_string(bytes.size()) + " bytes");
    return nullptr;
  }
  // The mixer sizes its buffers from the file's headers: a file that declares more than it holds
  // never reaches it.
  if (const auto fault = audio_file_fault(bytes)) {
    log_line("audio: no clip in " + std::to_string(bytes.size()) + " bytes: " + *fault);
    return nullptr;
  }
  // The stream is closed here rather than by the mixer, which forgets to on some undecodable input.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  // The 0 leaves the stream open for the close below; the chunk holds decoded samples of its own,
  // so `bytes` need not outlive this call.
  Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 0) : nullptr;
  if (stream) SDL_RWclose(stream);
  if (!chunk) {
    log_line(std::string("audio: cannot decode a clip: ") + Mix_GetError());
    return nullptr;
  }
  return std::make_shared<SdlClip>(mixer_, chunk);
}

AudioClipRef SdlAudio::clip_from_url(std::string_view url) {
  const auto path = file_url_path(url);
  if (!path) {
    log_line("audio: not a file:// URL: " + std::string(url));
    return nullptr;
  }
  std::ifstream in{std::string(*path), std::ios::binary};
  if (!in) {
    log_line("audio: cannot read " + std::string(*path));
    return nullptr;
  }
  // An empty file gives an empty vector, which clip_from_bytes rejects.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return clip_from_bytes(bytes);
}

std::unique_ptr<AudioPlayer> SdlAudio::create_player() { return std::make_unique<SdlPlayer>(mixer_); }

}  // namespace platform
