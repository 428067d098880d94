// A player's account flows in the real app against the real development server, driven through
// the automation channel: the account's language at login and a language picked while logged in,
// the delete buttons of the account forms, and which profile rows take a press.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/json.h"
#include "tests/sdl/app_driver.h"
#include "tests/sdl/app_process.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Json;
using testsupport::AppProcess;
using testsupport::label_text;
using testsupport::node_at;

// The seed's demo account, whose language is English.
constexpr const char* kUser = "demo";
constexpr const char* kPassword = "demo1234";

constexpr const char* kUserButton = "Canvas/panel_home/top_bar/btn_user";
constexpr const char* kSettingsButton = "Canvas/panel_home/top_bar/btn_setting";
constexpr const char* kLevelCaption = "Canvas/panel_home/top_bar/level_badge/caption/text";
constexpr const char* kSettingsRows = "Canvas/Box Setting/card/body/list/view/content";
constexpr const char* kLoginBody = "Canvas/Tolvek Window/card/body";

class AccountFlowsApp : public ::testing::Test {
 protected:
  void SetUp() override {
    server = testsupport::start_devserver(dir.path() / "server");
    ASSERT_TRUE(server);
    app = std::make_unique<AppProcess>(
        dir.path(), std::vector<std::string>{"--automation", "--headless", "--server-port",
                                             std::to_string(server->port())});
    player = std::make_unique<testsupport::AppDriver>(testsupport::AppDriver{*app, {}});
    ASSERT_EQ(app->ask({{"cmd", "frames"}, {"count", 2}})["ok"], true) << app->errors();
  }

  // Lets game time and the clock move on until `done` holds, for up to half a minute; whether it does.
  bool eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 600; ++i) {
      if (done()) return true;
      player->advance(0.05);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
  }

  Json tree() { return app->ask({{"cmd", "tree"}}); }
  Json pref(const std::string& key) { return app->ask({{"cmd", "pref"}, {"key", key}})["value"]; }
  std::string settings_row(const std::string& name) { return std::string(kSettingsRows) + "/" + name; }

  void open_settings() {
    ASSERT_TRUE(player->tap(kSettingsButton)) << player->last_error;
    ASSERT_FALSE(player->wait_for("/content/lang").empty()) << app->errors();
  }

  // From the open settings box: picks the language of that name and waits until it is stored.
  void pick_language(const std::string& name, const std::string& key) {
    ASSERT_TRUE(player->tap(settings_row("lang"))) << player->last_error;
    std::string row;
    for (int i = 0; i < 40 && row.empty(); ++i) {  // the catalogue comes over real loopback
      const Json now = tree();
      for (const Json& node : now["nodes"]) {
        const std::string path = node.value("path", "");
        if (path.find("/item_lang") != std::string::npos && path.ends_with("/name/name") &&
            label_text(now, path) == name)
          row = path.substr(0, path.size() - std::string("/name/name").size());
      }
      if (row.empty()) player->advance(0.25);
    }
    ASSERT_FALSE(row.empty()) << "no row " << name << " in the language box\n" << app->errors();
    ASSERT_TRUE(player->tap(row)) << player->last_error;
    ASSERT_TRUE(eventually([&] { return pref("lang") == key; })) << app->errors();
  }

  std::string input_text(const std::string& path) {
    const Json now = tree();
    const Json* node = node_at(now, path);
    if (node)
      for (const Json& c : (*node)["components"])
        if (c["type"] == "InputField") return c["text"].get<std::string>();
    return "(no input field)";
  }

  // In the open login window.
  void log_in() {
    // The window fills in the user name of the last login.
    const std::string name_field = std::string(kLoginBody) + "/field";
    if (input_text(name_field) != kUser)
      ASSERT_TRUE(player->type_into(name_field, kUser)) << player->last_error;
    ASSERT_TRUE(player->type_into(std::string(kLoginBody) + "/field[1]", kPassword)) << player->last_error;
    ASSERT_TRUE(player->tap(std::string(kLoginBody) + "/buttons/btn_login")) << player->last_error;
    // The server hashes the password, slowly in a sanitizer build: the wait is long in real time.
    ASSERT_TRUE(eventually([&] { return pref("data_user_login").is_string(); })) << "not logged in\n" << app->errors();
  }

  // The text of a key as the screens show it: the stored pack's, or the English of the code.
  std::string text(const std::string& key, const std::string& english) {
    const Json stored = pref(key);
    return stored.is_string() ? stored.get<std::string>() : english;
  }

  // After a login from a fresh start, once the account's pack has come (its texts name the rows):
  // the profile opened again, so that every row shows that pack's text.
  void reopen_profile_in_account_pack() {
    ASSERT_TRUE(eventually([&] { return pref("logout").is_string(); })) << app->errors();
    ASSERT_FALSE(player->wait_for("Window Account Information").empty()) << app->errors();
    app->ask({{"cmd", "key"}, {"name", "Escape"}});
    player->advance(0.3);
    ASSERT_TRUE(player->tap(kUserButton)) << player->last_error;
  }

  // The stored account's language, as the last login or update stored its record.
  std::string account_language() {
    const Json stored = pref("data_user_login");
    if (!stored.is_string()) return "(nobody logged in)";
    return platform::member_text(platform::parse_json(stored.get<std::string>()).value_or(Json::object()),
                                 "user_lang");
  }

  // The info row of the open profile whose title or value shows that text, or "".
  std::string info_row(const std::string& text) {
    const Json now = tree();
    for (const Json& node : now["nodes"]) {
      const std::string path = node.value("path", "");
      if (path.find("/item_user_info") == std::string::npos || !node.value("shown", false)) continue;
      for (const std::string label : {"/title/title", "/value/value"})
        if (path.ends_with(label) && label_text(now, path) == text) return path.substr(0, path.size() - label.size());
    }
    return "";
  }

  testsupport::TempDir dir;
  std::unique_ptr<devserver::DevServer> server;
  std::unique_ptr<AppProcess> app;
  std::unique_ptr<testsupport::AppDriver> player;
};

