// The catalogue box of the authored scene against the real development server's app catalogue.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/box.h"
#include "framework/hub/pref_keys.h"
#include "framework/lang/tolvek_lang.h"
#include "framework/outreach/tolvek_list_app.h"
#include "framework/outreach/window_share.h"
#include "platform/widgets/button.h"
#include "tests/outreach/outreach_scene.h"
#include "tests/support/devserver_apps.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_http_server.h"

namespace tolvek {
namespace {

using testsupport::DevApp;

// The seed's catalogue as the game shows it: three games, the game itself left out, then three apps.
const std::vector<std::string> kSeedNames = {"Puzzle Harbour", "Star Hopper", "Sketch Notes", "Day Planner",
                                             "Word Cards"};

// Tests call start(), or start_offline(), and then open(), which has the catalogue requested.
// Entries written with set_apps() must therefore be in the database before open(), though they may
// go in before or after start(). The checks read the built rows, the addresses handed to the
// device and the stored prefs, so both the shown and the kept list are covered.
struct CatalogueScene : OutreachScene {
  // The cast is dereferenced unchecked, so this needs a started hub whose list app is a
  // Tolvek_list_app.
  Tolvek_list_app& catalogue() { return *dynamic_cast<Tolvek_list_app*>(hub->get_list_app()); }
  // Settles before it looks, as the rows come from a server reply. Tests compare the result with
  // null before they use it, since the window on top need not be a box.
  Tolvek_Box* open() {
    hub->show_list_tolvek_app();
    settle();
    return top<Tolvek_Box>();
  }
  // Writes straight into the server's database file. The ASSERT inside ends only this helper: on
  // failure the test is marked failed but its remaining lines still run.
  void set_apps(const std::vector<DevApp>& apps) {
    ASSERT_TRUE(testsupport::set_devserver_apps(server_dir.path() / "server" / "devserver.sqlite", apps));
  }
  // Keeps the children's order and skips any child that is not an app row. The pointers belong to
  // the box, so they must not be used once it is closed.
  static std::vector<Tolvek_item_app*> rows(const Tolvek_Box& box) {
    std::vector<Tolvek_item_app*> out;
    for (platform::UiObject* child : box.area_all_item->children())
      if (auto* row = child->get_component<Tolvek_item_app>()) out.push_back(row);
    return out;
  }
  // Reads the labels on screen, not the server's reply, so a row that was made but never filled in
  // shows up as a wrong name.
  static std::vector<std::string> names(const Tolvek_Box& box) {
    std::vector<std::string> out;
    for (Tolvek_item_app* row : rows(box)) out.push_back(row->txt_name->text);
    return out;
  }
  // Clicks the component itself, without a pointer position, so layout and overlap play no part.
  // The object must carry a Button.
  static void press(platform::UiObject& obj) { obj.get_component<platform::Button>()->click(); }
  const std::vector<std::string>& opened() const { return app.platform.device.opened_urls(); }
  platform::PrefStore& prefs() { return app.platform.prefs; }
};

// Returns every value sent under the name, in form order. An absent field gives an empty vector,
// while a field sent with an empty value gives one empty string, so the two can be told apart; a
// field sent twice would show up as two values.
std::vector<std::string> fields_named(const platform::PostForm& form, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& field : form.fields())
    if (field.name == name) out.push_back(field.value);
  return out;
}

// Covers one complete opening: the header, the rows, the stored copy that later serves without a
// server, and the request count.
TEST_F(CatalogueScene, OpensWithTheFullListAndStoresIt) {
  start();
  Tolvek_Box* box = open();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->txt_title->text, prefs().get_string("list_app_tolvek", "Our other apps"));
  EXPECT_EQ(box->img_icon->picture, hub->icon_tolvek);
  EXPECT_EQ(box->area_btn_header->children().size(), 3u);
  EXPECT_EQ(names(*box), kSeedNames);
  EXPECT_EQ(prefs().get_int(pref_keys::app_list_length), 5);
  // Stored entries are numbered from 0, so with a length of 5 the last name has the suffix 4.
  EXPECT_EQ(prefs().get_string(std::string(pref_keys::app_name_prefix) + "4"), "Word Cards");
  EXPECT_FALSE(prefs().get_string(std::string(pref_keys::app_icon_prefix) + "0").empty());
  EXPECT_NE(rows(*box)[0]->img_icon->picture, nullptr);
  EXPECT_TRUE(catalogue().is_ready_cache_app_other);
  box->close();
  settle();
  ASSERT_NE(open(), nullptr);  // every opening asks again
  // One post for each of the two openings: having a stored list does not spare the request.
  EXPECT_EQ(posts("list_app_tolvek"), 2u);
}

