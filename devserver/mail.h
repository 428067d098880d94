#pragma once
// Outgoing mail: through an SMTP server (libcurl) when one is set, otherwise into the outbox folder
// beside the database, one .eml file a message, for the developer to open.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace devserver {

struct Options;

struct Mail {
  std::string to;  // one address
  std::string subject;  // ASCII
  std::string text;     // UTF-8, lines ending in "\n"
};

class Mailer {
 public:
  virtual ~Mailer() = default;
  // Delivers the mail; false (logged, without the mail's text) when it cannot.
  virtual bool send(const Mail& mail) = 0;
};

// The SMTP mailer for `options.smtp_url`, or the outbox mailer when that is "".
std::unique_ptr<Mailer> make_mailer(const Options& options);
std::unique_ptr<Mailer> make_smtp_mailer(std::string url, std::string from);
// Keeps the newest `max_messages` messages in `folder`, which only the server's user can read.
std::unique_ptr<Mailer> make_outbox_mailer(std::filesystem::path folder, std::string from,
                                           std::size_t max_messages = 1000);

// The message as it goes out: its headers, a blank line and the text, every line ending in CRLF.
std::string mail_message(const Mail& mail, std::string_view from);

}  // namespace devserver
