/*
 * Checks the language packs at two levels: as seed files read directly, and as replies from a
 * running server. pack() is the common source for both. The LanguagePacks tests compare its result
 * with the other packs, with the key lists below and with the server's message and field tables,
 * and need no server. The LanguagesTest cases then ask a server for the catalogue and the packs
 * and expect the same content that pack() gives, so a fault in a file and a fault in serving it
 * show up in different tests.
 */
#include <gtest/gtest.h>

#include <set>

#include "devserver/messages.h"
#include "devserver/seed.h"
#include "devserver/seed_files.h"
#include "devserver/users.h"
#include "tests/devserver/devserver_fixture.h"

namespace devserver {
namespace {

using platform::Json;
using platform::member_text;

// Sets which packs the loops below cover. A new language has to be added here as well as to the
// expected catalogue order and to the list of translations compared with English.
const char* const kLanguages[] = {"en", "vi", "fr", "es", "de"};

// The text keys that the framework's screens read.
const char* const kFrameworkKeys[] = {
    "setting", "sel_lang_app", "login", "login_tip", "forgot_password", "register", "acc_info",
    "acc_edit", "acc_edit_tip", "acc_change_pass", "acc_change_pass_tip", "logout", "logout_tip",
    "done", "done_tip", "inp_tip", "user_avatar", "inp_pass_current", "inp_pass_new",
    "inp_pass_rep_new", "msg_yes", "cancel", "search", "sound_app", "state_on", "state_off",
    "list_bk_music", "list_bk_music_tip", "vibrate_app", "rate", "rate_tip",
    "send_feedback", "rate_thanks", "share", "share_tip", "list_app_tolvek", "exit_app_other",
    "exit_msg", "tolvek_bug", "tolvek_bug_tip", "delete_all_data", "delete_all_data_tip",
    "question_delete_all_data", "delete_all_data_keeps", "remember_login", "remember_login_tip", "delete_all_data_success", "lost_connect", "lost_connect_msg",
    "lost_connect_try", "list_photo_camera"};

// Keys the client keeps its own data under: a pack that wrote one would overwrite that data.
const char* const kStoreKeys[] = {"level", "is_sound", "is_vibrate", "lang", "lang_name",
                                  "data_list_lang_cache", "data_user_login", "id_user_login",
                                  "tolvek_user_avatar", "login_username", "is_ads",
                                  "leng_img_photo", "tolvek_list_app_share_length",
                                  "tolvek_list_app_length"};
// The client completes these with a further part, so no fixed list could name the full keys. They
// count only at the start of a key: "list_app_tolvek" is allowed, "tolvek_list_app_1" is not.
const char* const kStorePrefixes[] = {"lang_icon_", "lang_data_", "tolvek_share_app_", "tolvek_list_app_",
                                      "tolvek_img_photo_", "tolvek_name_photo_"};

// A missing file is recorded as a failure but does not stop the test, because ASSERT cannot be
// used in a function that returns a value. The caller then gets an empty Json, as it also does for
// text that does not parse, and must be ready for a pack without tables.
Json pack(const std::string& key) {
  const auto text = seed_file("lang/" + key + ".json");
  EXPECT_TRUE(text) << key;
  return text ? platform::parse_json(*text).value_or(Json()) : Json();
}

// Returns a set so that two tables compare equal whatever order their keys have in the files.
std::set<std::string> keys_of(const Json& table) {
  std::set<std::string> keys;
  for (const auto& [key, value] : table.items()) keys.insert(key);
  return keys;
}

TEST(LanguagePacks, EveryLanguageTranslatesTheSameKeysWithRealText) {
  const Json english = pack("en");
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    const Json p = pack(language);
    for (const char* table : {"framework", "app"}) {
      // This has to be fatal: the lines after it index the table and walk through its items, which
      // makes sense only when it is there and is an object.
      ASSERT_TRUE(p.contains(table) && p[table].is_object()) << table;
      EXPECT_EQ(keys_of(p[table]), keys_of(english[table])) << table;
      for (const auto& [key, text] : p[table].items()) {
        EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty()) << key;
      }
    }
  }
  // Translations differ from English (a copied pack would pass the checks above).
  for (const char* language : {"vi", "fr", "es", "de"}) {
    const Json p = pack(language);
    int same = 0;
    // Adds 1 for each text that equals the English one. Some words are the same in two languages,
    // so up to 7 matches pass and 8 fail. Only the framework table is counted.
    for (const auto& [key, text] : p["framework"].items()) same += text == english["framework"][key];
    EXPECT_LT(same, 8) << language;
  }
}

TEST(LanguagePacks, CarryEveryKeyTheClientAndTheServerUse) {
  // The needed keys come from three places: the screens' list above, and the server's own message
  // and profile field tables, so a message added to the server without a translation fails here.
  // The three field_ keys in the loop further down are named by hand.
  std::vector<std::string> needed(std::begin(kFrameworkKeys), std::end(kFrameworkKeys));
  for (const Message& m : all_messages()) needed.emplace_back(m.key);
  for (const ProfileField& field : profile_fields()) needed.emplace_back(field.title);
  for (const char* key : {"field_user_name", "field_password", "field_password_re"}) needed.emplace_back(key);
  for (const char* language : kLanguages) {
    const Json framework = pack(language)["framework"];
    for (const std::string& key : needed) EXPECT_TRUE(framework.contains(key)) << language << " " << key;
  }
  // The English pack and the replies' "msg_en" and "title_en" say the same.
  const Json english = pack("en")["framework"];
  // value() gives "" for a key the pack lacks, so a missing text shows as a mismatch with the
  // server's English and not as an exception.
  for (const Message& m : all_messages()) EXPECT_EQ(english.value(std::string(m.key), ""), m.english);
  for (const Json& field : registration_fields())
    EXPECT_EQ(english.value(platform::member_text(field, "title"), ""), platform::member_text(field, "title_en"));
}

