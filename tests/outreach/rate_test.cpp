// The rating window of the authored scene against the real development server's ratings.
#include <gtest/gtest.h>

#include <httplib.h>

#include "framework/hub/tolvek.h"
#include "framework/hub/window_msg.h"
#include "framework/outreach/window_rate.h"
#include "framework/user/tolvek_user.h"
#include "framework/user/window_user_login.h"
#include "platform/net/post_form.h"
#include "tests/outreach/outreach_scene.h"

namespace tolvek {
namespace {

constexpr const char* kPassword = "Zq7-unusual-pass";

struct RateScene : OutreachScene {
  void SetUp() override { start(); }
  // Registers the account straight over HTTP, because the login window needs a user the server
  // knows, then logs in through the window as a player does. It ends with every window closed so
  // that a later top() is not answered by leftovers.
  void log_in() {
    platform::PostForm form;
    form.add_field("function", "register");
    form.add_field("user_name", "rater");
    form.add_field("password", kPassword);
    const platform::EncodedForm body = platform::encode_form(form);
    httplib::Client client("127.0.0.1", server->port());
    // This holds as soon as any response arrives, whatever its status. A refused registration
    // shows up further down, when the stored login data is still empty.
    ASSERT_TRUE(client.Post("/tolvek/action", body.body, body.content_type));
    hub->user->show_window_login(nullptr);
    auto* login = top<Tolvek_Window_User_Login>();
    ASSERT_NE(login, nullptr);
    login->inp_login_username->set_text("rater");
    login->inp_login_password->set_text(kPassword);
    login->btn_user_login();
    settle();
    ASSERT_FALSE(hub->user->s_data_user_login.empty());
    hub->close_all_window();
  }
  Tolvek_Window_Rate* open() {
    hub->show_rate();
    return top<Tolvek_Window_Rate>();
  }
  // Gives one flag per star in the window's order. A star counts as lit when its colour is
  // anything but opaque white, so the test does not depend on the exact highlight colour.
  std::vector<bool> lit(const Tolvek_Window_Rate& w) const {
    std::vector<bool> out;
    for (const auto& star : w.img_star_feedback) out.push_back(!(star->color == platform::RgbaF{1, 1, 1, 1}));
    return out;
  }
};

TEST(RateStore, AddressOfEachStore) {
  Tolvek hub;
  hub.app_package_id = "tolvek.colouring";
  hub.WindowUWP_ProductId = "9NBLGGH";
  hub.link_share_app = "https://tolvek.example/apps/colouring";
  // One hub serves all cases, with only type_rate changing. Each address is built from a different
  // field or prefix, so a mixed-up case cannot pass by accident.
  const std::pair<TypeRate, const char*> cases[] = {
      {TypeRate::Market_Android, "market://details?id=tolvek.colouring"},
      {TypeRate::Ms_Windows_Store, "ms-windows-store://review/?ProductId=9NBLGGH"},
      {TypeRate::Amazon_app_store, "amzn://apps/android?p=tolvek.colouring"},
      {TypeRate::Link_Share_TolvekApp, "https://tolvek.example/apps/colouring"}};
  for (const auto& [type, address] : cases) {
    hub.type_rate = type;
    EXPECT_EQ(rate_store_address(hub), address);
  }
}

TEST(RateStars, StarTextSelects) {
  // The text is a count from 1 and the result an index from 0. Fractions round down ("4.5" gives
  // 3), numbers above the range stop at the last star ("9" gives 4), and zero, negative or not
  // fully numeric text gives -1 for no star.
  const std::pair<const char*, int> cases[] = {{"4", 3}, {"1", 0}, {"4.5", 3}, {"9", 4}, {"0", -1},
                                               {"-2", -1}, {"abc", -1}, {"", -1}, {"3x", -1}, {"nan", -1}};
  for (const auto& [star, index] : cases) EXPECT_EQ(star_index_of(star, 5), index) << star;
}

TEST_F(RateScene, OpeningOpensTheStorePageAndLoggedOutShowsNoFeedback) {
  Tolvek_Window_Rate* window = open();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->object().active_self());
  ASSERT_EQ(app.platform.device.opened_urls().size(), 1u);
  EXPECT_EQ(app.platform.device.opened_urls()[0], hub->link_share_app);
  EXPECT_FALSE(window->button_rate_feeedback->active_self());
  // The handlers are called directly although the button is hidden. This proves that they refuse
  // by themselves and do not rely on the button being out of reach.
  window->btn_show_rate_feedback();
  window->btn_sel_rate(2);
  window->btn_submit_rate_feedback();
  // Settling first gives a request that was wrongly started time to reach the console, where
  // posts() counts it.
  settle();
  EXPECT_TRUE(posts("get_rate") == 0u);
  EXPECT_TRUE(posts("submit_rate") == 0u);
}

TEST_F(RateScene, WithoutAppIdNoFeedback) {
  log_in();
  // Cleared after the login, so the missing id is the only reason left for hiding the feedback.
  hub->Tolvekstore_AppId = "";
  Tolvek_Window_Rate* window = open();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->button_rate_feeedback->active_self());
  window->btn_show_rate_feedback();
  settle();
  EXPECT_TRUE(posts("get_rate") == 0u);
}

TEST_F(RateScene, SubmittedStarsAndReviewComeBackOnTheNextOpening) {
  log_in();
  Tolvek_Window_Rate* window = open();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->button_rate_feeedback->active_self());
  window->btn_show_rate_feedback();
  settle();
  // Blanks and no star: nothing is sent.
  window->inp_review_feedback->set_text("   ");
  window->btn_submit_rate_feedback();
  settle();
  EXPECT_TRUE(posts("submit_rate") == 0u);
  // Index 3 is the fourth star, which comes back from the server as "4" and lights the first four.
  window->btn_sel_rate(3);
  window->inp_review_feedback->set_text("Lovely pictures");
  window->btn_submit_rate_feedback();
  settle();
  ASSERT_EQ(posts("submit_rate"), 1u);
  EXPECT_NE(top<Tolvek_Window_Msg>(), nullptr);
  hub->close_all_window();

  window = open();
  ASSERT_NE(window, nullptr);
  // A new opening starts with no star lit. The saved rating appears only once the feedback part is
  // shown and its request has finished, so the stars checked below come from the server.
  EXPECT_EQ(lit(*window), (std::vector<bool>{false, false, false, false, false}));
  window->btn_show_rate_feedback();
  settle();
  EXPECT_EQ(window->inp_review_feedback->text(), "Lovely pictures");
  EXPECT_EQ(lit(*window), (std::vector<bool>{true, true, true, true, false}));  // "star" "4"
}

}  // namespace
}  // namespace tolvek