TEST_F(CatalogueScene, CategoryButtonsSendTheirTypeAndShowWhatTheServerReturns) {
  start();
  Tolvek_list_app& list = catalogue();
  // The full list is asked for by leaving the type field out, not by sending it empty.
  EXPECT_TRUE(fields_named(list.frm_list_app_tolvek_by_category(""), "type").empty());
  EXPECT_EQ(fields_named(list.frm_list_app_tolvek_by_category("mobile_game"), "type"),
            std::vector<std::string>{"mobile_game"});
  Tolvek_Box* box = open();
  ASSERT_NE(box, nullptr);
  const platform::RgbaF highlight = platform::to_rgbaf(hub->color_highlight);
  const platform::RgbaF black{0, 0, 0, 1};
  struct Case {
    Tolvek_Box_Btn_Item* button;
    std::vector<std::string> shown;
  };
  // The order matters. The box opens with all five names, so pressing games (2 names), then apps
  // (3), then all (5) changes the list each time, and a button that did nothing would fail its
  // case. The buttons are read after open() and the raw pointers are kept over all presses, so the
  // header must not be rebuilt when a category is chosen.
  const Case cases[] = {
      {list.btn_header_game.get(), {kSeedNames.begin(), kSeedNames.begin() + 2}},
      {list.btn_header_app.get(), {kSeedNames.begin() + 2, kSeedNames.end()}},
      {list.btn_header_all.get(), kSeedNames},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.button, nullptr);
    press(c.button->object());
    settle();
    EXPECT_EQ(names(*box), c.shown);
    // The pressed button alone has the highlight colour; the one pressed before must have gone
    // back to black.
    for (Tolvek_Box_Btn_Item* b : {list.btn_header_all.get(), list.btn_header_app.get(), list.btn_header_game.get()})
      EXPECT_EQ(b->icon->color, b == c.button ? highlight : black);
  }
  // A category is shown, not stored: the stored list stays the full one.
  press(list.btn_header_game->object());
  settle();
  EXPECT_EQ(prefs().get_int(pref_keys::app_list_length), 5);
}

// An entry has two addresses: pressing the row opens the store address, while the link button
// opens the app's page and the share button passes that same page to the share window.
TEST_F(CatalogueScene, ARowOpensItsAddressAndItsButtonsOpenOrShareItsPage) {
  start();
  Tolvek_Box* box = open();
  ASSERT_NE(box, nullptr);
  // Index 1 is Star Hopper. at() throws if the list is too short, which fails the test instead of
  // reading past the end.
  Tolvek_item_app* row = rows(*box).at(1);
  press(row->object());
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], "https://store.tolvek.example/apps/star-hopper");
  press(*row->btn_link);
  ASSERT_EQ(opened().size(), 2u);
  EXPECT_EQ(opened()[1], "https://tolvek.example/apps/star-hopper");
  press(*row->btn_share);
  Tolvek_Window_Share* share = top<Tolvek_Window_Share>();
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->inp_link_share->text(), "https://tolvek.example/apps/star-hopper");
  EXPECT_EQ(share->txt_share_tip->text,
            "Choose where to share this app with your friends");
}

