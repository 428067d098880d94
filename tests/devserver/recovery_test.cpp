#include <gtest/gtest.h>

#include <filesystem>

#include "devserver/db.h"
#include "devserver/recovery.h"
#include "devserver/recovery_limiter.h"
#include "tests/devserver/devserver_fixture.h"
#include "tests/devserver/raw_client.h"
#include "tests/devserver/smtp_sink.h"

namespace devserver {
namespace {

using platform::Json;
using platform::member_text;

// The one line of a mail that starts with `label`, without the label; "" when there is none.
std::string line_after(const std::string& mail, const std::string& label) {
  const auto start = mail.find("\n" + label);
  if (start == std::string::npos) return "";
  const auto from = start + 1 + label.size();
  return mail.substr(from, mail.find_first_of("\r\n", from) - from);
}

std::string temporary_password_in(const std::string& mail) {
  return line_after(mail, "Temporary password: ");
}

class RecoveryTest : public DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    register_and_login("dora", "secret-1", {{"email", "Dora@Example.org"}});
  }
  Json recover(const std::string& inp_info) { return post("get_password", {{"inp_info", inp_info}}); }
  // Recovers and returns the temporary password of the mail that it sent.
  std::string mailed_password(const std::string& inp_info) {
    const std::size_t before = outbox_mails().size();
    recover(inp_info);
    const auto mails = outbox_mails();
    EXPECT_EQ(mails.size(), before + 1);
    return mails.size() > before ? temporary_password_in(mails.back()) : "";
  }
  std::string error_of(const Json& reply) { return member_text(reply, "error"); }
};

// The reply of a recovery: the mail-sent message and no password, whatever was asked.
void expect_mail_sent(const Json& reply) {
  EXPECT_EQ(reply.size(), 4u) << reply.dump();
  EXPECT_EQ(member_text(reply, "error"), "0");
  EXPECT_EQ(member_text(reply, "msg"), "msg_password_mail_sent");
  EXPECT_FALSE(member_text(reply, "msg_en").empty());
  EXPECT_EQ(member_text(reply, "password"), "");
}

TEST_F(RecoveryTest, TemporaryPasswordGoesToTheAccountsMailAndNeverIntoTheReply) {
  for (const char* inp_info : {"dora", "dora@example.ORG"}) {
    SCOPED_TRACE(inp_info);
    const Json reply = recover(inp_info);
    expect_mail_sent(reply);
    const auto mails = outbox_mails();
    ASSERT_FALSE(mails.empty());
    const std::string mail = mails.back();
    EXPECT_EQ(line_after(mail, "To: "), "Dora@Example.org");
    const std::string temporary = temporary_password_in(mail);
    EXPECT_EQ(temporary.size(), 12u) << mail;
    EXPECT_EQ(reply.dump().find(temporary), std::string::npos);
  }
  EXPECT_EQ(outbox_mails().size(), 2u);
  // The outbox holds secrets: only the server's user may read it.
  for (const auto& entry : std::filesystem::directory_iterator(outbox_dir_of(options()))) {
    const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    EXPECT_EQ(entry.status().permissions() & others, std::filesystem::perms::none) << entry.path();
  }
  // Asking for a temporary password takes nothing away: the old password still logs in.
  EXPECT_EQ(error_of(login("dora", "secret-1")), "0");
}

TEST_F(RecoveryTest, TemporaryPasswordWorksOnceAndThenIsThePassword) {
  const std::string first = mailed_password("dora");
  const std::string second = mailed_password("dora");
  ASSERT_FALSE(second.empty());
  // Only the newest mailed password counts.
  EXPECT_EQ(error_of(login("dora", first)), "1");
  const Json record = login("dora", second);
  EXPECT_EQ(error_of(record), "0");
  EXPECT_EQ(record.dump().find(second), std::string::npos) << "the password is not sent back";
  // Used, it has become the password: the old one is gone and it goes on working as the password.
  EXPECT_EQ(error_of(login("dora", "secret-1")), "1");
  EXPECT_EQ(error_of(login("dora", second)), "0");
  // Once the password is changed it does not work again as a temporary password.
  const Json changed = post("change_password", {{"user_id", member_text(record, "user_id")},
                                                {"user_lang", "en"}, {"password_new", "secret-2"},
                                                {"password_re_new", "secret-2"},
                                                {"user_password", second}});
  EXPECT_EQ(error_of(changed), "0") << changed.dump();
  EXPECT_EQ(error_of(login("dora", second)), "1");
  EXPECT_EQ(error_of(login("dora", "secret-2")), "0");
}

TEST_F(RecoveryTest, TemporaryPasswordExpiresAfterAnHour) {
  const std::string temporary = mailed_password("dora");
  {
    auto db = Database::open(options().db);
    ASSERT_TRUE(db);
    auto connection = db->lease();
    ASSERT_TRUE(Query(*connection, "UPDATE password_resets SET expires_at = expires_at - ?1",
                      std::int64_t(kTemporaryPasswordLifetime.count()))
                    .run());
  }
  EXPECT_EQ(error_of(login("dora", temporary)), "1");
  EXPECT_EQ(error_of(login("dora", "secret-1")), "0");
}

