// Login and the stored user, in the authored scene against the real development server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/hub/pref_keys.h"
#include "devserver/db.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/tolvek_lang.h"
#include "framework/user/window_lost_password.h"
#include "framework/user/window_user_login.h"
#include "platform/store/credential_store.h"
#include "platform/store/pref_store.h"
#include "tests/framework/user/account_fixture.h"
#include "tests/support/test_http_server.h"

namespace tolvek {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// Goes through the scene's own services, so the tests read and write the same preference store
// that the hub and the user object use. The reference is valid only as long as the scene.
platform::PrefStore& prefs(AccountScene& s) { return *s.app.scene.services().prefs; }

TEST_F(AccountScene, LoginStoresTheRecordWithoutItsPasswordAndTheNameAsTyped) {
  ASSERT_TRUE(server);
  // The third argument ticks "Remember me". The spaces around the name are there to tell the typed
  // name, which is stored, from the trimmed one, which is sent.
  log_in("  demo ", "demo1234", true);
  ASSERT_FALSE(user->get_id_user_login().empty()) << "the server trims too, so the login succeeds";
  EXPECT_EQ(prefs(*this).get_string(pref_keys::login_username), "  demo ");
  EXPECT_EQ(prefs(*this).get_string(pref_keys::id_user_login), user->get_id_user_login());
  // The record is searched as raw text, not parsed, so a password left at any depth or under
  // another key would be found too. The "list_info" check first shows that there is a real record
  // to search.
  const std::string stored = prefs(*this).get_string(pref_keys::data_user_login);
  EXPECT_THAT(stored, HasSubstr("\"list_info\""));
  EXPECT_THAT(stored, Not(HasSubstr("user_password")));
  EXPECT_THAT(stored, Not(HasSubstr("demo1234")));
  // With the box ticked the password is kept, but in the credential store under its own key, apart
  // from the preferences.
  EXPECT_EQ(app.scene.services().credentials->get_secret("password_user_login"), "demo1234");
  EXPECT_EQ(top<Tolvek_Window_User_Login>(), nullptr) << "the window closed";
  EXPECT_EQ(user->box_info_user->object().name(), "Window Account Information") << "no action: the profile view";

  // Next time the window shows the name as it was typed.
  user->box_info_user->close();
  // Logging out removes the record but must leave login_username alone, since the window opened
  // next fills its name field from it.
  user->delete_data_user_login();
  user->show_window_login(nullptr);
  EXPECT_EQ(top<Tolvek_Window_User_Login>()->inp_login_username->text(), "  demo ");
}

// Without a Secret Service the password would sit in a plain file: it is kept there only when
// the player ticks "Remember me", and otherwise lasts the session, which the next start ends.
TEST_F(AccountScene, ThePasswordOutlivesTheSessionOnlyWhenThePlayerAsks) {
  ASSERT_TRUE(server);
  const struct {
    bool remember;
    // What the credential store should hold after the login; nullopt means that there is no entry
    // at all, which is not the same as an empty password.
    std::optional<std::string> kept;
  } cases[] = {{false, std::nullopt}, {true, "demo1234"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remember ? "ticked" : "not ticked");
    // This first window is opened only to look at the untouched tick box and is closed again; the
    // login itself is done by log_in below.
    user->show_window_login(nullptr);
    auto* window = top<Tolvek_Window_User_Login>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->obj_remember && window->obj_remember->shown()) << "offered: the store is a plain file";
    EXPECT_EQ(window->txt_remember_place->text, user->plain_password_place());
    EXPECT_THAT(window->txt_remember_place->text, HasSubstr("credentials.json"));
    EXPECT_FALSE(window->img_remember_tick->active_self()) << "not ticked until the player ticks it";
    window->close();
    log_in("demo", "demo1234", c.remember);
    ASSERT_FALSE(user->get_id_user_login().empty());
    EXPECT_EQ(user->s_password_user_login, "demo1234") << "in memory for the session";
    EXPECT_EQ(app.scene.services().credentials->get_secret("password_user_login"), c.kept);
    user->box_info_user->close();

    // Loading the hub again must not empty the password in memory, even in the unticked case,
    // where no store could give it back.
    hub->Load_Tolvek();  // loaded again in the same session: still logged in
    EXPECT_EQ(user->s_password_user_login, "demo1234");
    // Both members are emptied by hand because load() would otherwise run with the values of this
    // session still in place. What they hold afterwards can only have come from the stores.
    user->s_id_user_login.clear();  // as a new process finds it: only what is on disk
    user->s_password_user_login.clear();
    user->load(*hub);
    EXPECT_EQ(user->get_id_user_login().empty(), !c.remember) << "a session-only login ends with it";
    // The member is a plain string, so a missing entry reads as "": the unticked case expects ""
    // and the ticked one "demo1234".
    EXPECT_EQ(user->s_password_user_login, c.kept.value_or(""));
    // Logs out so that the second case starts without the record and credential of the first.
    user->delete_data_user_login();
  }
}

