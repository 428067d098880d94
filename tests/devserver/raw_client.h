#pragma once
// A plain TCP client for the tests that need to send a request by halves, hold a connection idle
// or see how the server ends one.
#include <chrono>
#include <string>

namespace devserver {

class RawClient {
 public:
  // Connects to 127.0.0.1:`port` from `source`, another address of the loopback network when
  // given; connected() tells whether it worked.
  explicit RawClient(int port, const std::string& source = "");
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool send(const std::string& bytes);
  // What arrives until the server closes the connection or `wait` passes.
  std::string read_until_closed(std::chrono::milliseconds wait);
  // Whether the server closed the connection (or reset it) within `wait`.
  bool closed_within(std::chrono::milliseconds wait);

 private:
  int fd_ = -1;
  bool closed_ = false;
};

// "POST <path> HTTP/1.1" that closes the connection after its reply, with a form Content-Type and Content-Length `length`, but no body yet.
std::string post_header(const std::string& path, std::size_t length);

}  // namespace devserver
