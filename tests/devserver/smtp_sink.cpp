/*
 * Plays the receiving side of SMTP for tests. The constructor opens a loopback listener and starts
 * one thread, which accepts a connection, holds the whole conversation and only then takes the
 * next. Finished mails go into a list guarded by a mutex, from which the test's thread gets
 * copies. The destructor sets a flag, waits for the thread and closes the listener last, as the
 * thread polls it until the end.
 */
#include "tests/devserver/smtp_sink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devserver {
namespace {

// MSG_NOSIGNAL turns a vanished peer into a failed send instead of a SIGPIPE that would end the
// test program.
bool send_line(int connection, const std::string& line) {
  const std::string text = line + "\r\n";
  return ::send(connection, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
}

// The next line without its CRLF, reading more into `buffer` as needed; false when the peer is gone.
bool read_line(int connection, std::string& buffer, std::string& line) {
  for (;;) {
    const auto end = buffer.find("\r\n");
    if (end != std::string::npos) {
      line = buffer.substr(0, end);
      // Bytes after the CRLF stay in the buffer, so two commands that arrive in one packet are
      // returned by two calls.
      buffer.erase(0, end + 2);
      return true;
    }
    char chunk[4096];
    const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, std::size_t(n));
  }
}

// Turns "RCPT TO:<x>" into "x"; the empty sender "<>" and a line without "<" both give an empty
// string.
std::string between_angles(const std::string& text) {
  const auto open = text.find('<'), close = text.rfind('>');
  return open == std::string::npos || close < open ? "" : text.substr(open + 1, close - open - 1);
}

}  // namespace

SmtpSink::SmtpSink() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Port 0 in the zeroed address lets the system choose a free port, which getsockname then
  // reports. If a step fails, port_ stays 0.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(listener_, 4) == 0 &&
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port_ = ntohs(address.sin_port);
  }
  thread_ = std::thread([this] { serve(); });
}

SmtpSink::~SmtpSink() {
  stopping_ = true;
  thread_.join();
  ::close(listener_);
}

std::vector<ReceivedMail> SmtpSink::mails() const {
  std::lock_guard lock(mutex_);
  return mails_;
}

void SmtpSink::serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // Waits at most 50 ms at a time, so that stopping_ is noticed soon even when nobody connects.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    talk(connection);
    ::close(connection);
  }
}

void SmtpSink::talk(int connection) {
  std::string buffer, line;
  ReceivedMail mail;
  send_line(connection, "220 sink ready");
  while (read_line(connection, buffer, line)) {
    const std::string verb = line.substr(0, 4);
    if (verb == "EHLO" || verb == "HELO") {
      send_line(connection, "250 sink");
    } else if (verb == "MAIL") {
      mail.mail_from = between_angles(line);
      send_line(connection, "250 OK");
    } else if (verb == "RCPT") {
      mail.recipients.push_back(between_angles(line));
      send_line(connection, "250 OK");
    } else if (verb == "DATA") {
      // Lines are kept as received, each with its CRLF, up to the line that is a single dot.
      send_line(connection, "354 go on");
      while (read_line(connection, buffer, line) && line != ".") mail.message += line + "\r\n";
      {
        // Stored before the reply goes out: a client that has seen "250 taken" will find its mail
        // in mails().
        std::lock_guard lock(mutex_);
        mails_.push_back(mail);
      }
      // One connection may carry several mails, so the recipients must not run over into the next.
      mail = {};
      send_line(connection, "250 taken");
    } else if (verb == "QUIT") {
      send_line(connection, "221 bye");
      return;
    } else {
      send_line(connection, "250 OK");
    }
  }
}

}  // namespace devserver
