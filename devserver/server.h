#pragma once
// The development server: the action endpoint that answers every "function", and the media files
// under /media/. It keeps nothing that another server on the same database could see otherwise, so
// several may serve one PostgreSQL database (and one media folder) side by side. Tests run it
// in-process on an ephemeral port:
//
//   Options options;
//   options.port = 0;
//   options.db = dir / "server.sqlite";
//   DevServer server(options);
//   if (server.start()) post_to(server.action_url());
#include <memory>
#include <string>

#include "devserver/options.h"

namespace devserver {

class DevServer {
 public:
  explicit DevServer(Options options);
  ~DevServer();  // stops
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Opens and migrates the database, seeds it when new, makes any missing seed media, binds and
  // starts serving on threads of its own. False, with a log line, when any step fails.
  bool start();
  // Waits for the password hashes in progress, then stops serving and joins the threads; requests
  // not yet answered get no reply. Safe to repeat.
  void stop();

  int port() const;              // the bound port; 0 before start()
  std::string url() const;       // "http://HOST:PORT"
  std::string action_url() const;
  std::string public_url() const;  // base of the addresses in replies

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace devserver
