#pragma once
// A loopback TCP server on an ephemeral port that answers every connection with the same raw bytes,
// for replies no real HTTP server would send (no status line, a status that is no HTTP status).
// Each connection reads the request up to its blank line, gets the bytes, and is closed.
//
//   RawReplyServer server("HTTP/2 0 x\r\nContent-Length: 4\r\n\r\nbody");
//   ... get server.url("/") ...
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace testsupport {

class RawReplyServer {
 public:
  explicit RawReplyServer(std::string reply = "") : reply_(std::move(reply)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ >= 0 && bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        listen(listener_, 8) == 0 &&
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // Shutting the listener down wakes the blocked accept, which ends the thread.
  ~RawReplyServer() {
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }
  RawReplyServer(const RawReplyServer&) = delete;
  RawReplyServer& operator=(const RawReplyServer&) = delete;

  int port() const { return port_; }  // -1 when the socket could not be set up
  // What the connections accepted from now on are answered with.
  void set_reply(std::string reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
  }
  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

 private:
  void serve() {
    for (int connection; (connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
      // Reading the whole head first means closing the connection ends it cleanly, not by a reset.
      read_request_head(connection);
      std::string reply;
      {
        std::lock_guard lock(mutex_);
        reply = reply_;
      }
      for (std::size_t sent = 0; sent < reply.size();) {
        const ssize_t n = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += std::size_t(n);
      }
      close(connection);
    }
  }

  static void read_request_head(int connection) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      head.append(buffer, std::size_t(n));
    }
  }

  std::mutex mutex_;
  std::string reply_;
  int listener_ = -1;
  int port_ = -1;
  std::thread thread_;
};

}  // namespace testsupport
