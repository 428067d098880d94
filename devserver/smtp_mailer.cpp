// Mail through an SMTP server, with libcurl: smtp:// (STARTTLS when the server offers it) or
// smtps://, credentials in the URL when the server wants them.
#include <curl/curl.h>

#include <cstring>
#include <mutex>

#include "devserver/log.h"
#include "devserver/mail.h"

namespace devserver {
namespace {

// Covers the whole transfer, from connecting to the server's last answer.
constexpr long kTimeoutSeconds = 30;

// The part of the message not yet sent. It only views the text, which must outlive the transfer.
struct Source {
  std::string_view rest;
};

// libcurl calls this until it returns 0, which marks the end of the message. With room for 16384
// bytes, a message of 20000 goes out as 16384, then 3616, then 0.
std::size_t read_message(char* buffer, std::size_t size, std::size_t count, void* data) {
  auto* source = static_cast<Source*>(data);
  const std::size_t n = std::min(size * count, source->rest.size());
  std::memcpy(buffer, source->rest.data(), n);
  source->rest.remove_prefix(n);
  return n;
}

// "<address>" for the SMTP envelope.
std::string envelope(std::string_view address) { return "<" + std::string(address) + ">"; }

// Every send opens and closes its own handle, so mails share only the two constant strings.
class SmtpMailer : public Mailer {
 public:
  SmtpMailer(std::string url, std::string from) : url_(std::move(url)), from_(std::move(from)) {
    // libcurl's global setup has to come before any handle, and once is enough however many
    // mailers are made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  bool send(const Mail& mail) override {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    const std::string message = mail_message(mail, from_);
    Source source{message};
    const std::string from = envelope(from_);
    // The list copies the address, so the temporary string may go; the list itself must last until
    // the transfer is done.
    curl_slist* recipients = curl_slist_append(nullptr, envelope(mail.to).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_message);
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // Keeps libcurl from using signals for timeouts, which do not mix with a process of many
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
      log(std::string("mail: the SMTP server did not take the mail: ") + curl_easy_strerror(result));
      return false;
    }
    return true;
  }

 private:
  const std::string url_;
  const std::string from_;
};

}  // namespace

std::unique_ptr<Mailer> make_smtp_mailer(std::string url, std::string from) {
  return std::make_unique<SmtpMailer>(std::move(url), std::move(from));
}

}  // namespace devserver