bool shown(const Json& tree, const std::string& path) {
  const Json* node = node_at(tree, path);
  return node && (*node)["shown"] == true;
}

// Whether the object's button takes a press; nullopt when it has none.
std::optional<bool> takes_press(const Json& tree, const std::string& path) {
  const Json* node = node_at(tree, path);
  if (!node) return std::nullopt;
  for (const Json& c : (*node)["components"])
    if (c["type"] == "Button") return c["interactable"] == true;
  return std::nullopt;
}

TEST_F(AccountFlowsApp, LoggingInAppliesTheAccountsLanguageToTheStoreEveryScreenAndTheSettings) {
  const std::string english_level = label_text(tree(), kLevelCaption);
  open_settings();
  pick_language("Tiếng Việt", "vi");
  ASSERT_NE(label_text(tree(), kLevelCaption), english_level) << "the home screen shows Vietnamese";

  ASSERT_TRUE(player->tap(settings_row("setting_login"))) << player->last_error;
  ASSERT_FALSE(player->wait_for("/buttons/btn_login").empty()) << app->errors();
  log_in();
  ASSERT_EQ(account_language(), "en");

  EXPECT_TRUE(eventually([&] { return pref("lang") == "en"; })) << "the stored language follows the account's";
  EXPECT_EQ(pref("lang_name"), "English");
  const Json now = tree();
  EXPECT_EQ(label_text(now, kLevelCaption), english_level);
  EXPECT_EQ(label_text(now, settings_row("lang") + "/tip/tip"), "English") << "the settings box, reopened by the login";
}

TEST_F(AccountFlowsApp, TheProfileOpenedByALoginTakesTheAccountsLanguageWhenItComes) {
  open_settings();
  pick_language("Tiếng Việt", "vi");
  app->ask({{"cmd", "key"}, {"name", "Escape"}});
  ASSERT_TRUE(player->tap(kUserButton)) << player->last_error;
  ASSERT_FALSE(player->wait_for("/buttons/btn_login").empty()) << app->errors();
  log_in();
  ASSERT_FALSE(player->wait_for("Window Account Information").empty()) << app->errors();
  ASSERT_TRUE(eventually([&] { return pref("lang") == "en"; })) << app->errors();
  const Json now = tree();
  EXPECT_EQ(label_text(now, "Canvas/Window Account Information/card/header/title_area/title"),
            text("acc_info", "Tolvek account"));
  // Field titles, and the commands' names and tips.
  for (const char* key : {"field_user_name", "field_email", "acc_edit", "acc_edit_tip", "logout", "logout_tip"}) {
    ASSERT_TRUE(pref(key).is_string()) << key << " is in the English pack";
    EXPECT_FALSE(info_row(text(key, "")).empty()) << "the profile shows the English text of " << key;
  }
}

