/*
 * Builds mail messages and stores them as files in an outbox folder, or picks the SMTP mailer when
 * a URL is set. A message is written under a temporary name, renamed to its final .eml name once
 * complete, and then the oldest files over the limit are removed. One mutex covers the whole of a
 * send, so the running number and the clean-up are not shared between threads.
 */
#include "devserver/mail.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <mutex>
#include <random>
#include <vector>

#include "devserver/log.h"
#include "devserver/options.h"

namespace devserver {
namespace {

std::string utc_time(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, format, &utc);
  return text;
}

std::string message_id() {
  std::random_device random;
  char id[64];
  std::snprintf(id, sizeof id, "<%08x%08x@tolvek-devserver>", random(), random());
  return id;
}

class OutboxMailer : public Mailer {
 public:
  OutboxMailer(std::filesystem::path folder, std::string from, std::size_t max_messages)
      : folder_(std::move(folder)), from_(std::move(from)), max_messages_(max_messages) {}

  bool send(const Mail& mail) override {
    std::lock_guard lock(mutex_);
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(folder_, error);
    // Applied on each send, so a folder that existed before is narrowed to its owner as well.
    fs::permissions(folder_, fs::perms::owner_all, error);
    // Named by time and a running number, so that the names sort in the order sent, and a random
    // part, so that servers sharing the outbox never take the same name.
    std::random_device random;
    char number[32];
    std::snprintf(number, sizeof number, "%06llu-%08x", static_cast<unsigned long long>(++sent_),
                  random());
    const std::string name = utc_time("%Y%m%d-%H%M%S-") + number;
    const fs::path file = folder_ / (name + ".eml");
    // A reader looking for .eml files never meets a half-written message, and drop_oldest() passes
    // over this one.
    const fs::path part = folder_ / (name + ".part");
    {
      std::ofstream out(part, std::ios::binary);
      fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write, error);
      out << mail_message(mail, from_);
      // Forces the buffered bytes out, so that a full disk shows here and not in the destructor,
      // which reports nothing.
      if (!out.flush()) {
        log("mail: cannot write to the outbox " + folder_.string());
        fs::remove(part, error);
        return false;
      }
    }
    fs::rename(part, file, error);
    if (error) {
      log("mail: cannot write to the outbox " + folder_.string());
      return false;
    }
    drop_oldest();
    return true;
  }

 private:
  // Sorting by name is sorting by time, as the names start with a fixed-width UTC time. With a
  // limit of 1000 and 1003 messages, indexes 0 to 2 are removed, since 3 + 1000 is no longer below
  // 1003.
  void drop_oldest() {
    std::vector<std::filesystem::path> messages;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
      if (entry.path().extension() == ".eml") messages.push_back(entry.path());
    }
    if (messages.size() <= max_messages_) return;
    std::sort(messages.begin(), messages.end());
    for (std::size_t i = 0; i + max_messages_ < messages.size(); ++i) {
      std::filesystem::remove(messages[i], error);
    }
  }

  const std::filesystem::path folder_;
  const std::string from_;
  const std::size_t max_messages_;
  std::mutex mutex_;
  std::uint64_t sent_ = 0;
};

}  // namespace

// Puts the address and the subject into the headers as they are, so neither may hold a line break.
std::string mail_message(const Mail& mail, std::string_view from) {
  std::string out;
  out += "Date: " + utc_time("%a, %d %b %Y %H:%M:%S +0000") + "\r\n";
  out += "From: " + std::string(from) + "\r\n";
  out += "To: " + mail.to + "\r\n";
  out += "Subject: " + mail.subject + "\r\n";
  out += "Message-ID: " + message_id() + "\r\n";
  out += "MIME-Version: 1.0\r\n";
  out += "Content-Type: text/plain; charset=utf-8\r\n";
  out += "Content-Transfer-Encoding: 8bit\r\n";
  out += "\r\n";
  for (char c : mail.text) {
    // Expects bare "\n" line ends: "a\nb" becomes "a\r\nb", but a "\r\n" already in the text would
    // become "\r\r\n".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::unique_ptr<Mailer> make_outbox_mailer(std::filesystem::path folder, std::string from,
                                           std::size_t max_messages) {
  return std::make_unique<OutboxMailer>(std::move(folder), std::move(from), max_messages);
}

std::unique_ptr<Mailer> make_mailer(const Options& options) {
  if (!options.smtp_url.empty()) return make_smtp_mailer(options.smtp_url, options.mail_from);
  return make_outbox_mailer(outbox_dir_of(options), options.mail_from);
}

}  // namespace devserver