TEST_F(RecoveryTest, UnknownAccountGetsTheSameReplyAndNoMail) {
  register_and_login("noemail", "secret-1");
  const Json known = recover("dora");
  expect_mail_sent(known);
  for (const char* inp_info : {"nobody", "nobody@example.org", "", "noemail"}) {
    SCOPED_TRACE(inp_info);
    EXPECT_EQ(recover(inp_info), known);
  }
  EXPECT_EQ(outbox_mails().size(), 1u);
}

TEST_F(RecoveryTest, RecoveryIsLimitedPerAccountAndPerNetwork) {
  auto refused = [](const Json& reply) {
    return member_text(reply, "error") == "1" && member_text(reply, "msg") == "msg_reset_limited";
  };
  // An account's name and e-mail address, in any case, count as one.
  for (const char* inp_info : {"dora", "Dora@Example.org", "DORA"}) expect_mail_sent(recover(inp_info));
  EXPECT_TRUE(refused(recover("dora@example.org")));
  EXPECT_TRUE(refused(recover("dora")));
  // An unknown one is limited as typed, so that the limit says nothing about which accounts exist.
  for (int i = 0; i < kRecoveriesPerAccount; ++i) expect_mail_sent(recover("nobody"));
  EXPECT_TRUE(refused(recover("Nobody")));
  EXPECT_EQ(outbox_mails().size(), std::size_t(kRecoveriesPerAccount));
  // Per client network, whatever the account; every loopback address is the same network.
  for (int i = 2 * kRecoveriesPerAccount; i < kRecoveriesPerNetwork; ++i) {
    expect_mail_sent(recover("someone" + std::to_string(i)));
  }
  const std::string body = platform::encode_form(form("get_password", {{"inp_info", "someone-else"}})).body;
  RawClient other_loopback(server->port(), "127.0.0.2");
  other_loopback.send(post_header(options().action_path, body.size()) + body);
  EXPECT_NE(other_loopback.read_until_closed(std::chrono::seconds(30)).find("msg_reset_limited"), std::string::npos);
}

class ProxiedRecoveryTest : public RecoveryTest {
 protected:
  Options options() const override {
    Options o = RecoveryTest::options();
    o.trusted_proxy = "127.0.0.1";
    return o;
  }
  Json recover_for(const std::string& client, const std::string& inp_info) {
    const HttpReply reply = send(form("get_password", {{"inp_info", inp_info}}), {{"X-Forwarded-For", client}});
    return platform::parse_json(reply.body).value_or(Json());
  }
};

// Behind a trusted proxy the limit counts the network of the client it names, and no one else's
// X-Forwarded-For is believed.
TEST_F(ProxiedRecoveryTest, TheProxysClientIsCountedAndNoOneElsesHeaderIsBelieved) {
  for (int i = 0; i < kRecoveriesPerNetwork; ++i) {
    expect_mail_sent(recover_for("10.9.8.7, 203.0.113.5", "someone" + std::to_string(i)));
  }
  EXPECT_EQ(member_text(recover_for("203.0.113.77", "someone-else"), "msg"), "msg_reset_limited");
  expect_mail_sent(recover_for("198.51.100.7", "someone-else"));
  // From another address the header is only text: the request counts as loopback's, which is free.
  const std::string body = platform::encode_form(form("get_password", {{"inp_info", "another"}})).body;
  std::string request = post_header(options().action_path, body.size());
  request.insert(request.size() - 2, "X-Forwarded-For: 203.0.113.5\r\n");
  RawClient elsewhere(server->port(), "127.0.0.2");
  elsewhere.send(request + body);
  EXPECT_NE(elsewhere.read_until_closed(std::chrono::seconds(30)).find("msg_password_mail_sent"), std::string::npos);
}

TEST(RecoveryLimit, ClientsAreCountedByNetwork) {
  const std::pair<const char*, const char*> cases[] = {
      {"127.0.0.1", "loopback"},
      {"127.3.2.1", "loopback"},
      {"::1", "loopback"},
      {"::ffff:127.0.0.1", "loopback"},
      {"203.0.113.7", "203.0.113.0/24"},
      {"203.0.113.250", "203.0.113.0/24"},
      {"::ffff:203.0.113.9", "203.0.113.0/24"},
      {"203.0.114.7", "203.0.114.0/24"},
      {"2001:db8:1:2::5", "2001:db8:1:2::/64"},
      {"2001:db8:1:2:ffff:1:2:3", "2001:db8:1:2::/64"},
      {"2001:db8:1:3::5", "2001:db8:1:3::/64"},
      {"", ""},
  };
  for (const auto& [address, network] : cases) EXPECT_EQ(client_network(address), network) << address;
}

class SmtpRecoveryTest : public RecoveryTest {
 protected:
  Options options() const override {
    Options o = RecoveryTest::options();
    o.smtp_url = sink.url();
    o.mail_from = "accounts@example.org";
    return o;
  }
  SmtpSink sink;
};

TEST_F(SmtpRecoveryTest, WithAnSmtpServerTheMailGoesThere) {
  expect_mail_sent(recover("dora"));
  const auto mails = sink.mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].mail_from, "accounts@example.org");
  EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"Dora@Example.org"});
  const std::string temporary = temporary_password_in(mails[0].message);
  EXPECT_EQ(temporary.size(), 12u) << mails[0].message;
  EXPECT_TRUE(outbox_mails().empty());
  EXPECT_EQ(error_of(login("dora", temporary)), "0");
}

}  // namespace
}  // namespace devserver
