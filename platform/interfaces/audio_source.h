#pragma once
// A component that plays one clip through the platform's audio (the scene's click sound, the
// background music). Its player is made on first use; a copy of the component starts silent.
#include <memory>

#include "platform/interfaces/audio.h"
#include "platform/ui/component.h"

namespace platform {

class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& o) : ComponentOf(o), clip_(o.clip_), loop_(o.loop_), volume_(o.volume_) {}

  void set_clip(AudioClipRef clip);
  const AudioClipRef& clip() const { return clip_; }
  void set_loop(bool loop);
  bool loop() const { return loop_; }
  void set_volume(float volume);
  void play();  // from the start
  void stop();
  bool is_playing() const { return player_ && player_->is_playing(); }
  void on_destroy() override { stop(); }

 private:
  AudioPlayer* player();
  AudioClipRef clip_;
  bool loop_ = false;
  float volume_ = 1;
  std::unique_ptr<AudioPlayer> player_;
};

}  // namespace platform
