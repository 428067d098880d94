/*
 * Builds the authored scene around a development server and drives account actions through the
 * same windows a player uses. The constructor starts the server, builds the scene on its port and
 * steps one frame to start the hub; if the server fails, hub and user stay null, so tests assert
 * the server before using them. Actions that reach the network end in settle, after which results
 * are read from the open boxes, the stored login or the console.
 */
#include "tests/framework/user/account_fixture.h"

#include <httplib.h>

#include "framework/user/item_user_info.h"
#include "framework/user/window_user_login.h"
#include "game/art_paths.h"
#include "platform/net/post_form.h"
#include "scene/colouring_scene.h"
#include "tests/support/devserver_hub.h"

namespace tolvek {

AccountScene::AccountScene() : server(testsupport::start_devserver(server_dir.path() / "server")) {
  if (!server) return;
  scene::build_colouring_scene(app.scene, {colouring::assets_dir(), server->port(), 32});
  hub = find_hub(app.scene);
  hub->model_app = ModelApp::Develope;  // the console names every operation sent
  hub->set_status_grown_up_gate(false);  // the gate has tests of its own
  app.driver.step();                    // "App" starts the hub
  user = hub->user.get();
}

AccountScene::~AccountScene() = default;

// The result of the wait is not checked: if work is still running after 20000 frames, the test's
// own expectations have to show it.
void AccountScene::settle() {
  // Unseen requests and picture downloads run as the hub's tasks; hashing a password takes a while.
  app.step_until([&] { return !hub->get_loading_cur() && hub->tasks().running_count() == 0; }, 20000);
  // A finished reply can start further work after the task count first reaches zero, so twenty
  // more rounds give late network activity a chance to be handled.
  for (int i = 0; i < 20; ++i) {
    app.platform.http.wait_for_activity(5);
    app.driver.step();
  }
}

void AccountScene::register_on_server(const std::string& user_name, const std::string& password,
                                      const std::vector<std::pair<std::string, std::string>>& profile) {
  platform::PostForm form;
  form.add_field("function", "register");
  form.add_field("user_name", user_name);
  form.add_field("password", password);
  for (const auto& [name, value] : profile) form.add_field(name, value);
  const platform::EncodedForm body = platform::encode_form(form);
  httplib::Client client("127.0.0.1", server->port());
  client.set_read_timeout(std::chrono::seconds(120));  // the server hashes the password: slow under a sanitizer
  const auto reply = client.Post("/tolvek/action", body.body, body.content_type);
  // A false reply means no HTTP answer came at all; a refusal is an answer whose "error" is not
  // "0". A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_TRUE(reply);
  const auto record = platform::parse_json(reply->body);
  ASSERT_TRUE(record && platform::member_text(*record, "error") == "0") << reply->body;
}

// A successful login leaves the account box open, so tests can press its command rows straight
// afterwards or must close it first.
void AccountScene::log_in(const std::string& user_name, const std::string& password, bool remember) {
  user->show_window_login(nullptr);
  auto* window = top<Tolvek_Window_User_Login>();
  ASSERT_NE(window, nullptr);
  window->inp_login_username->set_text(user_name);
  window->inp_login_password->set_text(password);
  if (remember) window->btn_remember();
  window->btn_user_login();
  settle();
}

std::vector<std::string> AccountScene::info_titles() const {
  std::vector<std::string> out;
  // A row without a title adds an empty string, so positions in the result match the rows.
  for (auto* row : rows<Tolvek_item_user_info>()) out.push_back(row->txt_title ? row->txt_title->text : "");
  return out;
}

std::vector<std::string> AccountScene::posted() const {
  std::vector<std::string> out;
  // The prefix is ten characters long, so substr(10) leaves the bare operation name. These lines
  // depend on the Develope mode set in the constructor.
  for (const std::string& line : app.platform.device.console_lines())
    if (line.starts_with("Send Post:")) out.push_back(line.substr(10));
  return out;
}

}  // namespace tolvek
