#pragma once
// Whether the bytes of a sound file hold what their headers declare, checked before a decoder sees
// them: a decoder sizes its buffers from those headers, so a small file that declares a large one
// could make it ask for gigabytes. Pure functions of the bytes, nothing else.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// Why these bytes are not a sound file that holds what it declares, or nothing when they are one:
// - WAV (RIFF/WAVE): every chunk, the data chunk included, lies wholly within the bytes, and a fmt
//   chunk with channels, sample rate and byte rate comes before the data;
// - MP3 (an ID3v2 tag or an MPEG audio frame at the start): the tags lie within the bytes, the
//   frames follow one another from the start, and a frame count in a Xing, Info or VBRI header is
//   no more than the frames there are;
// - Ogg (Vorbis): the pages follow one another from the start, each within the bytes, the first
//   opens a Vorbis stream, and the last page's sample position is no more than its packets can hold.
// Other bytes are refused too: they are no sound the game plays.
std::optional<std::string> audio_file_fault(std::span<const std::uint8_t> bytes);

}  // namespace platform
