// The share window of the authored scene against the real development server's share targets.
#include <gtest/gtest.h>

#include "framework/hub/pref_keys.h"
#include "framework/net/url_opener.h"
#include "framework/outreach/window_share.h"
#include "platform/net/post_form.h"
#include "platform/widgets/button.h"
#include "tests/outreach/outreach_scene.h"

namespace tolvek {
namespace {

// The seed's targets: six web share pages and e-mail.
constexpr std::size_t kSeedTargets = 7;

struct ShareScene : OutreachScene {
  // Takes the window before stepping, then lets the list request finish so that the rows are there
  // when the caller asks for them. Running out of steps is not reported here; the callers' row
  // counts catch it.
  Tolvek_Window_Share* open() {
    hub->show_share();
    Tolvek_Window_Share* window = top<Tolvek_Window_Share>();
    app.step_until([&] { return hub->tasks().running_count() == 0; }, 4000);
    return window;
  }
  std::vector<platform::UiObject*> targets(Tolvek_Window_Share& w) const { return w.area_all_item_share->children(); }
  platform::PrefStore& prefs() { return app.platform.prefs; }
};

TEST(ShareTemplate, EveryPlaceTakesTheLinkAsOneEncodedValue) {
  const struct Case {
    const char* url_template;
    const char* link;
    const char* address;
  } cases[] = {
      {"a{url}b{url}", "L", "aLbL"},
      {"{url}", "x{url}", "x%7Burl%7D"},  // the link is not filled in again
      {"none", "L", "none"},
      {"https://s.example/?u={url}&t=1", "https://a.example/?x=1&y=1 2#top",
       "https://s.example/?u=https%3A%2F%2Fa.example%2F%3Fx%3D1%26y%3D1%202%23top&t=1"},
      {"mailto:?body={url}", "Zo\u00eb+1", "mailto:?body=Zo%C3%AB%2B1"},
  };
  for (const Case& c : cases) EXPECT_EQ(fill_share_template(c.url_template, c.link), c.address) << c.link;
}

TEST_F(ShareScene, OneRequestPerRunAndTheEditedLinkIsShared) {
  start();
  Tolvek_Window_Share* first = open();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->inp_link_share->text(), hub->link_share_app);
  ASSERT_EQ(targets(*first).size(), kSeedTargets);
  EXPECT_EQ(prefs().get_int(pref_keys::share_length), int(kSeedTargets));
  EXPECT_EQ(posts("list_share"), 1u);
  first->inp_link_share->set_text("https://example.org/mine");
  targets(*first).back()->get_component<platform::Button>()->click();
  ASSERT_FALSE(app.platform.device.opened_urls().empty());
  EXPECT_EQ(app.platform.device.opened_urls().back(), "mailto:?subject=Tolvek&body=https%3A%2F%2Fexample.org%2Fmine");
  first->close();

  Tolvek_Window_Share* second = open();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(targets(*second).size(), kSeedTargets);
  EXPECT_EQ(posts("list_share"), 1u);
  targets(*second).front()->get_component<platform::Button>()->click();
  EXPECT_EQ(app.platform.device.opened_urls().back(),
            "https://www.facebook.com/sharer/sharer.php?u=" + platform::url_escape(hub->link_share_app));
}

TEST_F(ShareScene, AShorterListStoresItsNumberAndLeavesTheRest) {
  // Stores nine old targets, numbered 0 to 8, before the scene starts. The seven from the server
  // lower the stored length to 7, so entry 8 keeps "old" but no longer gets a row.
  prefs().set_int(pref_keys::share_length, 9);
  for (int i = 0; i < 9; ++i) prefs().set_string(std::string(pref_keys::share_url_prefix) + std::to_string(i), "old");
  start();
  Tolvek_Window_Share* window = open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(targets(*window).size(), kSeedTargets);
  EXPECT_EQ(prefs().get_int(pref_keys::share_length), int(kSeedTargets));
  EXPECT_EQ(prefs().get_string(std::string(pref_keys::share_url_prefix) + "8"), "old");
}

TEST_F(ShareScene, OfflineTheStoredTargetsAppear) {
  prefs().set_int(pref_keys::share_length, 2);
  prefs().set_string(std::string(pref_keys::share_url_prefix) + "0", "https://share.example/?u={url}");
  prefs().set_string(std::string(pref_keys::share_url_prefix) + "1", "file:///etc/passwd?{url}");
  start_offline();
  Tolvek_Window_Share* window = open();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(targets(*window).size(), 2u);
  EXPECT_FALSE(hub->get_status_cache_app_share());
  targets(*window)[1]->get_component<platform::Button>()->click();
  EXPECT_TRUE(app.platform.device.opened_urls().empty());  // not a scheme a player expects
  targets(*window)[0]->get_component<platform::Button>()->click();
  ASSERT_EQ(app.platform.device.opened_urls().size(), 1u);
  EXPECT_EQ(app.platform.device.opened_urls()[0], "https://share.example/?u=" + platform::url_escape(hub->link_share_app));
}

TEST(OpenableAddress, OnlyTheSchemesAPlayerExpects) {
  // Case in the scheme does not matter, but a web address needs its slashes and a line break
  // anywhere refuses the whole text. ms-windows-store is refused here although rate_store_address
  // can build such an address, so the two lists are not interchangeable.
  const std::pair<const char*, bool> cases[] = {
      {"https://a.example/x", true},  {"HTTP://a.example", true},       {"mailto:?body=x", true},
      {"market://details?id=a", true}, {"tel:+123", true},              {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},  {"ms-windows-store://x", false}, {"https:no-slashes", false},
      {"https://a.example/\nx", false}, {"", false}};
  for (const auto& [url, openable] : cases) EXPECT_EQ(is_openable_address(url), openable) << url;
}

}  // namespace
}  // namespace tolvek