TEST_F(AccountScene, TheNameIsSentTrimmedAndThePasswordAsTyped) {
  testsupport::TestHttpServer recorder;
  recorder.reply("/tolvek/action", {.body = R"({"error":"1","msg":"msg_login_failed","msg_en":"Wrong"})"});
  // The port has to change before the hub is loaded again, so that the start-up requests and the
  // login both go to the recorder. No development server is needed here, hence no check for one.
  hub->localhost_port = recorder.port();
  hub->Load_Tolvek();
  log_in(" \tdemo  ", " pass word ");
  // The hub's start-up asks for other things too (the house banner): only the login counts here.
  std::vector<std::string> logins;
  // The "&" after "login" ends the value, so a function whose name merely begins with "login" is
  // not counted.
  for (const auto& request : recorder.requests())
    if (request.body.find("function=login&") != std::string::npos) logins.push_back(request.body);
  ASSERT_EQ(logins.size(), 1u);
  // The name loses the spaces and the tab at both ends, while each of the password's three spaces
  // arrives as %20: " pass word " becomes "%20pass%20word%20".
  EXPECT_THAT(logins[0], HasSubstr("&login_username=demo&login_password=%20pass%20word%20"));
  auto* msg = top<Tolvek_Window_Msg>();
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->msg_txt->text, "Wrong") << "the server message: no pack holds its key";
  EXPECT_NE(top<Tolvek_Window_User_Login>(), nullptr) << "a refused login keeps the window";
  EXPECT_EQ(user->get_id_user_login(), "");
}

TEST_F(AccountScene, WithAStoredRecordTheUserButtonOpensTheProfileWithoutARequest) {
  ASSERT_TRUE(server);
  log_in("demo", "demo1234");
  user->box_info_user->close();
  // Counted after the login has finished, so any difference below comes from show_login() alone.
  const std::size_t sent = posted().size();
  hub->show_login();
  EXPECT_EQ(posted().size(), sent);
  ASSERT_TRUE(user->box_info_user);
  EXPECT_EQ(user->box_info_user->object().name(), "Window Account Information");
  EXPECT_EQ(top<Tolvek_Window_User_Login>(), nullptr);
}

TEST_F(AccountScene, ALoginWithAnActionRunsItInsteadOfTheProfileView) {
  ASSERT_TRUE(server);
  int ran = 0;
  // The action belongs to the window that show_login opens, so the fields of that very window are
  // filled in by hand instead of calling log_in.
  user->show_login([&] { ++ran; });
  auto* window = top<Tolvek_Window_User_Login>();
  ASSERT_NE(window, nullptr);
  window->inp_login_username->set_text("demo");
  window->inp_login_password->set_text("demo1234");
  window->btn_user_login();
  // The button only sends the request; the reply, and with it the action, arrives while the scene
  // settles.
  settle();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(user->box_info_user) << "no profile view";
}

TEST_F(AccountScene, AUserLanguageOtherThanTheStoredOneIsDownloaded) {
  ASSERT_TRUE(server);
  register_on_server("emile", "secret99", {{"lang", "fr"}});
  register_on_server("edith", "secret99");
  prefs(*this).set_string("lang", "en");
  log_in("edith", "secret99");  // English, as stored
  // This has to be checked before emile logs in, because posted() keeps the earlier requests and
  // would then contain the download. The name is matched exactly as it is sent, spelling included.
  EXPECT_THAT(posted(), Not(Contains("dowwnload_lang_by_key")));
  user->delete_data_user_login();
  log_in("emile", "secret99");
  EXPECT_THAT(posted(), Contains("dowwnload_lang_by_key"));
  EXPECT_EQ(prefs(*this).get_string("login"), "Se connecter") << "the French pack is applied";
  EXPECT_EQ(prefs(*this).get_string("lang"), "fr") << "and it is the current language";
  EXPECT_EQ(prefs(*this).get_string("lang_name"), "Français");
  // The hub holds the language object through a more general type, so the cast is needed to reach
  // its getters; it gives null if another kind of object is there.
  auto* lang = dynamic_cast<Tolvek_lang*>(hub->lang.get());
  ASSERT_NE(lang, nullptr);
  EXPECT_EQ(lang->get_key_lang(), "fr");
  EXPECT_EQ(lang->get_name_lang(), "Français");
}

