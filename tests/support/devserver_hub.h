#pragma once
// The real development server on an ephemeral loopback port, with its database in a test's temp
// folder, and a hub pointed at it.
#include <filesystem>
#include <memory>

#include "devserver/server.h"
#include "framework/hub/tolvek.h"

namespace testsupport {

// On `port`, or a free one when 0.
inline std::unique_ptr<devserver::DevServer> start_devserver(const std::filesystem::path& dir, int port = 0) {
  devserver::Options options;
  options.port = port;
  options.db = (dir / "devserver.sqlite").string();
  options.threads = 2;
  options.hash_threads = 1;
  options.log_requests = false;
  auto server = std::make_unique<devserver::DevServer>(options);
  return server->start() ? std::move(server) : nullptr;
}

inline void point_hub_at(tolvek::Tolvek& hub, int port) {
  hub.host_app = tolvek::Host::Localhost;
  hub.localhost_port = port;
  hub.path_php_file_action = "tolvek/action";
}

}  // namespace testsupport
