#pragma once
// The authored scene on the headless platform, its hub talking to a real development server on an
// ephemeral loopback port, with helpers to reach the account's windows and boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devserver/server.h"
#include "framework/hub/box.h"
#include "framework/hub/tolvek.h"
#include "framework/user/tolvek_user.h"
#include "platform/base/json.h"
#include "tests/support/headless_app.h"
#include "tests/support/top_window.h"

namespace tolvek {

struct AccountScene : ::testing::Test {
  AccountScene();
  ~AccountScene() override;

  // Steps frames until no loading cover is left and the hub's tasks have finished.
  void settle();
  // Registers an account directly on the server (not through the app).
  void register_on_server(const std::string& user_name, const std::string& password,
                          const std::vector<std::pair<std::string, std::string>>& profile = {});
  // Opens the login window from the home screen's user button, types, ticks "Remember me" when
  // asked to, and sends.
  void log_in(const std::string& user_name, const std::string& password, bool remember = false);
  // The topmost window with a component T, or null.
  template <class T>
  T* top() const {
    return testsupport::top_window<T>(*hub);
  }
  // The rows of the account box opened last that carry a T.
  template <class T>
  std::vector<T*> rows() const {
    std::vector<T*> out;
    Tolvek_Box* box = user->box_info_user.get();
    if (!box || !box->area_all_item) return out;
    for (platform::UiObject* child : box->area_all_item->children())
      if (T* c = child->get_component<T>()) out.push_back(c);
    return out;
  }
  // The titles of the info rows of the account box opened last.
  std::vector<std::string> info_titles() const;
  // The "Send Post:" operations the hub wrote to the console, in order (Develope mode).
  std::vector<std::string> posted() const;

  testsupport::TempDir server_dir;
  std::unique_ptr<devserver::DevServer> server;
  testsupport::HeadlessApp app;
  Tolvek* hub = nullptr;
  Tolvek_User* user = nullptr;
};

}  // namespace tolvek
