/*
 * Tests the server's media code without starting a server: stored file paths, pictures drawn from
 * JSON descriptions, synthesized music and avatar scaling. Pictures are checked by decoding the
 * PNG with decoded() and reading single pixels with at(), which counts from the top left. Avatar
 * sources come from png_bytes(), a one-colour PNG of the wanted size. The cases share no state,
 * and the path test writes into a temp folder of its own.
 */
#include <gtest/gtest.h>

#include <span>

#include "devserver/avatar.h"
#include "devserver/media.h"
#include "devserver/music.h"
#include "devserver/pictures.h"
#include "platform/image/png_codec.h"
#include "tests/support/temp_dir.h"

namespace devserver {
namespace {

std::shared_ptr<platform::Image> decoded(const std::vector<std::uint8_t>& png) {
  return platform::decode_png(std::span(png.data(), png.size()));
}

// Pixel at (x, y) counted from the top left, as one looks at the picture.
platform::Rgba32 at(const platform::Image& image, int x, int y) {
  // Image rows count from the bottom, so y is turned over: in a picture 128 high, y = 110 reads
  // row 17.
  return image.get_pixel32(x, image.height() - 1 - y);
}

TEST(MediaPaths, OnlyServerNamedFilesOfTheFourKinds) {
  for (const char* good : {"flags/en.png", "avatars/u12-0a1b2c.png", "music/quiet_lake.mp3"}) {
    EXPECT_TRUE(Media::valid_path(good)) << good;
  }
  // Covers climbing out of the folder, capitals, an empty name, a wrong ending, an unknown folder,
  // a space, a missing or extra level, an absolute path and an unfinished file.
  for (const char* bad : {"../x.png", "flags/../../etc.png", "flags/EN.png", "flags/.png", "flags/a.jpg",
                          "other/a.png", "flags/a b.png", "flags", "flags/a/b.png", "/flags/a.png",
                          "flags/a.png.part"}) {
    EXPECT_FALSE(Media::valid_path(bad)) << bad;
  }
  testsupport::TempDir dir;
  Media media(dir.path());
  const std::uint8_t bytes[] = {1, 2, 3};
  // write() must refuse a bad path itself, without relying on its caller, and leave nothing
  // outside the folder.
  EXPECT_FALSE(media.write("../escape.png", bytes));
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.png"));
  ASSERT_TRUE(media.write("icons/a.png", bytes));
  EXPECT_EQ(media.read("icons/a.png"), std::string("\x01\x02\x03", 3));
  EXPECT_TRUE(media.remove("icons/a.png"));
  EXPECT_FALSE(media.exists("icons/a.png"));
}

TEST(Pictures, FlagsShowTheirColoursWhereTheyBelong) {
  const auto france = decoded(draw_picture(platform::Json::parse(
      R"({"kind":"stripes","direction":"vertical","colors":["#0055A4","#FFFFFF","#EF4135"]})")));
  ASSERT_TRUE(france);
  // The three points lie in the left, middle and right stripe, so the order of the colours is
  // tested as well.
  EXPECT_EQ(at(*france, 5, 30), (platform::Rgba32{0x00, 0x55, 0xA4, 255}));
  EXPECT_EQ(at(*france, 48, 30), (platform::Rgba32{255, 255, 255, 255}));
  EXPECT_EQ(at(*france, 90, 30), (platform::Rgba32{0xEF, 0x41, 0x35, 255}));
  const auto spain = decoded(draw_picture(platform::Json::parse(
      R"({"kind":"stripes","colors":["#AA151B","#F1BF00","#AA151B"],"weights":[1,2,1]})")));
  ASSERT_TRUE(spain);
  // No direction is given here: the colour changes with y at the same x, so stripes lie across by
  // default.
  EXPECT_EQ(at(*spain, 10, 5), (platform::Rgba32{0xAA, 0x15, 0x1B, 255}));
  EXPECT_EQ(at(*spain, 10, 24), (platform::Rgba32{0xF1, 0xBF, 0x00, 255}));  // the wide middle
  const auto vietnam = decoded(draw_picture(platform::Json::parse(
      R"({"kind":"star_flag","background":"#DA251D","color":"#FFFF00"})")));
  ASSERT_TRUE(vietnam);
  EXPECT_EQ(at(*vietnam, 48, 32), (platform::Rgba32{255, 255, 0, 255}));  // the star's centre
  EXPECT_EQ(at(*vietnam, 4, 4), (platform::Rgba32{0xDA, 0x25, 0x1D, 255}));
}

TEST(Pictures, BadgeIsRoundWithItsLetterAndTheSameEveryTime) {
  const auto description = platform::Json::parse(
      R"({"kind":"badge","shape":"circle","letter":"M","background":"#2A9D8F"})");
  const auto png = draw_picture(description);
  // The same description must give the same bytes, not merely a similar picture.
  EXPECT_EQ(png, draw_picture(description));
  const auto badge = decoded(png);
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->width(), 128);
  EXPECT_EQ(at(*badge, 1, 1).a, 0);              // outside the circle
  EXPECT_EQ(at(*badge, 64, 110), (platform::Rgba32{0x2A, 0x9D, 0x8F, 255}));
  int white = 0;
  for (int y = 0; y < 128; ++y) {
    // Counts only pure, opaque white. The background is not white, so these pixels can come from
    // the letter alone; its blended edges are left out.
    for (int x = 0; x < 128; ++x) white += at(*badge, x, y) == platform::Rgba32{255, 255, 255, 255};
  }
  EXPECT_GT(white, 300);  // the letter
  // An unknown kind gives an empty result, not a default picture.
  EXPECT_TRUE(draw_picture(platform::Json::parse(R"({"kind":"spiral"})")).empty());
}

TEST(Music, TrackIsAudibleFadesAndEncodes) {
  TrackRecipe recipe;
  recipe.bpm = 120;
  recipe.seconds = 3;
  recipe.chords = {{60, 64, 67}, {57, 60, 64}};
  recipe.pattern = {0, 1, 2, 1};
  const auto samples = synthesize(recipe);
  // Exactly seconds x rate samples, so there is one channel.
  ASSERT_EQ(samples.size(), std::size_t(3 * kTrackSampleRate));
  // Starting and ending at zero avoids a click where the track begins, stops or repeats.
  EXPECT_EQ(samples.front(), 0);
  EXPECT_EQ(samples.back(), 0);
  int peak = 0;
  // Widened to int first, because the absolute value of -32768 does not fit 16 bits.
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
  EXPECT_GT(peak, 15000);
  // Seven tenths of full scale is 22,936, plus 1 for rounding; with the line above, the peak must
  // lie between 15,001 and 22,937.
  EXPECT_LE(peak, 32767 * 7 / 10 + 1);
  const auto mp3 = encode_mp3(samples);
  // Three seconds at 64 kbit/s are 24,000 bytes; a tenth less is allowed, so the file must exceed
  // 21,600.
  ASSERT_GT(mp3.size(), 3u * 64000 / 8 * 9 / 10);  // about 64 kbit/s
  // An MP3 frame opens with set bits, so the data starts with a frame and not with a tag.
  EXPECT_EQ(mp3[0], 0xFF);
  EXPECT_EQ(mp3, encode_mp3(samples));
}

std::string png_bytes(int w, int h) {
  platform::Image image(w, h);
  image.fill({0, 0, w, h}, {10, 20, 30, 255});
  const auto png = platform::encode_png(image);
  return {png.begin(), png.end()};
}

TEST(Avatar, DeclaredSizeOfPngAndJpegHeaders) {
  EXPECT_EQ(declared_image_size(png_bytes(300, 20)), (std::pair{300, 20}));
  // A minimal JPEG start: SOI, an APP0 segment, then a baseline frame header of 640 x 480.
  const std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x01\xE0\x02\x80\x03", 18);
  // The frame header gives the height first: 01 E0 is 480, then 02 80 is 640.
  EXPECT_EQ(declared_image_size(jpeg), (std::pair{640, 480}));
  EXPECT_EQ(declared_image_size("GIF89a......................"), std::nullopt);
  // The data stops inside the segment's length field, so there is no size to report.
  EXPECT_EQ(declared_image_size(std::string("\xFF\xD8\xFF\xE0\x00", 5)), std::nullopt);
}

TEST(Avatar, StoredAvatarsFitTheSquareAndSmallOnesStayAsTheyAre) {
  const auto big = normalized_avatar(png_bytes(1000, 500));
  ASSERT_TRUE(big);
  const auto image = decoded(*big);
  // 1000 x 500 keeps its proportions: the long side shrinks to kAvatarSide, the other to half of
  // it.
  EXPECT_EQ(image->width(), kAvatarSide);
  EXPECT_EQ(image->height(), kAvatarSide / 2);
  const auto small = decoded(*normalized_avatar(png_bytes(40, 60)));
  EXPECT_EQ(small->width(), 40);
  EXPECT_EQ(small->height(), 60);
  // One pixel too many on one side is enough for a refusal, however few pixels the picture has.
  EXPECT_FALSE(normalized_avatar(png_bytes(kMaxAvatarSourceSide + 1, 2)));
}

}  // namespace
}  // namespace devserver
