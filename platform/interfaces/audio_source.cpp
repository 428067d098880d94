/*
 * Keeps the clip, loop flag and volume in the component itself, so they can be set while there is
 * no player. Only play() creates one, and a failed creation is tried again on the next play().
 */
#include "platform/interfaces/audio_source.h"

#include "platform/ui/scene.h"

namespace platform {

AudioPlayer* AudioSource::player() {
  if (!player_) {
    Audio* audio = scene().services().audio;
    if (!audio) return nullptr;  // no sound on this platform: stay silent
    player_ = audio->create_player();
    if (!player_) return nullptr;
    // A new player knows none of the settings made so far, so they are handed over here.
    player_->set_clip(clip_);
    player_->set_loop(loop_);
    player_->set_volume(volume_);
  }
  return player_.get();
}

void AudioSource::set_clip(AudioClipRef clip) {
  clip_ = std::move(clip);
  if (player_) player_->set_clip(clip_);
}

void AudioSource::set_loop(bool loop) {
  loop_ = loop;
  if (player_) player_->set_loop(loop);
}

void AudioSource::set_volume(float volume) {
  volume_ = volume;
  if (player_) player_->set_volume(volume);
}

void AudioSource::play() {
  if (AudioPlayer* p = player()) p->play();
}

void AudioSource::stop() {
  if (player_) player_->stop();
}

}  // namespace platform
