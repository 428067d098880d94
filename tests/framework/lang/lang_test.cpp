/*
 * Checks the language service end to end: a scripted HTTP server hands out the catalogue and the
 * language packs, and the tests read back the rows, labels, stored preferences, log and recorded
 * requests. The fixture builds and loads one hub for each test, which then scripts the replies,
 * opens the box and picks a row. A pick passes from the row to the service, then to the server or
 * the preference store, and ends in the labels. The order matters: replies and stored packs must
 * be in place before the step that reads them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/hub/box.h"
#include "framework/lang/tolvek_lang.h"
#include "framework/lang/tolvek_lang_show.h"
#include "platform/base/json.h"
#include "platform/image/png_codec.h"
#include "platform/store/pref_store.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/test_http_server.h"
#include "tests/support/test_images.h"

namespace tolvek {
namespace {

using platform::Json;
using platform::UiObject;
using testing::Contains;
using testing::HasSubstr;
using testsupport::Reply;

// Each table is turned into JSON text first and stored as a string in the outer object, so a pack
// is JSON inside JSON. A null table leaves its member out: pack_reply("de", {{"play", "Spielen"}},
// nullptr) has "key" and "lang_framework" but no "lang_app".
std::string pack_reply(const std::string& lang, const Json& framework, const Json& app) {
  Json reply = {{"key", lang}};
  if (!framework.is_null()) reply["lang_framework"] = platform::to_json_text(framework);
  if (!app.is_null()) reply["lang_app"] = platform::to_json_text(app);
  return platform::to_json_text(reply);
}

// A hub with a language service, a language row template, and a main screen whose labels carry
// a Tolvek_lang_show: "play" (authored "Play") and "untranslated" (authored "Keep me").
struct LangFixture : ::testing::Test {
  // Members are built in this order: the scene needs the app, and the hub reference is taken from
  // the scene. Moving them would bind to objects that do not exist yet.
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  Tolvek_lang* lang = nullptr;
  Tolvek_lang_show* screen = nullptr;
  platform::TextLabel* play = nullptr;
  platform::TextLabel* untranslated = nullptr;
  platform::ImageWidget* flag = nullptr;
  testsupport::TestHttpServer server;
  std::string flag_png;

  LangFixture() {
    platform::Scene& s = app.scene;
    UiObject& hub_obj = *s.find("Tolvek");
    lang = &hub_obj.add_component<Tolvek_lang>();
    lang->sp_lang_default_en = hs.icon_template;
    lang->icon = hs.icon_question;
    hub.lang = lang;

    UiObject& row = s.create("item_lang", hs.templates);
    auto& item = row.add_component<Tolvek_item_lang>();
    // The handler looks the component up on the row it is given and does not capture `item`, so it
    // is not tied to the template's own component.
    row.add_component<platform::Button>().add(row, [](UiObject& r) { r.get_component<Tolvek_item_lang>()->click(); });
    item.txt_name = &s.create("name", &row).add_component<platform::TextLabel>();
    // Black, so that a white name in a test can only have been set by the service for the current
    // language.
    item.txt_name->color = {0, 0, 0, 1};
    item.img_icon = &s.create("icon", &row).add_component<platform::ImageWidget>();
    item.obj_data_offline = &s.create("offline", &row);
    item.obj_data_offline->add_component<platform::ImageWidget>();
    item.obj_suggestions = &s.create("suggested", &row);
    lang->item_lang_template = &row;

    UiObject& main_screen = s.create("main_screen", hs.canvas);
    screen = &main_screen.add_component<Tolvek_lang_show>();
    play = &s.create("play", &main_screen).add_component<platform::TextLabel>();
    play->text = "Play";
    untranslated = &s.create("untranslated", &main_screen).add_component<platform::TextLabel>();
    untranslated->text = "Keep me";
    flag = &s.create("flag", &main_screen).add_component<platform::ImageWidget>();
    screen->add("play", *play);
    screen->add("untranslated", *untranslated);
    screen->List_img_change_icon_lang.emplace_back(flag);
    hub.emp_show_lang = screen;

    hub.host_app = Host::Localhost;
    hub.localhost_port = server.port();
    hub.path_php_file_action = "action.php";
    // Real PNG bytes, because the tests expect the downloaded flag to end up as a picture.
    const auto png = platform::encode_png(*testsupport::random_image(4, 3, 7));
    flag_png.assign(png.begin(), png.end());
    server.reply("/flags/fr.png", {.body = flag_png, .content_type = "image/png"});
    server.reply("/flags/de.png", {.body = flag_png, .content_type = "image/png"});
    // Loading comes last: the service, the row template, the labels and the server's port are all
    // set by now. Tests therefore start with a loaded hub.
    hub.Load_Tolvek();
  }

  platform::PrefStore& prefs() { return *app.scene.services().prefs; }

  // "sel" comes both as the text "0" and as the number 1, so both forms get read. English has no
  // icon address, so a full set of flags is two downloads, not three.
  std::string catalogue() const {
    return platform::to_json_text(Json::array({
        {{"key", "en"}, {"name", "English"}, {"sel", "0"}, {"icon", ""}},
        {{"key", "fr"}, {"name", "Français"}, {"sel", 1}, {"icon", server.url("/flags/fr.png")}},
        {{"key", "de"}, {"name", "Deutsch"}, {"sel", "0"}, {"icon", server.url("/flags/de.png")}},
    }));
  }

  // The function names of the POST requests in order; flag downloads are GETs and are left out.
  // For "function=list_country&lang=en" the name starts at 0 + 9 and the '&' is at 21, so the
  // length is 21 - 0 - 9 = 12. Each POST body must contain "function=".
  std::vector<std::string> functions_posted() const {
    std::vector<std::string> out;
    for (const auto& r : server.requests()) {
      if (r.method != "POST") continue;
      const auto at = r.body.find("function=");
      out.push_back(r.body.substr(at + 9, r.body.find('&', at) - at - 9));
    }
    return out;
  }

  // Later matches overwrite earlier ones, so the last POST remains; with no POST the result is a
  // default record.
  testsupport::RecordedRequest last_post() const {
    testsupport::RecordedRequest out;
    for (const auto& r : server.requests())
      if (r.method == "POST") out = r;
    return out;
  }

  // Opens the language box and waits until its rows are there.
  Tolvek_Box* open_box() {
    hub.show_list_lang();
    // The box and the end of the loading window are both awaited. The result is null if no box
    // came, which is why callers assert on it.
    app.step_until([&] { return lang->box_lang && !hub.get_loading_cur(); });
    return lang->box_lang.get();
  }

  // Read afresh from the open box, in catalogue order, and empty without a box. The pointers
  // belong to that box, so they must be fetched again after it closes.
  std::vector<Tolvek_item_lang*> rows() {
    std::vector<Tolvek_item_lang*> out;
    if (Tolvek_Box* box = lang->box_lang.get())
      for (UiObject* obj : box->area_all_item->children()) out.push_back(obj->get_component<Tolvek_item_lang>());
    return out;
  }

  // Picks the row of that language and waits for the request (if any) to settle.
  void pick(const std::string& key) {
    for (Tolvek_item_lang* row : rows()) {
      if (row->s_key_lang != key) continue;
      row->click();
      app.step_until([&] { return !hub.get_loading_cur(); });
      // The wait above can be satisfied at once when the pick needs no request; this step makes
      // sure that a frame passes either way.
      app.driver.step();
      // Leaving here matters: a successful pick closes the box, and the remaining pointers of the
      // loop would then point at rows that are gone.
      return;
    }
    // This marks the test as failed but lets it run on, so the checks after the pick still report.
    ADD_FAILURE() << "no row for " << key;
  }

  bool log_mentions(const std::string& text) const {
    for (const std::string& line : hub.get_list_log())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

// Nothing is stored yet, so the key, name and icon are the defaults, and the first request must
// already carry them.
TEST_F(LangFixture, FreshInstallSendsEnglishAndShowsTheDefaultIcon) {
  server.reply("/action.php", {.body = catalogue()});
  EXPECT_EQ(lang->get_key_lang(), "en");
  EXPECT_EQ(lang->get_name_lang(), "English");
  EXPECT_EQ(flag->picture, hs.icon_template);
  open_box();
  ASSERT_EQ(server.request_count(), 1u);
  EXPECT_THAT(server.requests()[0].body, HasSubstr("lang=en&lang_name=English"));
}

TEST_F(LangFixture, TheBoxListsTheCatalogueAndItIsAskedForOncePerRun) {
  server.reply("/action.php", {.body = catalogue()});
  ASSERT_NE(open_box(), nullptr);
  // Stored while the first box is open, so its rows, built before, still show no pack; only the
  // second box can show it.
  prefs().set_string("lang_data_de", pack_reply("de", {{"play", "Spielen"}}, nullptr));
  app.step_until([&] { return server.request_count() >= 3; });  // the two flags
  auto list = rows();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1]->txt_name->text, "Français");
  EXPECT_EQ(list[1]->index, 1);
  EXPECT_EQ(list[0]->txt_name->color, (platform::RgbaF{1, 1, 1, 1})) << "the current language stands out";
  EXPECT_NE(list[1]->txt_name->color, (platform::RgbaF{1, 1, 1, 1}));
  EXPECT_TRUE(list[1]->obj_suggestions->active_self()) << "\"sel\" 1 as a number counts";
  EXPECT_FALSE(list[2]->obj_suggestions->active_self());
  for (Tolvek_item_lang* row : list) EXPECT_FALSE(row->obj_data_offline->active_self()) << "no pack stored yet";
  // A request reaching the server does not mean that the icon is stored yet, so the two keys are
  // awaited separately.
  EXPECT_TRUE(app.step_until([&] { return prefs().has_key("lang_icon_de") && prefs().has_key("lang_icon_fr"); }));

  lang->box_lang->close();
  ASSERT_NE(open_box(), nullptr);
  // Two openings, one catalogue request: the second box did not ask again.
  EXPECT_EQ(functions_posted(), std::vector<std::string>{"list_country"});
  list = rows();
  ASSERT_EQ(list.size(), 3u) << "built again from the stored catalogue";
  ASSERT_NE(list[2]->img_icon->picture, nullptr) << "the stored icon, with no download";
  EXPECT_TRUE(list[2]->obj_data_offline->active_self()) << "German's pack is stored";
}

TEST_F(LangFixture, PickingALanguageAppliesItsPackEverywhere) {
  // The replies are used up in order: the first POST gets the catalogue, the second the pack.
  // "play" is in both tables with different texts to show which wins, while "done" is only in the
  // framework's.
  server.reply_sequence("/action.php",
                        {{.body = catalogue()},
                         {.body = pack_reply("fr",
                                             {{"play", "Jouer (cadre)"}, {"sel_lang_app", "Choisissez votre langue"},
                                              {"done", "Terminé"}},
                                             {{"play", "Jouer"}})}});
  open_box();
  std::string applied;
  lang->act_after_selecting_lang = [&](const std::string& s) { applied = s; };
  pick("fr");
  EXPECT_EQ(functions_posted(), (std::vector<std::string>{"list_country", "download_lang"}));
  EXPECT_THAT(last_post().body, HasSubstr("&key=fr"));
  EXPECT_EQ(prefs().get_string("lang"), "fr");
  EXPECT_EQ(prefs().get_string("lang_name"), "Français");
  EXPECT_EQ(play->text, "Jouer") << "the app's text wins over the framework's on a shared key";
  EXPECT_EQ(untranslated->text, "Keep me") << "a key in no pack keeps its authored text";
  EXPECT_EQ(prefs().get_string("done"), "Terminé");
  EXPECT_FALSE(lang->box_lang) << "the box closes";
  EXPECT_THAT(applied, HasSubstr("\"key\":\"fr\""));
  EXPECT_TRUE(prefs().has_key("lang_data_fr"));
  // The flag downloads apart from the pack and may arrive later, so the icon is loaded again only
  // once it is stored.
  app.step_until([&] { return prefs().has_key("lang_icon_fr"); });
  lang->load_icon_lang();
  ASSERT_NE(flag->picture, nullptr);
  EXPECT_NE(flag->picture, hs.icon_template) << "the French flag";

  // The next box is titled from the pack, and re-picking French needs no request.
  ASSERT_NE(open_box(), nullptr);
  EXPECT_EQ(lang->box_lang->txt_title->text, "Choisissez votre langue");
  EXPECT_EQ(rows()[1]->txt_name->color, (platform::RgbaF{1, 1, 1, 1}));
  pick("fr");
  EXPECT_EQ(server.request_count(), 4u) << "two flags, the catalogue and one pack, nothing more";
  EXPECT_EQ(prefs().get_string("lang"), "fr");
  EXPECT_FALSE(lang->box_lang);
}

TEST_F(LangFixture, WithTheServerDownTheStoredCatalogueAndPacksServe) {
  // Both are stored before the first box opens, as an earlier run with a working server would have
  // left them.
  prefs().set_string("data_list_lang_cache", catalogue());
  prefs().set_string("lang_data_de", pack_reply("de", {{"play", "Spielen"}}, nullptr));
  server.reply("/action.php", {.status = 500});
  ASSERT_NE(open_box(), nullptr);
  ASSERT_EQ(rows().size(), 3u);
  pick("de");
  EXPECT_EQ(server.request_count(), 1u) << "only the failed catalogue request";
  EXPECT_EQ(play->text, "Spielen");
  EXPECT_EQ(prefs().get_string("lang"), "de");

  // A language with no stored pack changes nothing and leaves the box open.
  ASSERT_NE(open_box(), nullptr);
  // French is listed in the stored catalogue but has no pack, and the server still fails, so
  // German from the pick before must stay.
  pick("fr");
  EXPECT_EQ(prefs().get_string("lang"), "de");
  EXPECT_TRUE(lang->box_lang);
}

TEST_F(LangFixture, APackWritesOnlyTextsAndNeverTheAppsOwnKeys) {
  // These two exist before the pack arrives, so the test can tell a refused key from an
  // overwritten one.
  prefs().set_int("level", 7);
  prefs().set_string("lang_icon_en", "kept");
  const std::string long_key(10000, 'k');
  // "play" and "count" are acceptable; the others are refused for different reasons.
  // "pad_gamepad_3" was never stored, so its refusal cannot depend on an existing value.
  const Json framework = {{"play", "Jouer"},   {"level", "0"},           {"lang_icon_en", "x"},
                          {"pad_gamepad_3", "1"}, {"", "empty"},         {long_key, "long"},
                          {"nested", {{"a", 1}}}, {"count", 3},          {"lang", "xx"}};
  prefs().set_string("lang_data_fr", pack_reply("fr", framework, nullptr));
  lang->act_load_data_lang_cache("fr");
  EXPECT_EQ(play->text, "Jouer");
  EXPECT_EQ(prefs().get_int("level"), 7);
  EXPECT_EQ(prefs().get_string("lang_icon_en"), "kept");
  EXPECT_FALSE(prefs().has_key("pad_gamepad_3"));
  EXPECT_FALSE(prefs().has_key(long_key));
  EXPECT_FALSE(prefs().has_key("nested"));
  EXPECT_EQ(prefs().get_string("count"), "3") << "a number is stored in its text form";
  EXPECT_EQ(prefs().get_string("lang"), "fr") << "the pack's own key, not its table's \"lang\"";
  // Refused keys appear in the log in quotes, but the empty key is described in words and the long
  // one by its size.
  for (const char* refused : {"\"level\"", "\"lang_icon_en\"", "\"pad_gamepad_3\"", "an empty key",
                              "a key of 10000 bytes", "\"nested\"", "\"lang\""})
    EXPECT_TRUE(log_mentions(refused)) << refused;
}

TEST_F(LangFixture, ABadPackReplyChangesNothingAndKeepsTheStoredPack) {
  const std::string stored = pack_reply("de", {{"play", "Spielen"}}, nullptr);
  // In order: not JSON, an array instead of an object, a table that is an array, a table cut
  // short, no "key", a byte that is not UTF-8, and data after a NUL. The last needs its length, 12
  // + 1 + 2 = 15; without it the string would end at the NUL and be the well-formed {"key":"fr"}.
  const std::vector<std::string> bad = {
      "<html>busy</html>",
      R"(["fr"])",
      R"({"key":"fr","lang_framework":"[1,2]"})",
      R"({"key":"fr","lang_framework":"{\"play\":"})",
      R"({"lang_framework":"{\"play\":\"x\"}"})",
      "{\"key\":\"fr\",\"lang_framework\":\"{\\\"play\\\":\\\"\xff\\\"}\"}",
      std::string("{\"key\":\"fr\"}\0{}", 15),  // a NUL byte, and more after it
  };
  for (const std::string& reply : bad) {
    SCOPED_TRACE(reply);
    // Each round applies German, so the language, the text and the stored pack are put back first;
    // otherwise a later round could pass on the results of an earlier one.
    prefs().set_string("lang", "en");
    prefs().delete_key("play");
    prefs().set_string("lang_data_de", stored);
    server.reply_sequence("/action.php", {{.body = catalogue()}, {.body = reply}});
    // The catalogue is asked for once per run. Clearing this and loading again makes the service
    // ask anew, so the catalogue uses up the first reply and the pick gets the bad one.
    lang->is_ready_list_lang_cache = false;
    lang->load(hub);
    open_box();
    // Back to the authored text just before the pick, so "Spielen" must come from this round.
    play->text = "Play";
    pick("de");
    EXPECT_EQ(prefs().get_string("lang_data_de"), stored) << "the stored pack is not replaced";
    // The replies that name a language name "fr", though German was picked, so nothing may be
    // stored under that name either.
    EXPECT_FALSE(prefs().has_key("lang_data_fr"));
    EXPECT_EQ(prefs().get_string("lang"), "de") << "the stored pack applies instead";
    EXPECT_EQ(play->text, "Spielen");
    EXPECT_TRUE(log_mentions("language pack"));
  }
}

TEST_F(LangFixture, APackIsAppliedWholeOrNotAtAll) {
  Json framework = Json::object();
  // 2000 texts of 200 bytes are 400,000 bytes, far above the 65,536 bytes of growth allowed below,
  // so the write cannot finish.
  for (int i = 0; i < 2000; ++i) framework["text_" + std::to_string(i)] = std::string(200, 'a' + i % 26);
  framework["play"] = "Spielen";
  prefs().set_string("lang_data_de", pack_reply("de", framework, nullptr));
  {
    // The limit is taken after the pack itself is stored and holds only inside these braces, so
    // the same call can succeed after them.
    testsupport::FileSizeLimit disk_full(std::uintmax_t(std::filesystem::file_size(app.dir.path() / "prefs.sqlite")) + 64 * 1024);
    lang->act_load_data_lang_cache("de");
  }
  EXPECT_FALSE(prefs().has_key("lang"));
  // A single small text would have fitted under the limit, so its absence shows that the part
  // already written was taken back.
  EXPECT_FALSE(prefs().has_key("text_0"));
  EXPECT_EQ(play->text, "Play");
  EXPECT_TRUE(log_mentions("nothing applied"));
  lang->act_load_data_lang_cache("de");
  EXPECT_EQ(prefs().get_string("lang"), "de") << "with room on the disk it applies";
  EXPECT_EQ(play->text, "Spielen");
}

}  // namespace
}  // namespace tolvek
