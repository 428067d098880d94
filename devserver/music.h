#pragma once
// The seed's music tracks: a gentle arpeggio over a bass line, synthesised and encoded as MP3.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/json.h"

namespace devserver {

inline constexpr int kTrackSampleRate = 22050;

struct TrackRecipe {
  double bpm = 96;
  double seconds = 12;
  std::vector<std::vector<int>> chords;  // MIDI notes, one chord a bar
  std::vector<int> pattern;              // chord tone per eighth note
};

// From a seed catalogue entry: "bpm", "seconds", "chords", "pattern".
TrackRecipe track_spec(const platform::Json& entry);

// Mono 16-bit samples at kTrackSampleRate, fading in and out.
std::vector<std::int16_t> synthesize(const TrackRecipe& recipe);

// Constant 64 kbit/s mono MP3 (libmp3lame); nothing (logged) when the encoder fails.
std::vector<std::uint8_t> encode_mp3(std::span<const std::int16_t> samples);

}  // namespace devserver