TEST_F(AccountScene, WithoutTheServersPackTheStoredPackOfTheAccountsLanguageApplies) {
  ASSERT_TRUE(server);
  register_on_server("emile", "secret99", {{"lang", "fr"}});
  // The server no longer offers French; the device keeps the pack and the catalogue it had.
  auto db = devserver::Database::open((server_dir.path() / "server" / "devserver.sqlite").string());
  // If the database does not open, the connection stays null and the && below stops before a query
  // is built on it.
  auto connection = db ? db->lease() : nullptr;
  ASSERT_TRUE(connection && devserver::Query(*connection, "DELETE FROM languages WHERE key = 'fr'").run());
  prefs(*this).set_string("lang", "en");
  // The value of "lang_framework" is itself JSON text inside a JSON string, hence the escaped
  // quotes. Its "Connexion" differs from the "Se connecter" of the server's pack, so the text
  // found under "login" tells which of the two packs was applied.
  prefs(*this).set_string("lang_data_fr", R"({"key":"fr","lang_framework":"{\"login\":\"Connexion\"}","lang_app":""})");
  prefs(*this).set_string("data_list_lang_cache", R"([{"key":"en","name":"English"},{"key":"fr","name":"Français"}])");
  log_in("emile", "secret99");
  // The server is still asked first; the stored pack is used only after that request has brought
  // none.
  EXPECT_THAT(posted(), Contains("dowwnload_lang_by_key"));
  EXPECT_EQ(prefs(*this).get_string("login"), "Connexion");
  EXPECT_EQ(prefs(*this).get_string("lang"), "fr");
  EXPECT_EQ(prefs(*this).get_string("lang_name"), "Français") << "named as in the stored catalogue";
}

TEST_F(AccountScene, LogoutFallsBackToTheLoggedOutIconAndForgetsTheAvatar) {
  ASSERT_TRUE(server);
  log_in("demo", "demo1234", true);
  platform::ImageWidget& icon = *hub->img_btn_login;
  EXPECT_EQ(icon.picture, user->icon_user_login_true) << "no avatar on the account";
  // The account has no avatar, so a value is planted here; without it the check that logout
  // removes the key would pass with nothing to remove.
  prefs(*this).set_string(pref_keys::tolvek_user_avatar, "stale");
  user->box_info_user->close();
  user->act_btn_filed_info_user("logout");
  EXPECT_EQ(icon.picture, user->icon_user_login_false);
  EXPECT_EQ(icon.color, platform::to_rgbaf(hub->color_highlight));
  EXPECT_FALSE(prefs(*this).has_key(pref_keys::tolvek_user_avatar));
  EXPECT_FALSE(prefs(*this).has_key(pref_keys::data_user_login));
  EXPECT_EQ(app.scene.services().credentials->get_secret("password_user_login"), std::nullopt);
  EXPECT_NE(top<Tolvek_Window_User_Login>(), nullptr) << "the account opens again: the login window";
}

TEST_F(AccountScene, DeletingAllDataLogsOutAndClearsTheCredentialEntry) {
  ASSERT_TRUE(server);
  log_in("demo", "demo1234", true);
  user->box_info_user->close();
  hub->act_delete_all_data_yes();
  EXPECT_EQ(user->get_id_user_login(), "");
  // Checked before settle(): the entry has to be gone as soon as the data is deleted, not only
  // after the restart.
  EXPECT_EQ(app.scene.services().credentials->get_secret("password_user_login"), std::nullopt);
  settle();  // the restart
  EXPECT_EQ(user->s_password_user_login, "") << "read again at start: nothing";
}

TEST_F(AccountScene, GetDataUserLoginReadsOneProfileField) {
  ASSERT_TRUE(server);
  register_on_server("fiona", "secret99", {{"email", "fiona@example.org"}});
  EXPECT_EQ(user->get_data_user_login("email"), "") << "nobody logged in";
  log_in("fiona", "secret99");
  EXPECT_EQ(user->get_data_user_login("email"), "fiona@example.org");
  // An unknown field gives the same empty string as being logged out, so a caller cannot tell the
  // two apart by this result.
  EXPECT_EQ(user->get_data_user_login("no_such_field"), "");
}

