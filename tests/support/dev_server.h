#pragma once
// The real development server on an ephemeral loopback port, its database in `dir`; null when it
// did not start. Header only: the test binaries that use it link the server.
#include <filesystem>
#include <memory>

#include "devserver/server.h"

namespace testsupport {

inline std::unique_ptr<devserver::DevServer> start_dev_server(const std::filesystem::path& dir) {
  devserver::Options options;
  options.port = 0;
  options.db_path = dir / "server" / "devserver.sqlite";
  options.threads = 2;
  options.hash_threads = 1;
  auto server = std::make_unique<devserver::DevServer>(options);
  return server->start() ? std::move(server) : nullptr;
}

}  // namespace testsupport