// Each entry carries two addresses, the row's and the link button's, and both go through the same
// check. The first two entries use schemes that must be refused, the third uses mailto and market,
// which must pass.
TEST_F(CatalogueScene, OnlyAddressesAPlayerExpectsOpen) {
  set_apps({{"Script", "mobile_game", "javascript:alert(1)", "javascript:alert(2)"},
            {"File", "mobile_game", "file:///etc/passwd", "file:///etc/shadow"},
            {"Mail", "mobile_application", "mailto:dev@tolvek.example", "market://details?id=app"}});
  start();
  Tolvek_Box* box = open();
  ASSERT_NE(box, nullptr);
  const auto all = rows(*box);
  ASSERT_EQ(all.size(), 3u);
  // In place before the presses, whose messages are looked up below.
  testsupport::LogCapture log;
  for (Tolvek_item_app* row : {all[0], all[1]}) {
    press(row->object());
    press(*row->btn_link);
  }
  EXPECT_TRUE(opened().empty());
  // One message is checked for a row's address and one for a link button's page, so both ways of
  // opening are seen to report the refusal.
  EXPECT_TRUE(log.has("Not opening \"javascript:alert(1)\""));
  EXPECT_TRUE(log.has("Not opening \"file:///etc/shadow\""));
  press(all[2]->object());
  press(*all[2]->btn_link);
  EXPECT_EQ(opened(), (std::vector<std::string>{"mailto:dev@tolvek.example", "market://details?id=app"}));
}

// The app's own entry is left out wherever the list shows: the box, each category and the exit
// prompt, and the stored list; another app's entry and one without an id stay.
TEST_F(CatalogueScene, TheAppIsNotAmongTheDevelopersOtherApps) {
  start();
  // With an empty id the comparison below would mean nothing, as the entry without an id would
  // look like the app itself.
  ASSERT_FALSE(hub->Tolvekstore_AppId.empty());
  // Written after start() because the app's own id is read from the hub, yet before open(), which
  // fetches the list. The last field is the id; the third entry leaves it out.
  set_apps({{"Itself", "mobile_game", "https://store.example/self", "", "icons/app_colouring.png", hub->Tolvekstore_AppId},
            {"Another", "mobile_game", "https://store.example/other", "", "icons/app_colouring.png", "other.app"},
            {"No id", "mobile_application", "https://store.example/no-id"}});
  Tolvek_Box* box = open();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(names(*box), (std::vector<std::string>{"Another", "No id"}));
  // Three entries less the app's own. The stored count must match what is shown, because the list
  // is read back by index.
  EXPECT_EQ(prefs().get_int(pref_keys::app_list_length), 2);
  press(catalogue().btn_header_game->object());
  settle();
  EXPECT_EQ(names(*box), std::vector<std::string>{"Another"});
  box->close();
  settle();
  // The exit prompt builds its own rows, so leaving the entry out of the box alone would not be
  // enough.
  hub->get_list_app()->show_list_app_where_exit();
  settle();
  Tolvek_Window_Exit* prompt = catalogue().window_exit.get();
  ASSERT_NE(prompt, nullptr);
  std::vector<std::string> links;
  for (platform::UiObject* child : prompt->area_list_app->children())
    if (auto* row = child->get_component<Tolvek_item_app>()) links.push_back(row->link);
  EXPECT_EQ(links, (std::vector<std::string>{"https://store.example/other", "https://store.example/no-id"}));
}

// An entry without an address is dropped, even if it has a page to link to; an entry whose icon is
// absent or cannot be loaded keeps its row and only lacks the picture.
TEST_F(CatalogueScene, EntriesWithoutAddressOrUsableIconAreHandled) {
  set_apps({{"No address", "mobile_game", "", "https://tolvek.example/apps/x"},
            {"No icon", "mobile_game", "https://store.example/a", "", ""},
            {"Missing icon", "mobile_game", "https://store.example/b", "", "icons/does_not_exist.png"},
            {"Icon not an image", "mobile_game", "https://store.example/c", "", "music/morning_garden.mp3"}});
  const std::string kept_icon = "iVBORw0KGgo=";  // what an earlier run stored for index 2
  // Index 2 counts the kept entries: with "No address" dropped, "No icon" is 0, "Missing icon" is
  // 1 and "Icon not an image" is 2.
  prefs().set_string(std::string(pref_keys::app_icon_prefix) + "2", kept_icon);
  start();
  Tolvek_Box* box = open();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(names(*box), (std::vector<std::string>{"No icon", "Missing icon", "Icon not an image"}));
  // This includes the row at index 2, although an icon is stored for it.
  for (Tolvek_item_app* row : rows(*box)) EXPECT_EQ(row->img_icon->picture, nullptr);
  EXPECT_EQ(prefs().get_int(pref_keys::app_list_length), 3);
  // The first stored address is that of the second entry sent, so dropped entries leave no gap in
  // the numbering.
  EXPECT_EQ(prefs().get_string(std::string(pref_keys::app_url_prefix) + "0"), "https://store.example/a");
  // An icon that fails to load does not overwrite the one stored earlier.
  EXPECT_EQ(prefs().get_string(std::string(pref_keys::app_icon_prefix) + "2"), kept_icon);
  const auto& log = hub->get_list_log();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return l.find("morning_garden.mp3 did not load: not a PNG or JPEG image") != std::string::npos;
  }));
}

