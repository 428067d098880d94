// Any bytes as a downloaded music track, through the headless audio's reading of a clip: the
// sniffing of WAV and MP3 bytes and the WAV length from its fmt and data chunks. A clip it makes
// has a length that is a number of seconds no longer than its bytes can hold, at one byte a second
// at the least.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "platform/headless/headless_audio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::ManualClock clock;
  static platform::HeadlessAudio audio(clock);
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto seconds = platform::wav_length_seconds(bytes))
    fuzz::expect(std::isfinite(*seconds) && *seconds >= 0 && *seconds <= double(size), "a WAV length its bytes cannot hold");
  const platform::AudioClipRef clip = audio.clip_from_bytes(bytes);
  if (clip) fuzz::expect(std::isfinite(clip->length_seconds()) && clip->length_seconds() >= 0, "a clip without a length");
  return 0;
}
