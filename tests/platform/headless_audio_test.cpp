/*
 * Checks the headless audio backend, the WAV length reader and the fault check for audio files,
 * using sound files built in memory byte by byte. The builders write WAV, MP3, ID3 and Ogg bytes
 * whose declared sizes can differ from what is really there, and the tests pass them straight to
 * the functions under test. The fixture tests share a manual clock, so playback moves on when a
 * test advances it, not with real time. They also share a log capture, which shows whether refused
 * input was reported.
 */
#include "platform/headless/headless_audio.h"
#include "platform/base/audio_check.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

void append_tag(Bytes& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }
// Low byte first, as RIFF stores numbers: 0x1234 goes in as 34 12. Bits above the sixteenth are
// dropped.
void append_u16(Bytes& out, unsigned v) {
  for (int i = 0; i < 2; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void append_u32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// The defaults give 44100 * 4 = 176400 bytes per second, the figure behind most expected lengths
// below. A test names just the fields it changes.
struct WavShape {
  std::uint32_t sample_rate = 44100;
  unsigned channels = 2;
  unsigned bits = 16;
  std::uint32_t data_bytes = 0;
  std::uint32_t declared_data_bytes = 0;  // 0: the real size
  bool odd_chunk_before_data = false;
};

// A RIFF/WAVE file of silent PCM samples.
Bytes make_wav(const WavShape& shape) {
  // Bytes per sample frame: 2 * 16 / 8 = 4 by default, 1 for 8-bit mono. Times the sample rate, it
  // gives the byte rate written below.
  const unsigned block_align = shape.channels * shape.bits / 8;
  Bytes body;
  append_tag(body, "WAVE");
  append_tag(body, "fmt ");
  append_u32(body, 16);
  append_u16(body, 1);  // PCM
  append_u16(body, shape.channels);
  append_u32(body, shape.sample_rate);
  append_u32(body, shape.sample_rate * block_align);
  append_u16(body, block_align);
  append_u16(body, shape.bits);
  if (shape.odd_chunk_before_data) {
    append_tag(body, "LIST");
    // The size leaves out the pad byte, so a reader must round 3 up to 4 to land on the next
    // chunk; stepping by 3 would miss the data tag by one byte.
    append_u32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
  }
  append_tag(body, "data");
  // A false size goes into this field alone: the bytes appended next and the RIFF size follow
  // data_bytes.
  append_u32(body, shape.declared_data_bytes ? shape.declared_data_bytes : shape.data_bytes);
  body.resize(body.size() + shape.data_bytes, 0);
  Bytes wav;
  append_tag(wav, "RIFF");
  // The RIFF size counts what comes after it, so the eight bytes of tag and size are left out. A
  // file without the extra chunk is 44 bytes plus its data.
  append_u32(wav, std::uint32_t(body.size()));
  wav.insert(wav.end(), body.begin(), body.end());
  return wav;
}

TEST(WavLength, ReadsDataSizeOverByteRate) {
  // 88200 bytes at 176400 per second last 0.5 seconds. The 8-bit mono file runs at 8000 per
  // second, so its 12000 bytes last 1.5.
  EXPECT_DOUBLE_EQ(*wav_length_seconds(make_wav({.data_bytes = 88200})), 0.5);
  EXPECT_DOUBLE_EQ(*wav_length_seconds(make_wav({.sample_rate = 8000, .channels = 1, .bits = 8,
                                                 .data_bytes = 12000})),
                   1.5);
  // A padded chunk before the data is skipped.
  EXPECT_DOUBLE_EQ(
      *wav_length_seconds(make_wav({.data_bytes = 44100, .odd_chunk_before_data = true})), 0.25);
  // A data chunk that claims more than the file holds counts what is there.
  EXPECT_DOUBLE_EQ(*wav_length_seconds(make_wav({.data_bytes = 17640,
                                                 .declared_data_bytes = 0xFFFFFFFF})),
                   0.1);
}

TEST(WavLength, RejectsWhatIsNotAWav) {
  // The RIFF size of 12 covers the WAVE tag and an empty data chunk, so the header is consistent
  // and what is lacking is the format.
  Bytes no_fmt;
  append_tag(no_fmt, "RIFF");
  append_u32(no_fmt, 12);
  append_tag(no_fmt, "WAVE");
  append_tag(no_fmt, "data");
  append_u32(no_fmt, 0);
  Bytes truncated = make_wav({.data_bytes = 100});
  truncated.resize(30);  // cut inside the fmt chunk
  // A sample rate of 0 also makes the byte rate 0, which leaves nothing to divide the data size
  // by.
  for (const Bytes& bytes : {Bytes{}, Bytes{'R', 'I', 'F', 'F'}, no_fmt, truncated,
                             make_wav({.sample_rate = 0, .data_bytes = 10})}) {
    EXPECT_EQ(wav_length_seconds(bytes), std::nullopt) << bytes.size() << " bytes";
  }
}

// High byte first, the order of the MP3 frame-count headers: 1000000 goes in as 00 0F 42 40.
void append_u32_be(Bytes& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// MPEG-1 layer III frames of 417 bytes (128 kbit/s, 44.1 kHz, joint stereo); with `tag`, the first
// frame carries that header ("Xing", "Info" or "VBRI") declaring `declared` frames.
Bytes mp3_frames(int frames, std::string_view tag = "", std::uint32_t declared = 0) {
  Bytes out;
  for (int i = 0; i < frames; ++i) {
    const std::size_t start = out.size();
    out.insert(out.end(), {0xFF, 0xFB, 0x90, 0x64});
    // A reader finds the next frame by the length it works out from the header, 144 * 128000 /
    // 44100 = 417 rounded down, so each frame must fill exactly that many bytes.
    out.resize(start + 417, 0);
    if (i > 0 || tag.empty()) continue;
    Bytes header;
    append_tag(header, tag);
    if (tag == "VBRI") {
      header.resize(header.size() + 10, 0);  // version, delay, quality, bytes
    } else {
      append_u32_be(header, 1);  // flags: the frame count follows
    }
    append_u32_be(header, declared);
    // The tag sits after the 4 header bytes and the 32 bytes of side information of a stereo
    // MPEG-1 frame.
    std::copy(header.begin(), header.end(), out.begin() + std::ptrdiff_t(start + 36));
  }
  return out;
}

Bytes id3_tag(std::uint32_t size) {
  Bytes out{'I', 'D', '3', 4, 0, 0};
  // ID3 sizes hold seven bits per byte with the top bit clear. 1 << 20 becomes 00 40 00 00, and 20
  // becomes 00 00 00 14.
  for (int shift = 21; shift >= 0; shift -= 7) out.push_back(std::uint8_t((size >> shift) & 0x7F));
  // At most 64 bytes of body are written, so a larger size makes a tag that declares more than it
  // holds without building a big buffer.
  out.resize(out.size() + std::min<std::uint32_t>(size, 64), 0);
  return out;
}

Bytes joined(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One Ogg page holding `packets` packets of `packet_bytes` each (each under 255 bytes), at sample
// position `position`; the first page carries a Vorbis identification header as its packet.
Bytes ogg_page(std::uint64_t position, int packets, int packet_bytes, bool vorbis_id = false,
               std::uint32_t declared_body = 0) {
  Bytes body;
  if (vorbis_id) {
    body = {0x01, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};  // version 0, two channels
    append_u32(body, 44100);
    body.resize(30, 0);
  } else {
    body.resize(std::size_t(packets * packet_bytes), 0);
  }
  Bytes page;
  append_tag(page, "OggS");
  page.push_back(0);                     // version
  page.push_back(vorbis_id ? 0x02 : 0);  // beginning of stream
  append_u32(page, std::uint32_t(position));
  append_u32(page, std::uint32_t(position >> 32));
  append_u32(page, 1);  // serial
  append_u32(page, 0);  // sequence
  append_u32(page, 0);  // checksum
  const int laces = vorbis_id ? 1 : packets;
  page.push_back(std::uint8_t(laces));
  // Each packet takes one size byte, which is why packets stay under 255 bytes: 255 would mean
  // that the packet goes on. The identification page is 27 header bytes, 1 size byte and 30 body
  // bytes, so a page joined after it starts at byte 58.
  for (int i = 0; i < laces; ++i)
    page.push_back(std::uint8_t(vorbis_id ? body.size() : declared_body ? declared_body : std::size_t(packet_bytes)));
  page.insert(page.end(), body.begin(), body.end());
  return page;
}

// The file that made the mixer ask for 2.15 GB: 240 bytes whose data chunk declares 0x803f0190.
Bytes lying_wav() {
  Bytes wav = make_wav({.data_bytes = 196, .declared_data_bytes = 0x803f0190});
  EXPECT_EQ(wav.size(), 240u);
  return wav;
}

TEST(AudioFileFault, FilesThatHoldWhatTheyDeclarePassAndOthersAreRefusedWithTheReason) {
  Bytes data_before_fmt;
  append_tag(data_before_fmt, "RIFF");
  append_u32(data_before_fmt, 24);
  append_tag(data_before_fmt, "WAVE");
  append_tag(data_before_fmt, "data");
  append_u32(data_before_fmt, 4);
  append_u32(data_before_fmt, 0);
  Bytes fmt_too_long = make_wav({.data_bytes = 100});
  // The size field is bytes 16 to 19, low byte first, so byte 18 counts in units of 65536: 16 *
  // 65536 + 16 = 1048592.
  fmt_too_long[18] = 0x10;  // the fmt chunk's size: 16 bytes and a megabyte
  Bytes no_data = make_wav({.data_bytes = 0});
  // The last eight bytes are the header of the empty data chunk, so this removes the chunk as a
  // whole.
  no_data.resize(no_data.size() - 8);
  Bytes cut_last_frame = mp3_frames(3);
  // Two whole frames take 834 bytes, which leaves 166 of the third. A short last frame is
  // accepted.
  cut_last_frame.resize(1000);
  const Bytes vorbis = joined(ogg_page(0, 1, 0, true), ogg_page(8192, 2, 100));
  // The reasons are matched in part, so wording around the quoted piece may change, but the
  // numbers in it must stay right.
  const struct {
    const char* what;
    Bytes bytes;
    const char* fault;  // a part of the reason; nullptr: none
  } cases[] = {
      {"a WAV", make_wav({.data_bytes = 1000}), nullptr},
      {"a WAV with a padded chunk before its data", make_wav({.data_bytes = 10, .odd_chunk_before_data = true}), nullptr},
      {"a WAV of odd data without its pad byte", make_wav({.data_bytes = 999}), nullptr},
      {"MP3 frames", mp3_frames(10), nullptr},
      {"an ID3 tag and MP3 frames", joined(id3_tag(20), mp3_frames(3)), nullptr},
      {"an Info header that counts the frames", mp3_frames(10, "Info", 9), nullptr},
      {"a cut last frame", cut_last_frame, nullptr},
      {"Ogg Vorbis", vorbis, nullptr},
      {"the WAV that declares 2 GB of data", lying_wav(), "declares 2151612816 bytes; 196 are there"},
      {"a WAV whose fmt chunk runs past the end", fmt_too_long, "a chunk at byte 12 declares 1048592 bytes"},
      {"a WAV with its data before the fmt chunk", data_before_fmt, "before the fmt chunk"},
      {"a WAV without data", no_data, "without a data chunk"},
      {"an ID3 tag that declares a megabyte", joined(id3_tag(1 << 20), mp3_frames(2)), "an ID3 tag at byte 0 declares"},
      {"an ID3 tag and nothing else", id3_tag(0), "no MPEG audio frame"},
      {"a Xing header that declares a million frames", mp3_frames(10, "Xing", 1'000'000), "declares 1000000 MPEG audio frames; 10"},
      {"a VBRI header that declares a million frames", mp3_frames(10, "VBRI", 1'000'000), "declares 1000000 MPEG audio frames"},
      {"an Ogg page that declares more than there is", joined(ogg_page(0, 1, 0, true), ogg_page(100, 1, 10, false, 200)), "an Ogg page at byte 58 declares 200 bytes; 10"},
      {"an Ogg stream that declares a trillion samples", joined(ogg_page(0, 1, 0, true), ogg_page(1'000'000'000'000, 2, 100)), "declares 1000000000000 samples"},
      {"an Ogg stream that is not Vorbis", ogg_page(0, 1, 40), "not Vorbis"},
      {"a web page", Bytes{'<', 'h', 't', 'm', 'l', '>'}, "neither WAV, MP3 nor Ogg"},
      {"nothing", Bytes{}, "neither WAV, MP3 nor Ogg"},
  };
  for (const auto& c : cases) {
    const auto fault = audio_file_fault(c.bytes);
    if (!c.fault) {
      EXPECT_FALSE(fault) << c.what << ": " << fault.value_or("");
    } else {
      // ASSERT, because the next line reads the reason and there is none to read if the file
      // passed.
      ASSERT_TRUE(fault) << c.what;
      EXPECT_NE(fault->find(c.fault), std::string::npos) << c.what << ": " << *fault;
    }
  }
}

// The clock is declared before the audio object that is built on it. The log is a reference to the
// captured lines, so it shows lines added later in a test.
class HeadlessAudioTest : public ::testing::Test {
 protected:
  ManualClock clock_;
  HeadlessAudio audio_{clock_};
  testsupport::LogCapture capture_;
  const std::vector<std::string>& log_ = capture_.lines();
};

TEST_F(HeadlessAudioTest, PlayingEndsWhenTheClipHasPlayed) {
  auto player = audio_.create_headless_player();
  player->set_clip(HeadlessAudio::make_clip(2.0));
  clock_.set(10.0);
  player->play();
  clock_.advance(1.999);
  EXPECT_TRUE(player->is_playing());
  // This brings the clock to 12.0, the start at 10.0 plus the clip's 2.0 seconds. The end itself
  // already counts as not playing.
  clock_.advance(0.001);
  EXPECT_FALSE(player->is_playing());

  player->play();  // from the start again
  // 1.5 seconds is within the clip only if the second play took a new start time; counted from the
  // first start, the clip would be long over.
  clock_.advance(1.5);
  EXPECT_TRUE(player->is_playing());
  EXPECT_EQ(player->play_calls(), 2);
}

TEST_F(HeadlessAudioTest, LoopingPlaysUntilStopped) {
  auto player = audio_.create_headless_player();
  player->set_clip(HeadlessAudio::make_clip(0.5));
  player->set_loop(true);
  player->play();
  clock_.advance(100.0);
  EXPECT_TRUE(player->is_playing());
  player->stop();
  EXPECT_FALSE(player->is_playing());
  EXPECT_EQ(player->stop_calls(), 1);
}

TEST_F(HeadlessAudioTest, NoClipOrANewClipMeansNotPlaying) {
  auto player = audio_.create_headless_player();
  player->play();
  EXPECT_FALSE(player->is_playing());
  player->set_clip(HeadlessAudio::make_clip(5.0));
  player->play();
  // Setting a clip ends playback even when the new clip is as long as the old one.
  player->set_clip(HeadlessAudio::make_clip(5.0));
  EXPECT_FALSE(player->is_playing());
}

TEST_F(HeadlessAudioTest, VolumeIsClamped) {
  auto player = audio_.create_player();
  player->set_volume(1.7f);
  EXPECT_EQ(player->volume(), 1.0f);
  player->set_volume(-0.2f);
  EXPECT_EQ(player->volume(), 0.0f);
}

TEST_F(HeadlessAudioTest, ClipsFromBytesAndFiles) {
  const auto wav = audio_.clip_from_bytes(make_wav({.data_bytes = 176400 * 3}));
  ASSERT_TRUE(wav);
  EXPECT_DOUBLE_EQ(wav->length_seconds(), 3.0);

  // The length of an MP3 is the one set here, not measured: the two frames below would last about
  // 0.05 seconds, yet the clip reports 42.
  audio_.set_mp3_length(42.0);
  const Bytes mp3 = joined(id3_tag(0), mp3_frames(2));
  ASSERT_TRUE(audio_.clip_from_bytes(mp3));
  EXPECT_DOUBLE_EQ(audio_.clip_from_bytes(mp3)->length_seconds(), 42.0);

  testsupport::TempDir dir;
  // The name has no extension, so the format has to be told from the bytes.
  const auto path = dir / "music_bk";
  const Bytes file_wav = make_wav({.data_bytes = 176400});
  // The stream is a temporary, closed at the end of this statement, so the whole file is written
  // before it is read back.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file_wav.data()), std::streamsize(file_wav.size()));
  const auto from_file = audio_.clip_from_url("file://" + path.string());
  ASSERT_TRUE(from_file);
  EXPECT_DOUBLE_EQ(from_file->length_seconds(), 1.0);
  EXPECT_TRUE(log_.empty());
}

TEST_F(HeadlessAudioTest, UndecodableInputGivesNoClipAndALogLine) {
  testsupport::TempDir dir;
  const std::string missing = "file://" + (dir / "absent").string();
  const Bytes text{'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(audio_.clip_from_bytes(text), nullptr);
  EXPECT_EQ(audio_.clip_from_bytes({}), nullptr);
  EXPECT_EQ(audio_.clip_from_url(missing), nullptr);
  EXPECT_EQ(audio_.clip_from_url("http://127.0.0.1/a.mp3"), nullptr);
  EXPECT_EQ(audio_.clip_from_url("file://"), nullptr);
  // Five refused inputs leave five lines in all, the empty bytes and the empty path included.
  EXPECT_EQ(log_.size(), 5u);
}

}  // namespace
}  // namespace platform