// A server whose reply is not a list: the box keeps its category buttons, shows no row and the
// stored list stays as it was.
TEST_F(CatalogueScene, AReplyThatIsNoListLeavesTheBoxEmpty) {
  testsupport::TestHttpServer other;
  other.set_default_reply({.body = R"({"name":"not a list"})", .content_type = "application/json"});
  // A length of 2 that the reply cannot account for, so that any write to the stored list would
  // show.
  prefs().set_int(pref_keys::app_list_length, 2);
  start(other.port());
  Tolvek_Box* box = open();
  ASSERT_NE(box, nullptr);
  // The buttons are there because the server did answer; when the opening request itself fails,
  // the box has none.
  EXPECT_EQ(box->area_btn_header->children().size(), 3u);
  EXPECT_TRUE(rows(*box).empty());
  EXPECT_EQ(prefs().get_int(pref_keys::app_list_length), 2);
  EXPECT_FALSE(catalogue().is_ready_cache_app_other);
}

// The cap holds for the rows and for the stored list alike, so neither grows with the server's
// catalogue.
TEST_F(CatalogueScene, TenThousandAppsLeaveTheBoxBounded) {
  set_apps(testsupport::numbered_apps(10000));
  start();
  Tolvek_Box* box = open();
  ASSERT_NE(box, nullptr);
  const std::size_t cap = catalogue().max_apps;
  const auto shown = rows(*box);
  ASSERT_EQ(shown.size(), cap);
  // The names count from 0, so the row at the cap's edge is numbered one below it. This also shows
  // that the first entries are the ones kept.
  EXPECT_EQ(shown.back()->txt_name->text, "App " + std::to_string(cap - 1));
  EXPECT_EQ(prefs().get_int(pref_keys::app_list_length), std::int64_t(cap));
  // Indices 0 to cap - 1 are stored; an address at index cap would mean that storing ran past the
  // limit.
  EXPECT_FALSE(prefs().has_key(std::string(pref_keys::app_url_prefix) + std::to_string(cap)));
  // Scrolling moves the rows that are there; none is made again.
  box->UI->scrollRect->set_vertical_normalized_position(0);
  app.driver.step();
  // Compares the row pointers, not their texts, so rows rebuilt with the same content would fail.
  EXPECT_EQ(rows(*box), shown);
}

TEST_F(CatalogueScene, WithTheServerGoneTheStoredListShows) {
  start();
  Tolvek_Box* box = open();
  ASSERT_NE(box, nullptr);
  const auto stored_icon = prefs().get_string(std::string(pref_keys::app_icon_prefix) + "2");
  // Makes sure that an icon was stored, or the picture check after the second opening would rest
  // on nothing.
  ASSERT_FALSE(stored_icon.empty());
  // Stopped only after the first opening has stored the list, which is what the rest of the test
  // lives on.
  server.reset();

  // A category request fails: the stored list, under the category buttons.
  press(catalogue().btn_header_game->object());
  settle();
  // All five names, not the two games: the fallback shows the stored list whole, without filtering
  // it by the pressed category.
  EXPECT_EQ(names(*box), kSeedNames);
  EXPECT_EQ(box->area_btn_header->children().size(), 3u);
  box->close();
  settle();

  // Opening fails: a box without category buttons, the stored names and icons.
  box = open();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->area_btn_header->children().empty());
  EXPECT_EQ(names(*box), kSeedNames);
  EXPECT_NE(rows(*box)[2]->img_icon->picture, nullptr);
  press(rows(*box)[0]->object());
  ASSERT_EQ(opened().size(), 1u);
  // The address comes from the stored list as well, so a row still opens with the server gone.
  EXPECT_EQ(opened()[0], "https://store.tolvek.example/apps/puzzle-harbour");
}