TEST_F(AccountFlowsApp, ALanguagePickedWhileLoggedInIsTheAccountsAtTheNextLogin) {
  ASSERT_TRUE(player->tap(kUserButton)) << player->last_error;
  ASSERT_FALSE(player->wait_for("/buttons/btn_login").empty()) << app->errors();
  log_in();
  ASSERT_FALSE(player->wait_for("Window Account Information").empty()) << app->errors();
  app->ask({{"cmd", "key"}, {"name", "Escape"}});
  ASSERT_EQ(account_language(), "en");

  open_settings();
  pick_language("Français", "fr");
  const std::string french_level = label_text(tree(), kLevelCaption);
  eventually([&] { return account_language() == "fr"; });
  EXPECT_EQ(account_language(), "fr") << "the server answered the update with the account in French";
  app->ask({{"cmd", "key"}, {"name", "Escape"}});

  // Log out from the profile and in again: the server's record now names French.
  ASSERT_TRUE(player->tap(kUserButton)) << player->last_error;
  ASSERT_FALSE(player->wait_for("Window Account Information").empty()) << app->errors();
  const std::string logout = info_row(text("logout", "Log out"));
  ASSERT_FALSE(logout.empty()) << "no logout row";
  ASSERT_TRUE(player->tap(logout)) << player->last_error;
  ASSERT_TRUE(eventually([&] { return pref("data_user_login").is_null(); }));
  ASSERT_FALSE(player->wait_for("/buttons/btn_login").empty()) << app->errors();
  log_in();
  EXPECT_EQ(account_language(), "fr");
  ASSERT_FALSE(player->wait_for("Window Account Information").empty()) << app->errors();
  EXPECT_EQ(pref("lang"), "fr");
  EXPECT_EQ(label_text(tree(), kLevelCaption), french_level);
}

// Per form, its rows by title and whether each offers its delete button.
struct FormRows {
  const char* opened_by;  // the text key of the profile's command row, or nullptr for the registration form
  std::vector<std::pair<std::string, bool>> rows;
};

TEST_F(AccountFlowsApp, TheDeleteButtonIsOfferedOnlyOnFieldsTheFormMayGoWithout) {
  const std::vector<FormRows> forms = {
      {nullptr,
       {{"User name", false}, {"Password", false}, {"Password again", false}, {"E-mail (optional)", true}}},
      {"acc_edit", {{"Profile picture", true}, {"E-mail (optional)", true}}},
      {"acc_change_pass", {{"Current password", false}, {"New password", false}, {"New password again", false}}},
  };
  ASSERT_TRUE(player->tap(kUserButton)) << player->last_error;
  ASSERT_FALSE(player->wait_for("/buttons/btn_login").empty()) << app->errors();
  for (const FormRows& form : forms) {
    SCOPED_TRACE(form.opened_by ? form.opened_by : "registration");
    if (!form.opened_by) {
      ASSERT_TRUE(player->tap(std::string(kLoginBody) + "/buttons/btn_register")) << player->last_error;
    } else {
      if (pref("data_user_login").is_null()) {
        log_in();
        reopen_profile_in_account_pack();
      } else {
        ASSERT_TRUE(player->tap(kUserButton)) << player->last_error;
      }
      ASSERT_FALSE(player->wait_for("Window Account Information").empty()) << app->errors();
      ASSERT_TRUE(player->tap(info_row(text(form.opened_by, "")))) << player->last_error;
    }
    ASSERT_FALSE(player->wait_for("/field_update/title/title").empty()) << app->errors();
    const Json now = tree();
    for (const auto& [title, offered] : form.rows) {
      const std::string row = player->edit_row(title);
      ASSERT_FALSE(row.empty()) << "no row " << title;
      EXPECT_EQ(shown(now, row + "/delete"), offered) << title;
    }
    app->ask({{"cmd", "key"}, {"name", "Escape"}});
    player->advance(0.3);
  }
}

TEST_F(AccountFlowsApp, ProfileRowsTakeAPressAndShowTheRowIconOnlyWhereAPressDoesSomething) {
  struct RowCase {
    std::string key;  // the text key of its title (a field) or its name (a command)
    bool icon_shown, pressable;
  };
  const std::vector<RowCase> rows = {
      {"field_user_name", false, false},
      {"field_email", false, true},  // opens the mail program
      {"acc_edit", true, true}, {"acc_change_pass", true, true}, {"logout", true, true},
  };
  ASSERT_TRUE(player->tap(kUserButton)) << player->last_error;
  ASSERT_FALSE(player->wait_for("/buttons/btn_login").empty()) << app->errors();
  log_in();
  reopen_profile_in_account_pack();
  ASSERT_FALSE(player->wait_for("Window Account Information").empty()) << app->errors();
  const Json now = tree();
  for (const RowCase& c : rows) {
    SCOPED_TRACE(c.key);
    const std::string row = info_row(text(c.key, ""));
    ASSERT_FALSE(row.empty()) << "no row";
    EXPECT_EQ(shown(now, row + "/icon"), c.icon_shown);
    EXPECT_EQ(takes_press(now, row), c.pressable);
  }
}

}  // namespace
