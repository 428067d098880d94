/*
 * Sends the hub's form requests to a local HTTP server and checks the exact bytes sent, which
 * callback hears the reply, and what the loading and message windows do meanwhile. The fixture
 * points the hub at the server and loads it; a test then builds a form with frm_act, passes it to
 * send, which covers the screen with a loading window, or to send_hide, which does not, and steps
 * the app until a callback has run. Other tests cover cancelling, overlapping requests, console
 * output, delayed functions and the online state.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/net/http_client.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/test_http_server.h"

namespace tolvek {
namespace {

using testsupport::Reply;

struct ChannelFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  testsupport::TestHttpServer server;
  std::vector<std::string> done, failed;

  // Host, port and platform are set before Load_Tolvek, and a test that changes the host loads the
  // hub again. The action path needs no reload: tests change it between requests.
  ChannelFixture() {
    hub.host_app = Host::Localhost;
    hub.localhost_port = server.port();
    hub.path_php_file_action = "action.php";
    hub.os_app = OS::Window;
    hub.store_public = Store::Microsoft_Store;
    app.platform.device.set_device_id("device-42");
    app.platform.device.set_system_language("Vietnamese");
    hub.Load_Tolvek();
  }
  TextCallback on_done() { return [this](const std::string& t) { done.push_back(t); }; }
  TextCallback on_fail() { return [this](const std::string& t) { failed.push_back(t); }; }
  // Returns as soon as either list has an entry, so a test that sends twice must clear the lists
  // in between or wait on the one it expects; otherwise the second wait ends at once on the old
  // entry.
  bool settle() {
    return app.step_until([&] { return !done.empty() || !failed.empty(); });
  }
};

TEST_F(ChannelFixture, CommonFieldsGoFirstInOrderAndByteExact) {
  server.reply("/action.php", {.body = "{}"});
  platform::PostForm form = hub.frm_act("login");
  form.add_field("username", "an & bo");
  hub.send_hide(form, on_done(), on_fail());
  ASSERT_TRUE(settle());
  ASSERT_EQ(server.request_count(), 1u);
  const auto req = server.requests()[0];
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.content_type, "application/x-www-form-urlencoded");
  // Fields added by the test follow the common ones. In the value "an & bo" the spaces become %20,
  // not +, and the ampersand becomes %26, so it cannot split the field.
  EXPECT_EQ(req.body,
            "function=login&lang=en&lang_name=English&lang_sys=Vietnamese&id_device=device-42&os=window"
            "&store=microsoft_store&username=an%20%26%20bo");
}

TEST_F(ChannelFixture, StoredLanguageIsSent) {
  app.platform.prefs.set_string("lang", "vi");
  app.platform.prefs.set_string("lang_name", "Tiếng Việt");
  platform::PostForm form = hub.frm_act("x");
  // Index 0 is the function name, so the language and its display name sit at 1 and 2. They are
  // read when the form is built, after the preferences changed.
  EXPECT_EQ(form.fields()[1].value, "vi");
  EXPECT_EQ(form.fields()[2].value, "Tiếng Việt");
}

TEST_F(ChannelFixture, AddressIsTheHostPlusTheActionPath) {
  EXPECT_EQ(hub.get_url(), "http://127.0.0.1:" + std::to_string(server.port()) + "/action.php");
  hub.path_php_file_action = "";
  EXPECT_EQ(hub.get_url(), hub.get_url_host() + "/");
  hub.host_app = Host::Tolvekstore;
  hub.Load_Tolvek();
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(hub.get_url_host().rfind("https://", 0), 0u);
}

TEST_F(ChannelFixture, EmptyReplyReachesTheDoneCallback) {
  server.reply("/action.php", {.status = 200, .body = ""});
  hub.send(hub.frm_act("get_rate"), on_done(), on_fail());
  ASSERT_TRUE(settle());
  // One entry holding an empty text: the callback ran once. settle counts entries and not
  // characters, so it notices an empty reply too.
  EXPECT_EQ(done, std::vector<std::string>{""});
  EXPECT_TRUE(failed.empty());
  EXPECT_EQ(hub.window_count(), 0u);  // the loading window closed
}

TEST_F(ChannelFixture, ErrorStatusesReachOnlyTheFailureCallback) {
  for (int status : {404, 500}) {
    done.clear();
    failed.clear();
    server.reply("/action.php", {.status = status, .body = "secret page"});
    hub.send(hub.frm_act("x"), on_done(), on_fail());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(done.empty()) << status;
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find(std::to_string(status)), std::string::npos);
    // The failure text carries the status but not the server's body, which must not leak into what
    // the caller may show.
    EXPECT_EQ(failed[0].find("secret page"), std::string::npos);
    failed.clear();
    hub.send_hide(hub.frm_act("x"), on_done(), on_fail());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(failed.size(), 1u);
  }
}

// A download of a feature's own, run on the hub while a loading window covers it; the window's
// cancel action is what stops it.
platform::FrameTask download_on_hub(platform::HttpClient* http, std::string url, std::vector<std::string>* heard) {
  // The coroutine has its own copy of the address, but http and heard are plain pointers and must
  // outlive the task. Stopping it during the wait means the line after co_await never runs.
  auto request = http->get(url);
  co_await request->wait();
  heard->push_back("download ended");
}

TEST_F(ChannelFixture, HoweverTheLoadingWindowClosesItsRequestsStopAndNoCallbackRuns) {
  struct Case {
    const char* how;
    std::function<void(Tolvek&, Tolvek_Window_Loading&)> close;
  };
  const Case cases[] = {
      {"back key", [](Tolvek& h, Tolvek_Window_Loading&) { h.act_Escape(); }},
      {"cancel button",
       [](Tolvek&, Tolvek_Window_Loading& l) { l.obj_btn_close_session->get_component<platform::Button>()->click(); }},
      {"hide_loading", [](Tolvek& h, Tolvek_Window_Loading&) { h.hide_loading(); }},
      {"the window's own close", [](Tolvek&, Tolvek_Window_Loading& l) { l.UI->close(); }},
      {"closing every window", [](Tolvek& h, Tolvek_Window_Loading&) { h.close_all_window(); }},
  };
  // Both replies are held for 300 ms, so each request is still open when its case closes the
  // window.
  server.reply("/action.php", {.body = "late", .delay_ms = 300});
  server.reply("/track.mp3", {.body = "late", .delay_ms = 300});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::vector<std::string> heard;
    const std::size_t requests_before = server.request_count();
    hub.send(
        hub.frm_act("x"), [&](const std::string&) { heard.push_back("done"); },
        [&](const std::string&) { heard.push_back("failed"); });
    Tolvek_Window_Loading* loading = hub.get_loading_cur();
    ASSERT_NE(loading, nullptr);
    const platform::TaskId download =
        hub.tasks().start(download_on_hub(&app.platform.http, server.url("/track.mp3"), &heard));
    loading->set_act_cancel_session([&] {
      heard.push_back("cancelled");
      hub.tasks().stop(download);
    });
    // Both the form request and the download must have reached the server before closing, or the
    // case would not show that open transfers are stopped.
    ASSERT_TRUE(app.step_until([&] { return server.request_count() == requests_before + 2; }));

    c.close(hub, *loading);
    // Checked with no step in between: closing has to drop the window and both transfers at once,
    // not on a later frame.
    EXPECT_EQ(hub.window_count(), 0u);
    EXPECT_EQ(app.platform.http.active_count(), 0u) << "a request went on after the window closed";
    app.step_until([] { return false; }, 30);
    // Exactly one entry is allowed: the cancel action ran once, and neither reply callback nor the
    // end of the download was heard in the extra steps.
    EXPECT_EQ(heard, std::vector<std::string>{"cancelled"});
    hub.stop_all_act();  // a download that went on must not outlive its case
  }
}

TEST_F(ChannelFixture, OverlappingCoveredRequestsKeepTheirOwnWindowsAndCallbacks) {
  server.reply("/slow.php", {.body = "slow", .delay_ms = 400});
  server.reply("/action.php", {.body = "fast"});
  hub.path_php_file_action = "slow.php";
  std::string first, second;
  hub.send(hub.frm_act("a"), [&](const std::string& t) { first = t; }, nullptr);
  // The first request keeps the address it was sent with, so changing the path now affects only
  // the second. The slow reply takes 400 ms, which lets the fast one finish while both windows are
  // up.
  hub.path_php_file_action = "action.php";
  hub.send(hub.frm_act("b"), [&](const std::string& t) { second = t; }, nullptr);
  EXPECT_EQ(hub.window_count(), 2u);
  ASSERT_TRUE(app.step_until([&] { return !second.empty(); }));
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(hub.window_count(), 1u);  // the slow request's window stays up
  ASSERT_TRUE(app.step_until([&] { return !first.empty(); }));
  EXPECT_EQ(first, "slow");
  EXPECT_EQ(hub.window_count(), 0u);
}

TEST_F(ChannelFixture, DevelopModeWritesDebugLinesAndShowsTheErrorMessage) {
  hub.model_app = ModelApp::Develope;
  server.reply("/action.php", {.body = "{\"password\":\"tmp123\"}"});
  hub.send(hub.frm_act("get_password"), on_done(), on_fail());
  ASSERT_TRUE(settle());
  const auto& lines = app.platform.device.console_lines();
  EXPECT_EQ(lines[0], "Send Post:get_password");
  // The password is masked in the console line alone; the check below shows that the callback
  // still receives the real text.
  EXPECT_EQ(lines.back(), "Server response:{\"password\":\"***\"}");
  EXPECT_EQ(done, std::vector<std::string>{"{\"password\":\"tmp123\"}"});  // the caller gets it whole

  server.reply("/action.php", {.status = 500});
  hub.send(hub.frm_act("x"), on_done(), on_fail());
  // Waits on failed directly, because done still holds the first reply and settle would return
  // straight away.
  ASSERT_TRUE(app.step_until([&] { return !failed.empty(); }));
  // The loading window has closed by now, so the one window left is the error message.
  ASSERT_EQ(hub.window_count(), 1u);
  auto* msg = hub.window_at(0)->get_component<Tolvek_Window_Msg>();
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->msg_title->text, "Error");
  EXPECT_EQ(msg->msg_txt->text, failed[0]);
  EXPECT_EQ(msg->icon_msg_img->picture, hs.icon_error);
}

TEST_F(ChannelFixture, PublishModeIsSilent) {
  server.reply("/action.php", {.status = 500});
  hub.send(hub.frm_act("x"), on_done(), on_fail());
  ASSERT_TRUE(settle());
  EXPECT_TRUE(app.platform.device.console_lines().empty());
  EXPECT_EQ(hub.window_count(), 0u);
}

TEST_F(ChannelFixture, NonTextRepliesReachCallbacksAsTheyAre) {
  // The length is given explicitly: two bytes, a space, "not", a space, "json", a space and one
  // last byte make 13. The first and last bytes are not valid UTF-8, so any conversion on the way
  // would alter the text.
  const std::string bytes("\xff\xfe not json \xc3", 13);
  server.reply("/action.php", {.body = bytes});
  hub.send_hide(hub.frm_act("x"), on_done(), on_fail());
  ASSERT_TRUE(settle());
  EXPECT_EQ(done, std::vector<std::string>{bytes});
}

TEST_F(ChannelFixture, DelayFunctionWaitsInGameTime) {
  hub.model_app = ModelApp::Develope;
  int ran = 0;
  hub.delay_function(0.3f, [&] { ++ran; });
  EXPECT_EQ(app.platform.device.console_lines().back(), "Delay function 0.3s");
  // 0.25 s is short of the 0.3 s delay, and the next 0.1 s brings the total to 0.35 s, just past
  // it.
  app.driver.run_for(0.25);
  EXPECT_EQ(ran, 0);
  app.driver.run_for(0.1);
  EXPECT_EQ(ran, 1);
}

TEST_F(ChannelFixture, StopAllActStopsHubTasksButNotCoveredRequests) {
  server.reply("/action.php", {.body = "ok", .delay_ms = 100});
  int timer_ran = 0;
  hub.delay_function(0.05f, [&] { ++timer_ran; });
  hub.send_hide(hub.frm_act("hidden"), on_done(), on_fail());
  std::string covered;
  hub.send(hub.frm_act("covered"), [&](const std::string& t) { covered = t; }, nullptr);
  hub.stop_all_act();
  // The covered request must survive the stop. Its 100 ms reply and the further 0.2 s leave ample
  // time for the 0.05 s timer or the hidden request to show up if either had kept running.
  ASSERT_TRUE(app.step_until([&] { return !covered.empty(); }));
  app.driver.run_for(0.2);
  EXPECT_EQ(covered, "ok");
  EXPECT_EQ(timer_ran, 0);
  EXPECT_TRUE(done.empty());
}

TEST_F(ChannelFixture, OnlineUntilATestSaysOtherwise) {
  EXPECT_TRUE(hub.is_online());
  app.platform.device.set_reachability(platform::NetworkReachability::NotReachable);
  // Losing the network does not change is_online by itself; the answer flips once is_offline has
  // been asked, so the order of these three checks matters.
  EXPECT_TRUE(hub.is_online());
  EXPECT_TRUE(hub.is_offline());
  EXPECT_FALSE(hub.is_online());
}

}  // namespace
}  // namespace tolvek