TEST(LanguagePacks, NoKeyOverwritesTheClientsOwnData) {
  for (const char* language : kLanguages) {
    const Json p = pack(language);
    for (const char* table : {"framework", "app"}) {
      for (const auto& [key, text] : p[table].items()) {
        // Three different tests follow: equality with a stored key, a prefix at position 0, and
        // "_gamepad_" anywhere in the key. So "is_sound" is refused while "sound_app" passes, and
        // "lang_icon_fr" is refused while "sel_lang_app" passes.
        for (const char* reserved : kStoreKeys) EXPECT_NE(key, reserved) << language;
        for (const char* prefix : kStorePrefixes) EXPECT_NE(key.rfind(prefix, 0), 0u) << key;
        EXPECT_EQ(key.find("_gamepad_"), std::string::npos) << key;
      }
    }
  }
}

class LanguagesTest : public DevServerTest {};

TEST_F(LanguagesTest, CatalogueListsTheFiveLanguagesWithFlagsAndSuggestsTheSystemOne) {
  const Json list = post("list_country", {});
  ASSERT_TRUE(list.is_array());
  // Both lists are gathered in reply order. The first must then match the five keys in sequence,
  // and the second must hold exactly one, so a reply that marks several languages fails.
  std::vector<std::string> keys, suggested;
  for (const Json& entry : list) {
    keys.push_back(member_text(entry, "key"));
    EXPECT_FALSE(member_text(entry, "name").empty());
    if (member_text(entry, "sel") == "1") suggested.push_back(member_text(entry, "key"));
    const HttpReply flag = get(member_text(entry, "icon"));
    EXPECT_EQ(flag.status, 200) << member_text(entry, "icon");
    EXPECT_EQ(flag.content_type, "image/png");
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"en", "vi", "fr", "es", "de"}));
  EXPECT_EQ(suggested, std::vector<std::string>{"en"});  // the form says "English"

  // The third argument of form() sets lang_sys for this request in place of the usual value.
  // Counting the marks shows that German is marked and that English no longer is. An empty or
  // unreadable list leaves marked at 0 and fails too.
  const HttpReply reply = send(form("list_country", {}, {{"lang_sys", "German"}}));
  const Json german_list = platform::parse_json(reply.body).value_or(Json());
  int marked = 0;
  for (const Json& entry : german_list) {
    if (member_text(entry, "sel") == "1") {
      EXPECT_EQ(member_text(entry, "key"), "de");
      ++marked;
    }
  }
  EXPECT_EQ(marked, 1);
}

TEST_F(LanguagesTest, PacksAreJsonTextInsideTheReply) {
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    const Json reply = post("download_lang", {{"key", language}});
    EXPECT_EQ(member_text(reply, "key"), language);
    // The two packs travel as strings that contain JSON, not as nested objects, so they are parsed
    // a second time below.
    ASSERT_TRUE(reply["lang_framework"].is_string() && reply["lang_app"].is_string());
    const auto framework = platform::parse_json(reply["lang_framework"].get<std::string>());
    const auto app = platform::parse_json(reply["lang_app"].get<std::string>());
    ASSERT_TRUE(framework && app);
    // Compares parsed values, so spacing and key order in the seed file do not matter. The two
    // functions are compared with each other further down by the text itself.
    EXPECT_EQ(*framework, pack(language)["framework"]);
    EXPECT_EQ(*app, pack(language)["app"]);

    const Json by_key = post("dowwnload_lang_by_key", {{"key", language}});
    EXPECT_FALSE(member_text(by_key, "lang_key").empty());  // shown as the language's name
    EXPECT_EQ(by_key["lang_framework"], reply["lang_framework"]);
    EXPECT_EQ(by_key["lang_app"], reply["lang_app"]);
  }
  EXPECT_EQ(member_text(post("dowwnload_lang_by_key", {{"key", "vi"}}), "lang_key"), "Tiếng Việt");
}

TEST_F(LanguagesTest, UnknownLanguageIsNotFound) {
  // The empty key must not fall back to a default language. The last key holds quotes that would
  // make an SQL condition true for every row if it were pasted into a query; 404 shows it is
  // matched as plain text.
  for (const char* key : {"xx", "", "en' OR '1'='1"}) {
    EXPECT_EQ(send(form("download_lang", {{"key", key}})).status, 404) << key;
    EXPECT_EQ(send(form("dowwnload_lang_by_key", {{"key", key}})).status, 404) << key;
  }
}

TEST_F(LanguagesTest, RegistrationTakesTheFormsLanguage) {
  // The language is given only through the form's lang field, not among the registration fields.
  // Logging in afterwards reads it back from the account, which shows it was stored.
  const auto f = form("register", {{"user_name", "ulla"}, {"password", "secret-1"}}, {{"lang", "vi"}});
  ASSERT_EQ(send(f).status, 200);
  EXPECT_EQ(member_text(login("ulla", "secret-1"), "user_lang"), "vi");
}

}  // namespace
}  // namespace devserver