TEST_F(AccountScene, RepliesThatAreNoUserRecordStoreNothing) {
  user->show_window_login(nullptr);
  auto* window = top<Tolvek_Window_User_Login>();
  // Replies are handed straight to the handler, so no server is involved. They are an array, text
  // that is no JSON, a JSON string, an empty object, and an object that reports success but has no
  // user_id.
  for (const char* reply : {"[1,2]", "not json", "\"text\"", "{}", R"({"error":"0","list_info":"x"})"}) {
    SCOPED_TRACE(reply);
    window->act_user_login(reply);
    EXPECT_EQ(user->s_data_user_login, "");
    EXPECT_FALSE(prefs(*this).has_key(pref_keys::data_user_login));
  }
  // The window must still be open, also because the same pointer is used again below.
  EXPECT_NE(top<Tolvek_Window_User_Login>(), nullptr);
  // A record whose "list_info" is no list still logs in; its fields read as absent.
  window->act_user_login(R"({"error":"0","user_id":"7","user_password":"pw","list_info":{"email":"x"}})");
  EXPECT_EQ(user->get_id_user_login(), "7");
  EXPECT_EQ(user->get_data_user_login("email"), "");
}

TEST_F(AccountScene, AnAvatarThatDoesNotLoadLeavesTheIconAndTheStoreAsTheyWere) {
  testsupport::TestHttpServer pictures;
  pictures.reply("/missing.png", {.status = 404, .body = "no"});
  // Begins like a PNG and is sent as one, so the failure comes only when the picture is decoded.
  pictures.reply("/garbage.png", {.body = "\x89PNG but not really", .content_type = "image/png"});
  // 20u << 20 is 20,971,520 bytes. This body is there to exceed the download limit, which the
  // "larger than" entry in the log confirms at the end.
  pictures.reply("/huge.png", {.body = std::string(20u << 20, '\x89'), .content_type = "image/png"});
  for (const char* path : {"/missing.png", "/garbage.png", "/huge.png"}) {
    SCOPED_TRACE(path);
    const platform::Json record = {{"error", "0"}, {"user_id", "41"}, {"user_password", "pw"},
                                   {"avatar", pictures.url(path)}, {"list_info", platform::Json::array()}};
    // Sets the record directly, so the avatar address can be chosen for each case without an
    // account on a server.
    user->set_data_user_login(record);
    user->show_info_user_by_data(record);  // the header icon downloads it too
    settle();
    // Works out the button again after the failed download: there is a record but no stored
    // avatar, so it shows the plain logged-in icon.
    user->check_btn_login();
    EXPECT_FALSE(prefs(*this).has_key(pref_keys::tolvek_user_avatar));
    EXPECT_EQ(hub->img_btn_login->picture, user->icon_user_login_true);
    EXPECT_EQ(user->box_info_user->img_icon->picture, user->icon_user_info);
    user->box_info_user->close();
  }
  EXPECT_THAT(hub->get_list_log(), Contains(HasSubstr("larger than")));
}

TEST_F(AccountScene, ALostPasswordReplyClosesTheWindowThenShowsOneMessage) {
  ASSERT_TRUE(server);
  user->show_window_lost_password();
  auto* window = top<Tolvek_Window_User_Lost_Password>();
  ASSERT_NE(window, nullptr);
  window->inp_lost_password->set_text("demo");
  window->get_passowrd();
  settle();
  EXPECT_EQ(top<Tolvek_Window_User_Lost_Password>(), nullptr);
  auto* msg = top<Tolvek_Window_Msg>();
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->icon_msg_img->picture, msg->icon_msg_success);
  EXPECT_THAT(msg->msg_txt->text, HasSubstr("temporary password"));
  // The first window is gone by now, so its pointer is dropped before another one is opened.
  window = nullptr;
  user->show_window_lost_password();
  // The reply's password is added to the message after a space: "Mailed" and "tmp1" give "Mailed
  // tmp1". The new message lies above the earlier one, so top() finds it.
  top<Tolvek_Window_User_Lost_Password>()->get_password_done(R"({"error":"0","msg":"m","msg_en":"Mailed","password":"tmp1"})");
  EXPECT_EQ(top<Tolvek_Window_Msg>()->msg_txt->text, "Mailed tmp1");
}

}  // namespace
}  // namespace tolvek
