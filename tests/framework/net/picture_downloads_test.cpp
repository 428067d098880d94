/*
 * Downloads pictures from a local HTTP server through the hub and checks where they end up: on a
 * widget, in the preference store, in a file or in a callback. The fixture serves one PNG, one
 * JPEG and one body that is no picture; a test starts downloads, steps the app until the hub has
 * no running task, then compares pixels or stored bytes. Failures, empty addresses, destroyed
 * widgets and stopped tasks are checked for what they must leave unchanged as well as for what
 * they log.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/image/jpeg_codec.h"
#include "platform/image/png_codec.h"
#include "tests/framework/net/tool_fixture.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_http_server.h"
#include "tests/support/test_images.h"

namespace tolvek {
namespace {

using platform::Image;
using platform::ImageWidget;
using platform::Rgba32;
using testsupport::Reply;

using testsupport::random_image;
using testsupport::same_pixels;

std::string as_text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
std::vector<std::uint8_t> as_bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A baseline JPEG of the image's colours (alpha dropped), top row first as JPEG stores it.
std::string encode_jpeg(const Image& image) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // libjpeg reports errors through this handler, even from jpeg_create_compress, so it has to be
  // in place before that call.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  // Starting from a null buffer and size 0 makes jpeg_mem_dest allocate the output itself with
  // malloc; ownership passes to this function, which releases it with free.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(image.width());
  cinfo.image_height = JDIMENSION(image.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so the colour space is set first. They also reset the
  // quantisation tables, so the quality has to follow them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(std::size_t(image.width()) * 3);
  // Row 0 of an Image is the bottom one, so the loop counts down: for a 16x8 picture the scanlines
  // go out as y = 7, 6, ... 0. Counting up would store the picture upside down.
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) {
      const Rgba32 c = image.get_pixel32(x, y);
      row[std::size_t(x) * 3] = c.r;
      row[std::size_t(x) * 3 + 1] = c.g;
      row[std::size_t(x) * 3 + 2] = c.b;
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // Finishing flushes the last bytes and settles buffer and size, which may have changed as the
  // output grew. Copy them after this call and before the free.
  jpeg_finish_compress(&cinfo);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  jpeg_destroy_compress(&cinfo);
  return out;
}

// Declaration order matters: png_body is encoded from png_image, so the image must be initialised
// first. The JPEG's source image is not kept, because lossy compression means its pixels are not
// what a download shows.
struct DownloadFixture : ToolFixture {
  testsupport::TestHttpServer server;
  std::shared_ptr<Image> png_image = random_image(6, 4, 1);
  std::string png_body = as_text(platform::encode_png(*png_image));
  std::string jpeg_body = encode_jpeg(*random_image(16, 8, 2));

  DownloadFixture() {
    server.reply("/flag.png", {.body = png_body, .content_type = "image/png"});
    server.reply("/photo.jpg", {.body = jpeg_body, .content_type = "image/jpeg"});
    // The status and content type look fine here, so the failure has to come from decoding the
    // body.
    server.reply("/garbage.png", {.body = "<html>not a picture</html>", .content_type = "image/png"});
  }

  // The picture must have replaced the sentinel, and the tint must be plain white so that the
  // colours show unaltered. A failed ASSERT leaves this helper only; the calling test goes on.
  void expect_shows(const ImageWidget& img, const Image& image) {
    ASSERT_NE(img.picture, nullptr);
    ASSERT_NE(img.picture, sentinel);
    EXPECT_TRUE(same_pixels(*img.picture->image, image));
    EXPECT_EQ(img.picture->pivot, (platform::Vec2{0, 0}));
    EXPECT_EQ(img.color, (platform::RgbaF{1, 1, 1, 1}));
  }
  // Start the downloads first: with no task running the condition already holds and this returns
  // at once. A false result means that the tasks did not end within step_until's limit.
  bool settle() { return app.step_until([&] { return hub.tasks().running_count() == 0; }); }
};

TEST_F(DownloadFixture, GetImgShowsPngAndJpegPictures) {
  // The expected pixels come from decoding the served bytes, since JPEG at quality 90 does not
  // give back the exact source pixels.
  const auto jpeg_image = platform::decode_jpeg(as_bytes(jpeg_body));
  ASSERT_NE(jpeg_image, nullptr);
  ImageWidget& flag = widget();
  ImageWidget& photo = widget();
  hub.get_img(server.url("/flag.png"), &flag);
  hub.get_img(server.url("/photo.jpg"), &photo);
  EXPECT_EQ(hub.tasks().running_count(), 2u);  // both in flight at once
  ASSERT_TRUE(settle());
  expect_shows(flag, *png_image);
  expect_shows(photo, *jpeg_image);
  ASSERT_EQ(server.request_count(), 2u);
  for (const auto& req : server.requests()) EXPECT_EQ(req.method, "GET");
  EXPECT_TRUE(hub.get_list_log().empty());
}

TEST_F(DownloadFixture, SaveToStoreShowsThenStoresThePicture) {
  ImageWidget& img = widget();
  hub.get_img_and_save_prefStore(server.url("/flag.png"), &img, "lang_icon_vi");
  // With a null widget the picture is stored without being shown anywhere.
  hub.get_img_and_save_prefStore(server.url("/photo.jpg"), nullptr, "tolvek_share_app_icon_0");
  ASSERT_TRUE(settle());
  expect_shows(img, *png_image);
  const auto stored = tool().get_image_to_prefStore("lang_icon_vi");
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(same_pixels(*stored, *png_image));
  const auto stored_jpeg = tool().get_image_to_prefStore("tolvek_share_app_icon_0");
  ASSERT_NE(stored_jpeg, nullptr);  // stored as PNG, whatever the download was
  EXPECT_TRUE(same_pixels(*stored_jpeg, *platform::decode_jpeg(as_bytes(jpeg_body))));
}

TEST_F(DownloadFixture, SaveToFileWritesThePngBytesOfThePicture) {
  ImageWidget& img = widget();
  hub.get_img_and_save_file(server.url("/photo.jpg"), &img, "photos/img_photo_0");
  ASSERT_TRUE(settle());
  const auto jpeg_image = platform::decode_jpeg(as_bytes(jpeg_body));
  expect_shows(img, *jpeg_image);
  const auto written = app.platform.data.read("photos/img_photo_0");
  ASSERT_TRUE(written.has_value());
  // The file holds the decoded picture encoded again as PNG, not the JPEG bytes that were
  // received; the name carries no extension to tell a reader so.
  EXPECT_EQ(*written, platform::encode_png(*jpeg_image));
}

TEST_F(DownloadFixture, CallbackFormHandsOverTheImageOrNull) {
  std::vector<std::shared_ptr<Image>> got;
  hub.get_img(server.url("/flag.png"), [&](std::shared_ptr<Image> image) { got.push_back(image); });
  ASSERT_TRUE(app.step_until([&] { return got.size() == 1; }));
  ASSERT_NE(got[0], nullptr);
  EXPECT_TRUE(same_pixels(*got[0], *png_image));

  testsupport::LogCapture quiet;
  hub.get_img(server.url("/missing.png"), [&](std::shared_ptr<Image> image) { got.push_back(image); });
  ASSERT_TRUE(app.step_until([&] { return got.size() == 2; }));
  EXPECT_EQ(got[1], nullptr);

  hub.get_img(server.url("/flag.png"), ImageCallback{});  // a missing callback is skipped
  EXPECT_TRUE(settle());
}

// Every form, for each kind of failure: nothing changes but one line per download, naming the
// picture and the reason, in the activity log and on the console (a player who started the game
// from a terminal sees why a picture is missing).
// The console shows each failure of the activity log as an error line.
std::vector<std::string> as_console_errors(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& line : log) out.push_back("error: " + line);
  return out;
}

TEST_F(DownloadFixture, FailedDownloadsChangeNothingAndTellTheConsoleWhy) {
  struct Case {
    std::string url;
    std::string error_part;
  };
  const Case cases[] = {
      {server.url("/missing.png"), "404"},
      {server.url("/garbage.png"), "not a PNG or JPEG image"},
      {"http://127.0.0.1:" + std::to_string(testsupport::closed_loopback_port()) + "/flag.png", ""},
  };
  testsupport::LogCapture quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Earlier values are put back for every case, so a failed download that cleared or overwrote
    // the entry or the file would show.
    app.platform.prefs.set_string("k", "earlier");
    app.platform.data.write("f.png", std::string_view("earlier"));
    ImageWidget& a = widget();
    ImageWidget& b = widget();
    ImageWidget& f = widget();
    bool called = false;
    // Starts as a real 1x1 image, so that finding null afterwards proves the callback passed null
    // and did not merely leave the variable alone.
    std::shared_ptr<Image> got = random_image(1, 1, 0);
    // The hub's log keeps growing over the loop, so each case looks only at its own four lines:
    // indexes 0 to 3, then 4 to 7, then 8 to 11.
    const std::size_t logged = hub.get_list_log().size();
    hub.get_img(c.url, &a);
    hub.get_img_and_save_prefStore(c.url, &b, "k");
    hub.get_img_and_save_file(c.url, &f, "f.png");
    hub.get_img(c.url, [&](std::shared_ptr<Image> image) {
      called = true;
      got = image;
    });
    ASSERT_TRUE(settle());
    expect_untouched(a);
    expect_untouched(b);
    expect_untouched(f);
    EXPECT_EQ(app.platform.prefs.get_string("k"), "earlier");
    EXPECT_EQ(app.platform.data.read("f.png"), as_bytes("earlier"));
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
    const auto& log = hub.get_list_log();
    ASSERT_EQ(log.size(), logged + 4);
    for (std::size_t i = logged; i < log.size(); ++i) {
      EXPECT_NE(log[i].find(c.url), std::string::npos) << log[i];
      EXPECT_NE(log[i].find(c.error_part), std::string::npos) << log[i];
    }
  }
  // Publish mode is a precondition of the next comparison, which covers the whole console: the
  // twelve failures in order and nothing else.
  ASSERT_EQ(hub.model_app, ModelApp::Publish);
  EXPECT_EQ(app.platform.device.console_lines(), as_console_errors(hub.get_list_log()));
}

TEST_F(DownloadFixture, InDevelopModeTheErrorReachesTheConsoleOnce) {
  hub.model_app = ModelApp::Develope;
  hub.get_img(server.url("/missing.png"), &widget());
  ASSERT_TRUE(settle());
  ASSERT_EQ(hub.get_list_log().size(), 1u);
  // Comparing the entire console means that a second, debug-style line for the same failure would
  // break the test.
  EXPECT_EQ(app.platform.device.console_lines(), as_console_errors(hub.get_list_log()));
}

TEST_F(DownloadFixture, AnEmptyUrlIsSkippedBeforeAnyRequest) {
  ImageWidget& img = widget();
  app.platform.prefs.set_string("k", "earlier");
  hub.get_img("", &img);
  hub.get_img_and_save_prefStore("", &img, "k");
  // Checked before any step, so this shows that no task was even started, rather than one that
  // started and ended early.
  EXPECT_EQ(hub.tasks().running_count(), 0u);
  EXPECT_EQ(app.platform.http.active_count(), 0u);
  app.step_until([] { return false; }, 5);
  expect_untouched(img);
  EXPECT_EQ(app.platform.prefs.get_string("k"), "earlier");
  EXPECT_TRUE(hub.get_list_log().empty());

  // The callback form has no such guard: the request fails and the callback hears of it.
  bool called = false;
  // The flag turns true only for a null image; a callback that received a picture would leave it
  // false.
  hub.get_img("", [&](std::shared_ptr<Image> image) { called = image == nullptr; });
  ASSERT_TRUE(settle());
  EXPECT_TRUE(called);
  EXPECT_EQ(hub.get_list_log().size(), 1u);
  EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(DownloadFixture, AWidgetDestroyedDuringTheDownloadIsSkipped) {
  server.reply("/slow.png", {.body = png_body, .content_type = "image/png", .delay_ms = 100});
  ImageWidget& img = widget();
  hub.get_img_and_save_prefStore(server.url("/slow.png"), &img, "k");
  hub.get_img(server.url("/slow.png"), &img);
  // The reply is held back for 100 ms, so the widget is gone before either picture arrives. The
  // store must still receive its copy, because saving does not depend on the widget.
  img.object().destroy();
  ASSERT_TRUE(settle());
  const auto stored = tool().get_image_to_prefStore("k");
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(same_pixels(*stored, *png_image));
}

TEST_F(DownloadFixture, StoppingTheHubsTasksDropsTheDownload) {
  server.reply("/slow.png", {.body = png_body, .content_type = "image/png", .delay_ms = 200});
  ImageWidget& img = widget();
  hub.get_img_and_save_file(server.url("/slow.png"), &img, "f.png");
  // Waits until the server has seen the request, so that the stop hits a transfer under way; the
  // 200 ms delay keeps the reply from arriving first.
  ASSERT_TRUE(app.step_until([&] { return server.request_count() == 1; }));
  hub.stop_all_act();
  EXPECT_EQ(app.platform.http.active_count(), 0u);
  // The condition is never true, so this uses up its whole limit and gives a late reply the chance
  // to touch the widget or write the file.
  app.step_until([] { return false; }, 30);
  expect_untouched(img);
  EXPECT_FALSE(app.platform.data.exists("f.png"));
}

}  // namespace
}  // namespace tolvek
