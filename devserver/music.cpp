/*
 * Turns a short recipe of chords, pattern and tempo into an MP3 in memory. The recipe is read from
 * JSON, rendered by adding decaying tones into a floating-point mix, scaled to 16-bit samples, and
 * passed to the LAME encoder. Rendering and encoding share the sample rate constant, which keeps
 * pitch and length right.
 */
#include "devserver/music.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>

#include "devserver/log.h"

namespace devserver {
namespace {

// Equal temperament: 69 gives 440 Hz, and 12 notes lower, 57, gives 220 Hz.
double frequency(int midi_note) { return 440.0 * std::pow(2.0, (midi_note - 69) / 12.0); }

// A soft plucked tone: a few harmonics under a fast attack and an exponential decay.
void add_note(std::vector<double>& mix, std::size_t start, double seconds, int midi_note,
              double level, double decay) {
  // Adds to what is already in the mix, so notes may overlap, and cuts the note off at the end of
  // the track. The 6 ms attack, about 132 samples, starts the tone from zero and so avoids a
  // click.
  const double f = frequency(midi_note);
  const std::size_t length = std::size_t(seconds * kTrackSampleRate);
  for (std::size_t i = 0; i < length && start + i < mix.size(); ++i) {
    const double t = double(i) / kTrackSampleRate;
    const double envelope = std::min(1.0, t / 0.006) * std::exp(-t * decay);
    const double phase = 2 * M_PI * f * t;
    mix[start + i] += level * envelope * (std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase));
  }
}

}  // namespace

// Missing fields take defaults, but without chords the recipe stays empty and synthesize returns
// no samples.
TrackRecipe track_spec(const platform::Json& entry) {
  TrackRecipe recipe;
  recipe.bpm = entry.value("bpm", 96.0);
  recipe.seconds = entry.value("seconds", 12.0);
  for (const auto& chord : entry.value("chords", platform::Json::array())) {
    recipe.chords.push_back(chord.get<std::vector<int>>());
  }
  recipe.pattern = entry.value("pattern", std::vector<int>{0, 1, 2, 1});
  return recipe;
}

std::vector<std::int16_t> synthesize(const TrackRecipe& recipe) {
  const std::size_t total = std::size_t(recipe.seconds * kTrackSampleRate);
  std::vector<double> mix(total, 0.0);
  if (recipe.chords.empty() || recipe.pattern.empty() || recipe.bpm <= 0) return {};
  // Half a beat in seconds: at 96 bpm it is 0.3125, so 12 seconds hold 38 whole eighths.
  const double eighth = 30.0 / recipe.bpm;
  const std::size_t eighths = std::size_t(recipe.seconds / eighth);
  for (std::size_t n = 0; n < eighths; ++n) {
    // Each chord lasts eight eighths, and the chords repeat until the track ends.
    const std::vector<int>& chord = recipe.chords[(n / 8) % recipe.chords.size()];
    const std::size_t start = std::size_t(n * eighth * kTrackSampleRate);
    // The bass plays once a bar, an octave below the chord's first note, and rings for the whole
    // bar.
    if (n % 8 == 0 && !chord.empty()) add_note(mix, start, 8 * eighth, chord[0] - 12, 0.45, 1.1);
    const int tone = recipe.pattern[n % recipe.pattern.size()];
    // A pattern value that is negative or beyond the chord's size plays as a rest.
    if (tone >= 0 && std::size_t(tone) < chord.size()) add_note(mix, start, 3 * eighth, chord[tone], 0.3, 3.2);
  }
  // The tiny starting value keeps the division below defined when the mix is silent.
  double peak = 1e-9;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  const double fade_in = 0.3 * kTrackSampleRate, fade_out = 1.2 * kTrackSampleRate;
  std::vector<std::int16_t> samples(total);
  for (std::size_t i = 0; i < total; ++i) {
    // The smallest factor wins, so the fades also work where they overlap in a short track.
    const double fade = std::min({1.0, i / fade_in, (total - i) / fade_out});
    samples[i] = std::int16_t(std::lround(mix[i] / peak * 0.7 * fade * 32767));
  }
  return samples;
}

std::vector<std::uint8_t> encode_mp3(std::span<const std::int16_t> samples) {
  lame_global_flags* lame = lame_init();
  if (!lame) return {};
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, kTrackSampleRate);
  lame_set_out_samplerate(lame, kTrackSampleRate);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 64);
  lame_set_quality(lame, 5);
  lame_set_bWriteVbrTag(lame, 0);
  // The worst-case size LAME documents: 1.25 bytes a sample plus 7200. For 264600 samples that
  // makes 337950 bytes.
  std::vector<std::uint8_t> out(samples.size() * 5 / 4 + 7200);
  int written = -1;
  if (lame_init_params(lame) >= 0) {
    // The right channel is ignored for mono input.
    auto* pcm = const_cast<short*>(samples.data());
    written = lame_encode_buffer(lame, pcm, pcm, int(samples.size()), out.data(), int(out.size()));
    if (written >= 0) {
      // The encoder holds back its last frames; without the flush the end of the track would be
      // lost.
      const int tail = lame_encode_flush(lame, out.data() + written, int(out.size()) - written);
      written = tail >= 0 ? written + tail : -1;
    }
  }
  lame_close(lame);
  if (written < 0) {
    log("music: the MP3 encoder failed");
    return {};
  }
  out.resize(std::size_t(written));
  return out;
}

}  // namespace devserver
