#pragma once
// The authored scene on the headless platform, its hub talking to a real development server on an
// ephemeral loopback port (or to a closed port, offline).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "framework/hub/tolvek.h"
#include "framework/hub/tolvek_ui.h"
#include "game/art_paths.h"
#include "scene/colouring_scene.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/headless_app.h"
#include "tests/support/top_window.h"

namespace tolvek {

struct OutreachScene : ::testing::Test {
  testsupport::TempDir server_dir;
  std::unique_ptr<devserver::DevServer> server = testsupport::start_devserver(server_dir.path() / "server");
  testsupport::HeadlessApp app;
  Tolvek* hub = nullptr;

  // Builds the scene pointed at the server, or at `port` when given.
  void start(int port = 0) {
    ASSERT_TRUE(server || port);
    scene::build_colouring_scene(app.scene, {colouring::assets_dir(), port ? port : server->port(), 32});
    hub = find_hub(app.scene);
    hub->model_app = ModelApp::Develope;  // the console names every operation sent
    hub->set_status_grown_up_gate(false);  // the gate has tests of its own
    app.driver.step();
  }
  // Stops the server and starts the scene against its closed port.
  void start_offline() {
    ASSERT_TRUE(server);
    const int closed_port = server->port();
    server.reset();
    start(closed_port);
  }
  void settle() {
    app.step_until([&] { return !hub->get_loading_cur() && hub->tasks().running_count() == 0; }, 20000);
  }
  // How many requests of `function` the hub sent.
  std::size_t posts(const std::string& function) const {
    const auto& lines = app.platform.device.console_lines();
    return std::size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.starts_with("Send Post:") && l.find(function) != std::string::npos;
    }));
  }
  template <class T>
  T* top() const {
    return testsupport::top_window<T>(*hub);
  }
};

}  // namespace tolvek
