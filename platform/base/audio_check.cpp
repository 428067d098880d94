/*
 * Tells a sound file's format from its opening bytes and walks it header by header, returning a
 * description of the first fault or nothing when the walk finds none. WAV is walked by chunk, MP3
 * by tag and then frame, Ogg by page, and in each walk a declared length is compared with the
 * bytes left before the position moves past it. No samples are decoded. The byte readers do no
 * bounds checks, so each walker has to establish that a field is present before reading it.
 */
#include "platform/base/audio_check.h"

#include <array>
#include <string_view>

namespace platform {
namespace {

using Bytes = std::span<const std::uint8_t>;

// The offset may lie past the end, which simply gives false; testing it first keeps the
// subtraction from wrapping.
bool has_tag(Bytes b, std::size_t at, std::string_view tag) {
  if (at > b.size() || b.size() - at < tag.size()) return false;
  for (std::size_t i = 0; i < tag.size(); ++i)
    if (b[at + i] != std::uint8_t(tag[i])) return false;
  return true;
}

// Precondition for this and the wider readers: the caller has checked that all the bytes read from
// `at` on exist.
std::uint32_t u16_le(Bytes b, std::size_t at) { return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8; }
std::uint32_t u32_le(Bytes b, std::size_t at) { return u16_le(b, at) | u16_le(b, at + 2) << 16; }
std::uint32_t u32_be(Bytes b, std::size_t at) {
  return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}
std::uint64_t u64_le(Bytes b, std::size_t at) { return std::uint64_t(u32_le(b, at)) | std::uint64_t(u32_le(b, at + 4)) << 32; }

std::string declares(std::string_view what, std::size_t at, std::uint64_t declared, std::size_t there) {
  return std::string(what) + " at byte " + std::to_string(at) + " declares " + std::to_string(declared) +
         " bytes; " + std::to_string(there) + " are there";
}

// --- WAV ---

std::optional<std::string> wav_fault(Bytes b) {
  constexpr std::size_t kChunkHeader = 8;
  bool fmt = false, data = false;
  // Chunks start after the 12 bytes of RIFF, size and WAVE. The caller has matched WAVE at byte 8,
  // so the subtraction cannot wrap on entry, and the break below keeps `chunk` within the bytes
  // afterwards.
  for (std::size_t chunk = 12; b.size() - chunk >= kChunkHeader;) {
    const std::uint32_t size = u32_le(b, chunk + 4);
    const std::size_t body = chunk + kChunkHeader;
    if (size > b.size() - body) return declares("a chunk", chunk, size, b.size() - body);
    if (has_tag(b, chunk, "fmt ")) {
      // The fields read below end at body + 12, so this check also keeps those reads inside the
      // chunk.
      if (size < 16) return "a fmt chunk of " + std::to_string(size) + " bytes";
      if (u16_le(b, body + 2) == 0 || u32_le(b, body + 4) == 0 || u32_le(b, body + 8) == 0)
        return "a fmt chunk without channels, sample rate or byte rate";
      fmt = true;
    } else if (has_tag(b, chunk, "data")) {
      if (!fmt) return "a data chunk before the fmt chunk";
      data = true;
    }
    const std::size_t next = body + size + (size & 1);  // chunks are padded to an even size
    // An odd last chunk ending exactly at the end of the bytes puts `next` one past it; going on
    // would wrap the loop's unsigned subtraction.
    if (next > b.size()) break;                       // the last chunk's pad byte may be missing
    chunk = next;
  }
  if (!fmt) return "a WAV without a fmt chunk";
  if (!data) return "a WAV without a data chunk";
  return std::nullopt;
}

// --- MP3 ---

struct MpegFrame {
  std::size_t length = 0;
  bool mpeg1 = false, mono = false;
  int layer = 0;  // 1, 2 or 3
};

// Decodes the four-byte header at `at`, which must not exceed the size. The length covers the
// whole frame, header included, and may reach past the bytes, so callers compare it with what is
// left.
std::optional<MpegFrame> mpeg_frame(Bytes b, std::size_t at) {
  if (b.size() - at < 4) return std::nullopt;
  const std::uint32_t h = u32_be(b, at);
  if ((h & 0xFFE00000u) != 0xFFE00000u) return std::nullopt;
  const unsigned version = (h >> 19) & 3, layer_bits = (h >> 17) & 3, rate_index = (h >> 10) & 3;
  const unsigned bitrate_index = (h >> 12) & 15, padding = (h >> 9) & 1;
  // Reserved values, the free-format bitrate (index 0) and the invalid one (15) give no computable
  // length; refusing them also keeps the table lookups below in range.
  if (version == 1 || layer_bits == 0 || bitrate_index == 0 || bitrate_index == 15 || rate_index == 3)
    return std::nullopt;
  MpegFrame f;
  f.mpeg1 = version == 3;
  f.layer = int(4 - layer_bits);
  f.mono = ((h >> 6) & 3) == 3;
  static constexpr std::array<std::array<unsigned, 14>, 5> kKbps{{
      {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
      {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
      {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
      {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2 and 2.5 layer I
      {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2 and 2.5 layers II, III
  }};
  const std::size_t table = f.mpeg1 ? std::size_t(f.layer - 1) : (f.layer == 1 ? 3 : 4);
  const std::uint64_t bitrate = std::uint64_t(kKbps[table][bitrate_index - 1]) * 1000;
  static constexpr std::array<unsigned, 3> kRates{44100, 48000, 32000};
  // MPEG-2 halves the MPEG-1 rates and MPEG-2.5 quarters them: 44100 becomes 22050 or 11025.
  const std::uint64_t rate = kRates[rate_index] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  if (f.layer == 1) {
    f.length = std::size_t((12 * bitrate / rate + padding) * 4);
  } else {
    const std::uint64_t per_frame = f.layer == 3 && !f.mpeg1 ? 72 : 144;
    // MPEG-1 layer III at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 gives 417, or 418 with
    // padding.
    f.length = std::size_t(per_frame * bitrate / rate + padding);
  }
  return f;
}

// The frame count a Xing, Info or VBRI header in the first frame declares, if it has one.
std::optional<std::uint32_t> declared_frames(Bytes b, std::size_t at, const MpegFrame& f) {
  // The frame must lie wholly within the bytes: the count is read after a check against `end`
  // alone.
  const std::size_t end = at + f.length;
  if (f.layer == 3) {
    // The tag follows the four header bytes and the side information, whose size depends on
    // version and channel mode: 36 bytes into an MPEG-1 stereo frame, 21 into a mono one.
    const std::size_t tag = at + 4 + (f.mpeg1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17));
    // Bit 0 of the flags after the tag says that a frame count is present.
    if ((has_tag(b, tag, "Xing") || has_tag(b, tag, "Info")) && tag + 12 <= end && (u32_be(b, tag + 4) & 1))
      return u32_be(b, tag + 8);
  }
  if (const std::size_t tag = at + 36; has_tag(b, tag, "VBRI") && tag + 18 <= end) return u32_be(b, tag + 14);
  return std::nullopt;
}

std::optional<std::string> mp3_fault(Bytes b) {
  std::size_t at = 0;
  while (has_tag(b, at, "ID3")) {
    if (b.size() - at < 10) return "a cut ID3 tag";
    std::uint32_t size = 0;
    for (std::size_t i = 6; i < 10; ++i) {
      if (b[at + i] & 0x80) return "an ID3 tag with a malformed size";
      // Each size byte carries seven bits, so 00 00 02 01 means 2 * 128 + 1 = 257. Four of them
      // stay below 2^28 and cannot overflow.
      size = size << 7 | b[at + i];
    }
    const std::uint64_t whole = 10 + std::uint64_t(size) + ((b[at + 5] & 0x10) ? 10 : 0);  // with its footer
    if (whole > b.size() - at) return declares("an ID3 tag", at, whole, b.size() - at);
    at += std::size_t(whole);
  }
  while (at < b.size() && b[at] == 0) ++at;  // padding after the tags
  const auto first = mpeg_frame(b, at);
  if (!first) return "no MPEG audio frame at byte " + std::to_string(at);
  const std::optional<std::uint32_t> declared =
      first->length <= b.size() - at ? declared_frames(b, at, *first) : std::nullopt;
  std::uint64_t frames = 0;
  // Stops at the first place without a whole frame, so trailing bytes that are not audio are no
  // fault in themselves; only the frame counts below decide. The minimum length guarantees that
  // each step advances.
  for (auto f = first; f && f->length >= 4 && f->length <= b.size() - at; f = mpeg_frame(b, at)) {
    ++frames;
    at += f->length;
  }
  // With no frame counted, `at` still points at the first one, so the message gives its position.
  if (frames == 0) return declares("the first MPEG audio frame", at, first->length, b.size() - at);
  if (declared && *declared > frames)
    return "a header declares " + std::to_string(*declared) + " MPEG audio frames; " + std::to_string(frames) +
           " are there";
  return std::nullopt;
}

// --- Ogg Vorbis ---

std::optional<std::string> ogg_fault(Bytes b) {
  constexpr std::size_t kPageHeader = 27;
  constexpr std::uint64_t kMaxSamplesPerPacket = 4096;  // half of Vorbis's longest block
  constexpr std::uint64_t kNoPosition = ~std::uint64_t(0);
  std::uint64_t packets = 0, last_position = 0;
  for (std::size_t at = 0; at < b.size();) {
    if (!has_tag(b, at, "OggS")) return "no Ogg page at byte " + std::to_string(at);
    if (b.size() - at < kPageHeader) return "a cut Ogg page at byte " + std::to_string(at);
    if (b[at + 4] != 0) return "an Ogg page of an unknown version";
    const std::size_t segments = b[at + 26];
    if (b.size() - at - kPageHeader < segments) return "a cut Ogg page at byte " + std::to_string(at);
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) {
      const std::uint8_t lacing = b[at + kPageHeader + i];
      body += lacing;
      // A lacing value of 255 means the packet goes on: 510 bytes are laced as 255, 255, 0, and a
      // packet may continue on the next page. Counting only the smaller values counts each packet
      // once, where it ends.
      if (lacing < 255) ++packets;  // a packet ends in this segment
    }
    const std::size_t start = at + kPageHeader + segments;
    if (body > b.size() - start) return declares("an Ogg page", at, body, b.size() - start);
    // The 16 bytes cover the packet type and name, the version, the channel count at 11 and the
    // sample rate at 12 to 15.
    if (at == 0 && (body < 16 || !has_tag(b, start, "\x01vorbis") || b[start + 11] == 0 || u32_le(b, start + 12) == 0))
      return "an Ogg stream that is not Vorbis";
    // A page on which no packet ends carries this all-ones marker, which would otherwise read as
    // an enormous sample count.
    if (const std::uint64_t position = u64_le(b, at + 6); position != kNoPosition) last_position = position;
    at = start + body;
  }
  // Three packets allow at most 3 * 4096 = 12288 samples, so a final position of 12289 is refused.
  if (last_position > packets * kMaxSamplesPerPacket)
    return "an Ogg stream declares " + std::to_string(last_position) + " samples; its " + std::to_string(packets) +
           " packets hold at most " + std::to_string(packets * kMaxSamplesPerPacket);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> audio_file_fault(std::span<const std::uint8_t> bytes) {
  if (has_tag(bytes, 0, "RIFF") && has_tag(bytes, 8, "WAVE")) return wav_fault(bytes);
  if (has_tag(bytes, 0, "OggS")) return ogg_fault(bytes);
  // A file without an ID3 tag must open with the eleven set bits of a frame sync; the size test
  // guards the two direct reads.
  if (has_tag(bytes, 0, "ID3") || (bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0))
    return mp3_fault(bytes);
  return "neither WAV, MP3 nor Ogg Vorbis";
}

}  // namespace platform
