/*
 * Turns bytes or a file URL into clips that carry only a length, and plays them by comparing clock
 * readings. clip_from_url reads the file and passes its bytes to clip_from_bytes, which takes the
 * length from the WAV chunks or else falls back to mp3_length_. A player keeps the time of its
 * last effective play(), and is_playing() works out the answer when asked, so nothing has to be
 * updated per frame.
 */
#include "platform/headless/headless_audio.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/audio_check.h"
#include "platform/base/log.h"

namespace platform {
namespace {

bool has_tag(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  // A tag that would run past the end counts as absent, so callers may probe short input.
  return at + tag.size() <= bytes.size() &&
         std::equal(tag.begin(), tag.end(), bytes.begin() + std::ptrdiff_t(at),
                    [](char t, std::uint8_t b) { return std::uint8_t(t) == b; });
}

// Does no bounds check: the caller must know that at + 4 bytes exist. Bytes 10 27 00 00 (hex) give
// 10000.
std::uint32_t read_u32_le(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
         std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

std::optional<std::vector<std::uint8_t>> read_file(std::string_view path) {
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::optional<double> wav_length_seconds(std::span<const std::uint8_t> bytes) {
  if (!has_tag(bytes, 0, "RIFF") || !has_tag(bytes, 8, "WAVE")) return std::nullopt;
  constexpr std::size_t kChunkHeader = 8;
  constexpr std::size_t kByteRateOffset = 8;  // within the fmt chunk's body
  std::uint32_t byte_rate = 0;
  // The first chunk follows the 12-byte RIFF header. The loop condition guarantees a whole chunk
  // header, which the size read needs.
  for (std::size_t chunk = 12; chunk + kChunkHeader <= bytes.size();) {
    const std::size_t size = read_u32_le(bytes, chunk + 4);
    const std::size_t body = chunk + kChunkHeader;
    if (has_tag(bytes, chunk, "fmt ")) {
      if (size < 16 || body + 16 > bytes.size()) return std::nullopt;
      byte_rate = read_u32_le(bytes, body + kByteRateOffset);
    } else if (has_tag(bytes, chunk, "data")) {
      // Also reached when the data chunk comes before fmt, as the rate is then still 0.
      if (byte_rate == 0) return std::nullopt;
      // 88200 bytes at 44100 bytes per second give 2 s; if only 44100 of them are present, 1 s.
      return double(std::min(size, bytes.size() - body)) / byte_rate;
    }
    // A chunk of size 5 takes 6 bytes; without the pad byte each later tag would be misread.
    chunk = body + size + (size & 1);  // chunks are padded to an even size
  }
  return std::nullopt;
}

void HeadlessAudioPlayer::set_clip(AudioClipRef clip) {
  started_ = false;
  clip_ = std::move(clip);
}

void HeadlessAudioPlayer::play() {
  ++play_calls_;
  if (!clip_) return;
  started_ = true;
  // Playing again while started restarts the length from now.
  started_at_ = clock_.now();
}

void HeadlessAudioPlayer::stop() {
  ++stop_calls_;
  started_ = false;
}

bool HeadlessAudioPlayer::is_playing() const {
  if (!started_ || !clip_) return false;
  // The end is exclusive: a 2 s clip started at 10 no longer plays at 12. A looping player ignores
  // the length and runs until stop() or set_clip().
  return loop() || clock_.now() - started_at_ < clip_->length_seconds();
}

AudioClipRef HeadlessAudio::make_clip(double seconds) {
  return std::make_shared<HeadlessAudioClip>(seconds);
}

AudioClipRef HeadlessAudio::clip_from_bytes(std::span<const std::uint8_t> bytes) {
  if (const auto fault = audio_file_fault(bytes)) {
    log_line("audio: no clip in " + std::to_string(bytes.size()) + " bytes: " + *fault);
    return nullptr;
  }
  if (const auto seconds = wav_length_seconds(bytes)) return make_clip(*seconds);
  return make_clip(mp3_length_);
}

AudioClipRef HeadlessAudio::clip_from_url(std::string_view url) {
  const auto path = file_url_path(url);
  if (!path) {
    log_line("audio: not a file URL: " + std::string(url));
    return nullptr;
  }
  const auto bytes = read_file(*path);
  if (!bytes) {
    log_line("audio: cannot read " + std::string(*path));
    return nullptr;
  }
  return clip_from_bytes(*bytes);
}

std::unique_ptr<HeadlessAudioPlayer> HeadlessAudio::create_headless_player() {
  return std::make_unique<HeadlessAudioPlayer>(clock_);
}

}  // namespace platform
