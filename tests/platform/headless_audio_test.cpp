/*
 * Checks WAV length parsing and a headless audio player whose time comes from a ManualClock
 * instead of real playback. The byte helpers build small RIFF files in memory, so each expected
 * length is simply data bytes divided by byte rate. Player tests set a clip, move the clock and
 * ask is_playing(). Clip tests feed bytes or URLs to the audio object, and the captured log tells
 * successes from failures.
 */
#include "platform/headless/headless_audio.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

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
// Low byte first, as RIFF requires: 0x1234 becomes 34 12.
void append_u16(Bytes& out, unsigned v) {
  for (int i = 0; i < 2; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void append_u32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// The defaults give 44100 * 2 * 16 / 8 = 176400 bytes per second, the figure behind most lengths
// below. Designated initialisers must name the fields in this order.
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
  const unsigned block_align = shape.channels * shape.bits / 8;
  Bytes body;
  append_tag(body, "WAVE");
  append_tag(body, "fmt ");
  // Size of the fmt fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
  append_u32(body, 16);
  append_u16(body, 1);  // PCM
  append_u16(body, shape.channels);
  append_u32(body, shape.sample_rate);
  append_u32(body, shape.sample_rate * block_align);
  append_u16(body, block_align);
  append_u16(body, shape.bits);
  if (shape.odd_chunk_before_data) {
    append_tag(body, "LIST");
    // The declared size leaves out the pad byte, so a reader must round 3 up to 4 to land on the
    // data tag.
    append_u32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
  }
  append_tag(body, "data");
  // Lets the header claim a huge size without allocating it.
  append_u32(body, shape.declared_data_bytes ? shape.declared_data_bytes : shape.data_bytes);
  body.resize(body.size() + shape.data_bytes, 0);
  Bytes wav;
  append_tag(wav, "RIFF");
  // The RIFF size covers the WAVE tag and the chunks, but not the RIFF tag or this field.
  append_u32(wav, std::uint32_t(body.size()));
  wav.insert(wav.end(), body.begin(), body.end());
  return wav;
}

// With the default 176400 bytes per second, 88200 bytes last 0.5 s. At 8000 Hz, mono, 8 bits, the
// rate is 8000, so 12000 bytes last 1.5 s.
TEST(WavLength, ReadsDataSizeOverByteRate) {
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
  Bytes no_fmt;
  append_tag(no_fmt, "RIFF");
  append_u32(no_fmt, 12);
  append_tag(no_fmt, "WAVE");
  append_tag(no_fmt, "data");
  append_u32(no_fmt, 0);
  Bytes truncated = make_wav({.data_bytes = 100});
  // The fmt fields occupy offsets 20 to 35, so 30 bytes keep only 10 of the 16.
  truncated.resize(30);  // cut inside the fmt chunk
  // A sample rate of 0 makes the byte rate 0, which leaves nothing to divide by.
  for (const Bytes& bytes : {Bytes{}, Bytes{'R', 'I', 'F', 'F'}, no_fmt, truncated,
                             make_wav({.sample_rate = 0, .data_bytes = 10})}) {
    EXPECT_EQ(wav_length_seconds(bytes), std::nullopt) << bytes.size() << " bytes";
  }
}

class HeadlessAudioTest : public ::testing::Test {
 protected:
  // Must come before audio_, which is constructed from it; likewise capture_ must precede the log_
  // reference.
  ManualClock clock_;
  HeadlessAudio audio_{clock_};
  testsupport::LogCapture capture_;
  const std::vector<std::string>& log_ = capture_.lines();
};

// Starting at 10.0 shows that time is measured from play(), not from zero. At 1.999 s the 2 s clip
// still plays; on reaching 2.0 s it counts as ended.
TEST_F(HeadlessAudioTest, PlayingEndsWhenTheClipHasPlayed) {
  auto player = audio_.create_headless_player();
  player->set_clip(HeadlessAudio::make_clip(2.0));
  clock_.set(10.0);
  player->play();
  clock_.advance(1.999);
  EXPECT_TRUE(player->is_playing());
  clock_.advance(0.001);
  EXPECT_FALSE(player->is_playing());

  player->play();  // from the start again
  clock_.advance(1.5);
  EXPECT_TRUE(player->is_playing());
  EXPECT_EQ(player->play_calls(), 2);
}

TEST_F(HeadlessAudioTest, LoopingPlaysUntilStopped) {
  auto player = audio_.create_headless_player();
  player->set_clip(HeadlessAudio::make_clip(0.5));
  player->set_loop(true);
  player->play();
  // 200 times the clip length, so only looping can explain that it still plays.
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
  // Replacing the clip stops playback, even when the new one has the same length.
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

  audio_.set_mp3_length(42.0);
  // The ID3 tag is enough to be taken as an MP3. Nothing is decoded: the length is the one given
  // to set_mp3_length().
  const Bytes mp3{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(audio_.clip_from_bytes(mp3));
  EXPECT_DOUBLE_EQ(audio_.clip_from_bytes(mp3)->length_seconds(), 42.0);

  testsupport::TempDir dir;
  // The name has no extension, so the format has to be told from the content.
  const auto path = dir / "music_bk";
  const Bytes file_wav = make_wav({.data_bytes = 176400});
  // The temporary stream closes at the end of this statement, which flushes the bytes before the
  // clip is read back.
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
  // Five failed calls, five lines.
  EXPECT_EQ(log_.size(), 5u);
}

}  // namespace
}  // namespace platform
