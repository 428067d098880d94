#pragma once
// A minimal SMTP server on an ephemeral loopback port that takes every mail and keeps it: the
// envelope recipients and the message as received.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devserver {

struct ReceivedMail {
  std::string mail_from;
  std::vector<std::string> recipients;
  std::string message;
};

class SmtpSink {
 public:
  SmtpSink();
  ~SmtpSink();
  SmtpSink(const SmtpSink&) = delete;
  SmtpSink& operator=(const SmtpSink&) = delete;

  std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
  std::vector<ReceivedMail> mails() const;

 private:
  void serve();
  void talk(int connection);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<ReceivedMail> mails_;
  std::thread thread_;
};

}  // namespace devserver
