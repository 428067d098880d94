/*
 * Builds small WAV and MP3 clips in memory and checks how the audio backend decodes, refuses,
 * plays and stops them. Two helpers write the bytes, so durations and header offsets are known
 * exactly. Most tests share a fixture that opens SdlAudio on the dummy driver, and each asserts
 * that the open succeeded before using it. The last test makes the driver unavailable and goes
 * through DesktopPlatform, where playback ends by stepping frames rather than by waiting.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <fstream>
#include <vector>

#include "platform/ui/frame_loop.h"
#include "platform/ui/scene.h"
#include "platform/sdl/desktop_platform.h"
#include "platform/sdl/sdl_audio.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// A mono 16-bit PCM WAV of silence.
std::vector<std::uint8_t> wav_bytes(int rate, double seconds) {
  // The cast drops any part sample and each sample takes 2 bytes: 8000 Hz for 0.5 s gives 4000
  // samples, 8000 bytes.
  const std::uint32_t data = std::uint32_t(rate * seconds) * 2;
  std::vector<std::uint8_t> out;
  auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { out.push_back(std::uint8_t(v)); out.push_back(std::uint8_t(v >> 8)); };
  // The RIFF size leaves out its own 8-byte prefix. The whole header is 44 bytes, hence 36 + data
  // here.
  text("RIFF"); u32(36 + data); text("WAVE");
  text("fmt "); u32(16); u16(1); u16(1); u32(std::uint32_t(rate)); u32(std::uint32_t(rate) * 2); u16(2); u16(16);
  text("data"); u32(data);
  out.resize(out.size() + data, 0);
  return out;
}

// MPEG-1 layer III frames (128 kbit/s, 44.1 kHz) whose side information is all zero: silence.
std::vector<std::uint8_t> mp3_bytes(int frames) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < frames; ++i) {
    // 128 kbit/s at 44.1 kHz without padding gives 144 * 128000 / 44100 = 417 whole bytes: these 4
    // and 413 zeros.
    const std::uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x64};
    out.insert(out.end(), header, header + 4);
    out.resize(out.size() + 413, 0);  // 417-byte frames
  }
  return out;
}

// SDL's dummy audio driver: a real mixer with no sound card.
struct SdlAudioFixture : ::testing::Test {
  // Declared before the audio, so the variable is set when the device opens and restored only
  // after it closes.
  testsupport::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  std::unique_ptr<SdlAudio> audio = SdlAudio::open();
};

TEST_F(SdlAudioFixture, ClipsDecodeWavAndMp3BytesAndFiles) {
  ASSERT_TRUE(audio);
  const auto wav = audio->clip_from_bytes(wav_bytes(8000, 0.5));
  ASSERT_TRUE(wav);
  EXPECT_NEAR(wav->length_seconds(), 0.5, 0.01);
  const auto mp3 = audio->clip_from_bytes(mp3_bytes(20));
  ASSERT_TRUE(mp3);
  // An MPEG-1 layer III frame holds 1152 samples, so 20 frames last about 0.52 s.
  EXPECT_NEAR(mp3->length_seconds(), 20 * 1152 / 44100.0, 0.03);

  testsupport::TempDir dir;
  const auto bytes = wav_bytes(22050, 1.0);
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // file is read back.
  std::ofstream(dir / "one second.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  const auto file = audio->clip_from_url("file://" + (dir / "one second.wav").string());
  ASSERT_TRUE(file);
  EXPECT_NEAR(file->length_seconds(), 1.0, 0.01);

  // Capture starts after the successful loads, so the four lines counted below belong to the four
  // refusals, one each.
  testsupport::LogCapture log;
  const std::vector<std::uint8_t> noise{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(audio->clip_from_bytes(noise));
  EXPECT_FALSE(audio->clip_from_bytes({}));
  EXPECT_FALSE(audio->clip_from_url("file://" + (dir / "missing.wav").string()));
  EXPECT_FALSE(audio->clip_from_url("https://example.invalid/a.mp3"));
  EXPECT_EQ(log.lines().size(), 4u);
}

TEST_F(SdlAudioFixture, AFileThatDeclaresMoreThanItHoldsNeverReachesTheMixer) {
  ASSERT_TRUE(audio);
  // 240 bytes whose data chunk declares 0x803f0190 bytes: the mixer would ask for 2.15 GB.
  std::vector<std::uint8_t> wav = wav_bytes(8000, 0.01225);
  // The patch below relies on the 44-byte header: 44 + 98 samples * 2 = 240.
  ASSERT_EQ(wav.size(), 240u);
  const std::uint32_t declared = 0x803f0190;
  // Offset 40 holds the data chunk's size, low byte first.
  for (int i = 0; i < 4; ++i) wav[40 + i] = std::uint8_t(declared >> (8 * i));
  std::vector<std::uint8_t> mp3 = mp3_bytes(20);
  const std::uint8_t xing[] = {'X', 'i', 'n', 'g', 0, 0, 0, 1, 0, 0x0F, 0x42, 0x40};  // a million frames
  // A stereo frame has 4 header bytes and 32 of side information, so the Xing tag belongs at 36.
  // Its flag 1 says that a frame count follows.
  std::copy(std::begin(xing), std::end(xing), mp3.begin() + 36);
  for (const auto& bytes : {wav, mp3}) {
    testsupport::LogCapture log;
    EXPECT_FALSE(audio->clip_from_bytes(bytes)) << bytes.size() << " bytes";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(" declares "), std::string::npos) << log.lines()[0];
  }
}

TEST_F(SdlAudioFixture, PlayersPlayFromTheStartAndStop) {
  ASSERT_TRUE(audio);
  auto a = audio->create_player();
  auto b = audio->create_player();
  a->play();
  EXPECT_FALSE(a->is_playing()) << "no clip, nothing plays";

  const auto clip = audio->clip_from_bytes(wav_bytes(8000, 30));  // far longer than the test
  a->set_clip(clip);
  b->set_clip(clip);
  a->set_volume(0.3f);
  a->play();
  EXPECT_TRUE(a->is_playing());
  EXPECT_FALSE(b->is_playing()) << "each player has its own channel";
  b->set_loop(true);
  b->play();
  a->stop();
  EXPECT_FALSE(a->is_playing());
  EXPECT_TRUE(b->is_playing());
  b->set_clip(nullptr);  // changing the clip stops the player
  EXPECT_FALSE(b->is_playing());
  // Stopping a player leaves its clip set.
  EXPECT_EQ(a->clip(), clip);
}

TEST_F(SdlAudioFixture, ClipsAndPlayersOutliveTheAudio) {
  ASSERT_TRUE(audio);
  auto player = audio->create_player();
  // The test keeps no reference of its own to the clip, only the player's.
  player->set_clip(audio->clip_from_bytes(wav_bytes(8000, 30)));
  audio.reset();
  player->play();
  EXPECT_TRUE(player->is_playing());
  // Released explicitly while the SdlAudio is already gone, so the player's cleanup is tested in
  // that order too.
  player.reset();
}

// A machine without sound: SDL opens no audio device, and the app plays silently on the game
// clock instead (SDL's dummy video driver stands in for a display).
TEST(DesktopAudio, WithoutAnAudioDeviceTheAppRunsSilent) {
  testsupport::ScopedEnv no_sound("SDL_AUDIODRIVER", "no-such-driver");
  testsupport::ScopedEnv no_display("SDL_VIDEODRIVER", "dummy");
  testsupport::LogCapture log;
  EXPECT_FALSE(SdlAudio::open());

  testsupport::TempDir dir;
  DesktopOptions options;
  options.data_root = dir.path();
  Scene scene;
  // The platform gets the scene's game clock, which the silent player's end depends on.
  DesktopPlatform platform(options, scene.game_clock());
  ASSERT_TRUE(platform.ok());
  FrameLoop loop(scene);
  platform.attach(scene, loop);
  Audio* audio = scene.services().audio;
  ASSERT_TRUE(audio);
  const auto clip = audio->clip_from_bytes(wav_bytes(8000, 0.5));
  ASSERT_TRUE(clip);
  // 4000 samples at 8000 Hz are exactly 0.5 s, so the tolerance can be tiny.
  EXPECT_NEAR(clip->length_seconds(), 0.5, 1e-9);
  auto player = audio->create_player();
  player->set_clip(clip);
  player->play();
  loop.frame(0.25);
  EXPECT_TRUE(player->is_playing());
  // 0.25 + 0.3 = 0.55 s, just past the clip's 0.5 s.
  loop.frame(0.3);
  EXPECT_FALSE(player->is_playing()) << "the clip has ended on the game clock";
}

}  // namespace
}  // namespace platform