TEST_F(CatalogueScene, OfflineWithNothingStoredTheBoxIsEmpty) {
  start_offline();
  Tolvek_Box* box = open();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->area_btn_header->children().empty());
  EXPECT_TRUE(rows(*box).empty());
  // Only a list that was really received sets the flag; an empty box does not count as one.
  EXPECT_FALSE(catalogue().is_ready_cache_app_other);
}

// With a gamepad the focus goes to the first app row of the box, after its category buttons; each
// row is followed by its own buttons, and the close button is the last element. In the exit prompt
// it starts on the prompt's own buttons.
TEST_F(CatalogueScene, TheFilledListsTakeTheConsoleFocus) {
  start();
  hub->type_control = TypeControl::GamePad;
  Tolvek_game& game = *hub->game;
  Tolvek_Box* box = open();
  ASSERT_NE(box, nullptr);
  // A reference, so the checks after the exit prompt opens read the list as it is then.
  const auto& focus = game.list_obj_gamapad_console;
  const auto shown = rows(*box);
  // Three category buttons, then three elements for each row (the row, its link button, its share
  // button), then the close button: 3 + 3 * 5 + 1 = 19 with the seed's five apps.
  ASSERT_EQ(focus.size(), 3 + 3 * shown.size() + 1);
  EXPECT_EQ(focus[0].get(), &catalogue().btn_header_all->object());
  EXPECT_EQ(focus[3].get(), &shown[0]->object());
  EXPECT_EQ(focus[4].get(), shown[0]->btn_link.get());
  EXPECT_EQ(focus[5].get(), shown[0]->btn_share.get());
  EXPECT_EQ(focus[6].get(), &shown[1]->object());
  EXPECT_EQ(focus.back().get(), &box->btn_close->object());
  // Indices 0 to 2 are the category buttons, so 3 is the first row, and Enter below opens that
  // row's address.
  EXPECT_EQ(game.index_gampad_item, 3);
  EXPECT_EQ(game.scrollRect_gamepad_console.get(), box->UI->scrollRect.get());
  game.gamepad_keydown_enter_console();
  app.driver.run_for(0.5);
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], "https://store.tolvek.example/apps/puzzle-harbour");
  box->close();
  settle();

  catalogue().show_list_app_where_exit();
  settle();
  auto* prompt = top<Tolvek_Window_Exit>();
  ASSERT_NE(prompt, nullptr);
  // The prompt's two own buttons come first, then one element per app, 2 + 5 = 7: the rows' link
  // and share buttons are not in the focus here.
  ASSERT_EQ(focus.size(), 2 + kSeedNames.size());
  EXPECT_EQ(focus[0].get(), prompt->UI->obj_gamepad[0].get());
  EXPECT_EQ(focus[2].get(), prompt->area_list_app->children()[0]);
  EXPECT_EQ(game.index_gampad_item, 0);
}

// A language applied while the windows are open: the share tip and the exit question follow.
TEST_F(CatalogueScene, TheShareTipAndTheExitQuestionFollowALanguageChange) {
  start();
  hub->show_share();
  auto* share = top<Tolvek_Window_Share>();
  ASSERT_NE(share, nullptr);
  // Copied as a string, because the label's text is replaced in place when the language changes.
  const std::string english_tip = share->txt_share_tip->text;
  catalogue().show_list_app_where_exit();
  auto* prompt = top<Tolvek_Window_Exit>();
  ASSERT_NE(prompt, nullptr);
  const std::string english_question = prompt->txt_exit_msg->text;
  settle();
  dynamic_cast<Tolvek_lang*>(hub->lang.get())->dowwnload_lang_by_key("fr");
  settle();
  // Shows that the French texts have arrived; without it, the comparisons below could fail for
  // want of a download.
  ASSERT_EQ(prefs().get_string("share_tip"),
            "Choisissez où partager cette application avec vos amis");
  EXPECT_EQ(share->txt_share_tip->text, prefs().get_string("share_tip"));
  // Comparing with the stored text alone would also pass if neither had changed, hence the check
  // against the English one.
  EXPECT_NE(share->txt_share_tip->text, english_tip);
  EXPECT_EQ(prompt->txt_exit_msg->text, prefs().get_string("exit_msg"));
  EXPECT_NE(prompt->txt_exit_msg->text, english_question);
}

}  // namespace
}  // namespace tolvek
