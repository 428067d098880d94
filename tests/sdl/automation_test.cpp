/*
 * Checks the automation channel, first over a demo scene and then in the built app running as a
 * process of its own. The tests send JSON requests and compare the answers: the ok flag, the error
 * text, the frame counter and the nodes of the tree. Within a test the requests share one app, so
 * taps, typed text and frames add up and the order of the steps matters. The last test runs the
 * app without the channel and reads its exit status and stderr.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/automation/line_reader.h"
#include "platform/base/json.h"
#include "platform/image/png_codec.h"
#include "tests/sdl/app_process.h"
#include "tests/sdl/channel_over_demo.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using testsupport::AppProcess;
using testsupport::ChannelOverDemo;
using testsupport::label_text;
using testsupport::node_at;

TEST(Automation, DrivesTheSceneOffscreen) {
  testsupport::TempDir dir;
  ChannelOverDemo app(dir.path());

  const Json tree = app.ask({{"cmd", "tree"}});
  ASSERT_EQ(tree["ok"], true) << tree;
  // Points into the first tree answer, which must stay alive because the button's rect is used
  // again for the screenshot.
  const Json* button = node_at(tree, "Canvas/Button");
  ASSERT_TRUE(button);
  EXPECT_EQ((*button)["shown"], true);
  EXPECT_EQ(label_text(tree, "Canvas/Counter/Text"), "Taps: 0");
  // The first namesake has no number, so Row[29] is the thirtieth row.
  ASSERT_TRUE(node_at(tree, "Canvas/List/Content/Row[29]")) << "namesakes are numbered";

  const Json tap = app.ask({{"cmd", "tap"}, {"at", "Canvas/Button"}, {"id", 7}});
  EXPECT_EQ(tap["ok"], true) << tap;
  EXPECT_EQ(tap["id"], 7);
  EXPECT_EQ(tap["frame"], 1);
  EXPECT_EQ(label_text(app.ask({{"cmd", "tree"}}), "Canvas/Counter/Text"), "Taps: 1");
  EXPECT_EQ(app.ask({{"cmd", "pref"}, {"key", "demo_taps"}})["value"], 1);
  EXPECT_EQ(app.ask({{"cmd", "pref"}, {"key", "never_set"}})["value"], nullptr);

  EXPECT_EQ(app.ask({{"cmd", "tap"}, {"at", "Canvas/Input"}})["ok"], true);
  // The last letter takes more than one byte in UTF-8. The single Backspace must remove all of it,
  // which the check for "Zo" at the end of the test shows.
  const Json typed = app.ask({{"cmd", "text"}, {"text", "Zoë"}});
  EXPECT_EQ(typed["field"], "Canvas/Input") << typed;
  EXPECT_EQ(app.ask({{"cmd", "key"}, {"name", "Backspace"}})["ok"], true);
  const Json advanced = app.ask({{"cmd", "advance"}, {"seconds", 1.0}});
  // Four frames of 1/60 s came before the advance: the two taps, the text and the key. Reading the
  // tree or a pref adds no time.
  EXPECT_NEAR(advanced["time"].get<double>(), 1.0 + 4.0 / 60, 1e-9);

  // A press holds the pointer down until the release; the two make a tap.
  EXPECT_EQ(app.ask({{"cmd", "press"}, {"at", "Canvas/Button"}})["down"], true);
  const Json held = app.ask({{"cmd", "tree"}, {"path", "Canvas/Button"}});
  EXPECT_EQ(held["nodes"][0]["components"][0]["state"], "pressed") << held;
  EXPECT_EQ(app.ask({{"cmd", "tap"}, {"at", "Canvas/Button"}})["ok"], false) << "the pointer is down";
  EXPECT_EQ(app.ask({{"cmd", "release"}})["ok"], true);
  // The press with its release is the second tap; the refused one in between added nothing.
  EXPECT_EQ(app.ask({{"cmd", "pref"}, {"key", "demo_taps"}})["value"], 2);

  // A drag on the list scrolls it with the pointer; "frames" then runs frames and nothing more.
  const double row_y = node_at(app.ask({{"cmd", "tree"}}), "Canvas/List/Content/Row")->at("rect")[1].get<double>();
  // A path given as "from" is turned into a point, here [940,320]. The drag to y 520 is therefore
  // 200 pixels long, and the row's rect must move by the same 200.
  const Json dragged = app.ask({{"cmd", "drag"}, {"from", "Canvas/List"}, {"to", {940, 520}}, {"steps", 4}});
  EXPECT_EQ(dragged["from"], Json::array({940.0, 320.0})) << dragged;
  const Json framed = app.ask({{"cmd", "frames"}, {"count", 3}});
  EXPECT_EQ(framed["frame"].get<int>(), dragged["frame"].get<int>() + 3);
  const Json scrolled = app.ask({{"cmd", "tree"}, {"path", "Canvas/List/Content/Row"}});
  EXPECT_EQ(scrolled["nodes"][0]["rect"][1].get<double>(), row_y + 200);

  const auto shot = dir / "shot.png";
  EXPECT_EQ(app.ask({{"cmd", "screenshot"}, {"path", shot.string()}})["ok"], true);
  std::ifstream in(shot, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto image = decode_png(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 1280);
  EXPECT_EQ(image->height(), 720);
  const Json& rect = (*button)["rect"];  // the button's corner shows its colour
  // Two pixels in from the rect's corner. The rect comes from the first tree, so this holds only
  // while the button stays where it was.
  const Rgba32 corner = image->get_pixel32(rect[0].get<int>() + 2, rect[1].get<int>() + 2);
  EXPECT_EQ(corner, (Rgba32{41, 128, 235, 255}));

  struct Bad {
    Json request;
    const char* error_part;
  } bad[] = {
      {{{"cmd", "tap"}, {"at", "Canvas/Nothing"}}, "no object"},
      {{{"cmd", "key"}, {"name", "NoSuchKey"}}, "no key"},
      {{{"cmd", "advance"}, {"seconds", -1}}, "seconds"},
      {{{"cmd", "fly"}}, "unknown command"},
  };
  for (const Bad& b : bad) {
    const Json answer = app.ask(b.request);
    EXPECT_EQ(answer["ok"], false) << b.request;
    EXPECT_NE(answer.value("error", "").find(b.error_part), std::string::npos) << answer;
  }
  const Json tree_after = app.ask({{"cmd", "tree"}, {"path", "Canvas/Input"}});
  EXPECT_EQ(tree_after["nodes"][0]["components"][0]["text"], "Zo");

  EXPECT_EQ(app.ask({{"cmd", "quit"}})["ok"], true);
  EXPECT_TRUE(app.channel.quit_requested());
}

// An app that gave no answer yields a null Json, on which value() would throw; the empty text
// makes the caller's check fail with a message instead.
std::string error_text(const Json& answer) { return answer.is_object() ? answer.value("error", "") : ""; }

// The game, started and through its first frame.
struct StartedApp {
  // The one frame run here is where the later counts start: frame() gives 1 on a fresh StartedApp.
  explicit StartedApp(const std::filesystem::path& dir) : app(dir) {
    started = app.ask({{"cmd", "frames"}, {"count", 1}})["ok"] == true;
  }
  int frame() {
    // Asking for zero frames reads the counter without moving it.
    const Json answer = app.ask({{"cmd", "frames"}, {"count", 0}});
    return answer.is_object() ? answer.value("frame", -1) : -1;
  }

  AppProcess app;
  bool started = false;
};

TEST(AutomationApp, PointerCommandsRefuseWhatThePointerCannotReach) {
  // A thumbnail of the home screen's last row, below the end of its scroll view.
  constexpr const char* kHidden = "Canvas/panel_home/thumbs_view/thumbs/thumb[15]";
  testsupport::TempDir dir;
  StartedApp game(dir.path());
  ASSERT_TRUE(game.started) << game.app.errors();
  Json hidden = game.app.ask({{"cmd", "tree"}, {"path", kHidden}});
  // "shown" is true even though the thumbnail lies outside the scroll view, so it does not tell
  // whether the pointer can reach a node.
  ASSERT_EQ(hidden["nodes"][0]["shown"], true) << hidden;

  // The first four requests name the thumbnail, as a target and as either end of a drag, and the
  // error must contain its path. The others leave the screen: x 1280 and y 720 are already
  // refused, so the screen's size itself is out of range.
  struct Refused {
    Json request;
    const char* error_part;
  } refused[] = {
      {{{"cmd", "tap"}, {"at", kHidden}}, kHidden},
      {{{"cmd", "press"}, {"at", kHidden}}, kHidden},
      {{{"cmd", "drag"}, {"from", kHidden}, {"to", {640, 300}}}, kHidden},
      {{{"cmd", "drag"}, {"from", {640, 300}}, {"to", kHidden}}, kHidden},
      {{{"cmd", "tap"}, {"at", {954, -360}}}, "[954,-360] is off the 1280x720 screen"},
      {{{"cmd", "press"}, {"at", {1280, 300}}}, "off the 1280x720 screen"},
      {{{"cmd", "drag"}, {"from", {640, 300}}, {"to", {640, 720}}}, "off the 1280x720 screen"},
  };
  for (const Refused& r : refused) {
    Json answer = game.app.ask(r.request);
    EXPECT_EQ(answer["ok"], false) << r.request << " " << answer;
    EXPECT_NE(error_text(answer).find(r.error_part), std::string::npos) << r.request << " " << answer;
  }
  EXPECT_EQ(game.frame(), 1) << "a refused command runs no frame";
  // The refused presses and drags must not have left the pointer down, or this release would be
  // taken.
  EXPECT_EQ(game.app.ask({{"cmd", "release"}})["ok"], false) << "the pointer is not down";

  // Scrolled into the view, the same thumbnail opens its picture.
  ASSERT_EQ(game.app.ask({{"cmd", "drag"}, {"from", {640, 100}}, {"to", {640, 500}}})["ok"], true);
  Json tap = game.app.ask({{"cmd", "tap"}, {"at", kHidden}});
  ASSERT_EQ(tap["ok"], true) << tap;
  Json picture = game.app.ask({{"cmd", "tree"}, {"path", "Canvas/picture_stage/pic_15"}});
  EXPECT_EQ(picture["nodes"][0]["shown"], true) << picture;
}

// A "frames" request of exactly `length` bytes.
std::string padded_frames_request(std::size_t length) {
  const std::string head = R"({"cmd":"frames","count":1,"pad":")", tail = "\"}";
  // `length` must be at least the 35 bytes of head and tail, or the unsigned subtraction wraps.
  // For 100 bytes the pad is 100 - 33 - 2 = 65 spaces.
  return head + std::string(length - head.size() - tail.size(), ' ') + tail;
}

TEST(AutomationApp, HostileLinesAreRefusedAndTheAppGoesOn) {
  // The brackets are balanced, so the text is well-formed JSON and only its depth can be the
  // reason to refuse it.
  const std::string deep = std::string(75'000, '[') + std::string(75'000, ']');
  struct Line {
    std::string text;
    const char* error_part;  // null: taken
  } lines[] = {
      {R"({"cmd":"frames","count":1,"id":)" + deep + "}", "nested at most"},
      {R"({"cmd":)" + deep + "}", "nested at most"},
      {padded_frames_request(kMaxLineBytes), nullptr},
      {padded_frames_request(kMaxLineBytes + 1), "at most 16777216 bytes"},
      {padded_frames_request(2 * kMaxLineBytes), "at most 16777216 bytes"},  // cut long before its end
  };
  testsupport::TempDir dir;
  StartedApp game(dir.path());
  ASSERT_TRUE(game.started) << game.app.errors();
  // One app takes all the lines in turn, so each answer also shows that the line before it was
  // consumed whole: a leftover piece of a long line would be read as a request of its own. The
  // limit does not count the newline that ask_line adds, which is why a text of exactly
  // kMaxLineBytes is still taken.
  for (const Line& l : lines) {
    Json answer = game.app.ask_line(l.text);
    EXPECT_EQ(answer["ok"], !l.error_part) << l.text.size() << " " << answer << game.app.errors();
    if (l.error_part) {
      EXPECT_NE(error_text(answer).find(l.error_part), std::string::npos) << answer;
    }
  }
  // One frame from the start and one from the request of exactly kMaxLineBytes make 2.
  EXPECT_EQ(game.frame(), 2) << "only the line taken ran its frame";
}

TEST(Automation, WithoutADisplayTheWindowedAppSaysHowToRunIt) {
  testsupport::TempDir dir;
  // No X server, no Wayland compositor: SDL would fall back to windows that nobody sees.
  AppProcess app(dir.path(), {"--size", "800x600"}, {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"});
  // Must hold before wait_exit: with pid_ at -1, waitpid would wait for any child instead of this
  // app.
  ASSERT_TRUE(app.started());
  const int status = app.wait_exit();
  // Read after the exit, when the app can add nothing more to the file.
  const std::string errors = app.errors();
  // WEXITSTATUS means something only after a normal exit, so a death by signal fails here too.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << errors;
  // The suggested command must repeat the options the app was given, here --size 800x600.
  EXPECT_NE(errors.find("xvfb-run -a " TOLVEK_APP_PATH " --size 800x600\n"), std::string::npos) << errors;
  EXPECT_NE(errors.find(TOLVEK_APP_PATH " --headless --automation\n"), std::string::npos) << errors;
}

}  // namespace
}  // namespace platform
