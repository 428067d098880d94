/*
 * Checks the dev server's account functions by posting forms and reading the JSON replies:
 * registration, login, profile and password changes, avatars, and what one user may see of
 * another. Many cases first make an account with register_and_login and take the user_id from its
 * record for later posts. A reply's error is "0" on success and "1" on a refusal, which also names
 * its reason by a message key. AvatarTest extends the plain fixture with a ready account and a
 * form that carries a file.
 */
#include <gtest/gtest.h>

#include "devserver/avatar.h"
#include "devserver/seed.h"
#include "platform/image/jpeg_codec.h"
#include "platform/image/png_codec.h"
#include "tests/devserver/devserver_fixture.h"

namespace devserver {
namespace {

using platform::Json;
using platform::member_text;

std::string error_of(const Json& reply) { return member_text(reply, "error"); }

// The key is compared exactly, but the English text only has to be there, so its wording may
// change. These are expectations, not assertions, so a loop goes on to its next case after a
// failure.
void expect_refused(const Json& reply, const std::string& msg_key) {
  EXPECT_EQ(error_of(reply), "1") << reply.dump();
  EXPECT_EQ(member_text(reply, "msg"), msg_key) << reply.dump();
  EXPECT_FALSE(member_text(reply, "msg_en").empty());
}

// Adds nothing to the fixture; it gives these tests a suite name of their own, and AvatarTest
// builds on it.
class AccountsTest : public DevServerTest {};

TEST_F(AccountsTest, RegistrationFormListsEditableFieldRecords) {
  const Json reply = post("show_register");
  const Json* list = platform::member(reply, "list_info");
  // Has to stop here on failure, since the loop dereferences the list.
  ASSERT_TRUE(list && list->is_array());
  std::vector<std::string> ids;
  for (const Json& field : *list) {
    ids.push_back(member_text(field, "id_name"));
    EXPECT_FALSE(member_text(field, "title").empty());
    EXPECT_FALSE(member_text(field, "title_en").empty());
    EXPECT_FALSE(member_text(field, "type_update").empty());
    EXPECT_TRUE(platform::member(field, "val"));
  }
  // A children's game asks for a user name, a password and, optionally, an e-mail address.
  EXPECT_EQ(ids, (std::vector<std::string>{"user_name", "password", "password_re", "email"}));
  EXPECT_EQ(member_text((*list)[1], "type_update"), "3");  // the password is masked
  EXPECT_EQ(member_text((*list)[3], "type_update"), "5");
  EXPECT_NE(member_text((*list)[3], "title_en").find("optional"), std::string::npos);
  for (const Json& field : *list) EXPECT_FALSE(field.contains("val_update_en")) << "no choice to make";
}

// Fields the forms no longer ask for are not taken, and an account is made without them.
TEST_F(AccountsTest, TheFormsTakeNoPhoneAddressGenderOrStatus) {
  // Sent with the registration and again with the update, so both forms have to pass over them.
  // The two rows left in list_info show that they did.
  const Fields unasked = {{"name", "Full Name"}, {"sdt", "0123"}, {"address", "1 Main St"}, {"sex", "9"},
                          {"status", "Hello"}};
  const Json record = register_and_login("kim", "secret-1", unasked);
  ASSERT_EQ(error_of(record), "0");
  std::vector<std::string> ids;
  for (const Json& field : record["list_info"]) ids.push_back(member_text(field, "id_name"));
  // An e-mail that was never given still has its row, with an empty value.
  EXPECT_EQ(ids, (std::vector<std::string>{"user_name", "email"}));
  EXPECT_EQ(profile_value(record, "email"), "");
  Fields update = {{"user_id", member_text(record, "user_id")}, {"user_lang", "en"}, {"email", "kim@example.org"}};
  update.insert(update.end(), unasked.begin(), unasked.end());
  update.emplace_back("user_password", "secret-1");
  const Json updated = post("update_account", update);
  EXPECT_EQ(error_of(updated), "0");
  EXPECT_EQ(updated["list_info"].size(), 2u);
  EXPECT_EQ(profile_value(updated, "email"), "kim@example.org");
  // The ranking names the player by the user name.
  post("update_scores_player", {{"id_app", "test.app"}, {"scores", "5"}, {"type", "0"},
                                {"id_user", member_text(record, "user_id")}, {"lang_user", "en"},
                                {"user_password", "secret-1"}});
  EXPECT_EQ(member_text(post("list_top_player", {{"id_app", "test.app"}})[0], "name"), "kim");
}

TEST_F(AccountsTest, NoReplyCarriesThePasswordBack) {
  // A password this unusual will not turn up in a reply by chance, so a plain search of the dumped
  // JSON is enough.
  const Json record = register_and_login("pia", "Unusual-secret-9", {{"email", "pia@example.org"}});
  const std::string id = member_text(record, "user_id");
  ASSERT_FALSE(id.empty());
  const struct {
    const char* function;
    Fields fields;
  } asks[] = {
      {"login", {{"login_username", "pia"}, {"login_password", "Unusual-secret-9"}}},
      {"update_account", {{"user_id", id}, {"user_lang", "fr"}, {"email", "pia@example.net"}, {"user_password", "Unusual-secret-9"}}},
      {"get_user_by_id", {{"user_id", id}, {"user_lang", "en"}, {"user_password", "Unusual-secret-9"}}},
  };
  for (const auto& ask : asks) {
    SCOPED_TRACE(ask.function);
    const Json reply = post(ask.function, ask.fields);
    // Success is checked too, because a refusal would hold no password either and the search would
    // then prove nothing.
    EXPECT_EQ(error_of(reply), "0");
    EXPECT_EQ(reply.dump().find("Unusual-secret-9"), std::string::npos) << reply.dump();
  }
}

TEST_F(AccountsTest, LoginReplyIsTheUserRecord) {
  const Json record = register_and_login("anna", "secret-1", {{"email", "anna@example.org"}});
  EXPECT_EQ(error_of(record), "0");
  EXPECT_EQ(member_text(record, "msg"), "msg_login_success");
  EXPECT_FALSE(member_text(record, "user_id").empty());
  EXPECT_FALSE(record.contains("user_password"));
  EXPECT_EQ(member_text(record, "user_lang"), "en");
  EXPECT_EQ(member_text(record, "avatar"), "");
  EXPECT_EQ(profile_value(record, "user_name"), "anna");
  EXPECT_EQ(profile_value(record, "email"), "anna@example.org");
  // Login by e-mail works too, without regard to case.
  EXPECT_EQ(error_of(login("ANNA@example.org", "secret-1")), "0");
}

// Quotes, a semicolon, a comment sign, % and _ could each change a query they were pasted into, so
// the values have to come back unchanged. The last login puts % in place of the name's closing
// dashes, which a LIKE comparison would match.
TEST_F(AccountsTest, RegistrationStoresSqlMetacharactersLiterally) {
  const std::string name = "Robert'); DROP TABLE users;--";
  const std::string email = "50%_off'\"quoted\"@example.org";
  const Json record = register_and_login(name, "secret-1", {{"email", email}});
  EXPECT_EQ(profile_value(record, "user_name"), name);
  EXPECT_EQ(profile_value(record, "email"), email);
  EXPECT_EQ(error_of(login(kDemoUserName, kDemoPassword)), "0");  // the table is still there
  // A wildcard in the user name matches only itself.
  expect_refused(login("Robert'); DROP TABLE users;%", "secret-1"), "msg_login_failed");
}

struct RegistrationRefusal {
  const char* what;
  Fields fields;
  const char* msg;
};

TEST_F(AccountsTest, RegistrationRefusesBadFields) {
  register_and_login("taken", "secret-1", {{"email", "taken@example.org"}});
  const RegistrationRefusal cases[] = {
      {"short name", {{"user_name", "ab"}, {"password", "secret-1"}}, "msg_user_name_invalid"},
      {"at sign", {{"user_name", "a@b"}, {"password", "secret-1"}}, "msg_user_name_invalid"},
      {"control char", {{"user_name", "bad\nname"}, {"password", "secret-1"}}, "msg_user_name_invalid"},
      {"no name", {{"password", "secret-1"}}, "msg_user_name_invalid"},
      {"short password", {{"user_name", "newbie"}, {"password", "12345"}}, "msg_password_short"},
      {"mismatch", {{"user_name", "newbie"}, {"password", "secret-1"}, {"password_re", "secret-2"}},
       "msg_password_mismatch"},
      {"bad e-mail", {{"user_name", "newbie"}, {"password", "secret-1"}, {"email", "nope"}},
       "msg_email_invalid"},
      {"control char in e-mail", {{"user_name", "newbie"}, {"password", "secret-1"}, {"email", "a\x01b@c.org"}},
       "msg_field_invalid"},
      {"name taken", {{"user_name", "TAKEN"}, {"password", "secret-1"}}, "msg_user_name_taken"},
      {"e-mail taken", {{"user_name", "newbie"}, {"password", "secret-1"}, {"email", "Taken@Example.org"}},
       "msg_email_taken"},
  };
  for (const RegistrationRefusal& c : cases) {
    SCOPED_TRACE(c.what);
    expect_refused(post("register", c.fields), c.msg);
  }
  // Four of the forms above had this name and password and a fault elsewhere. The login is refused
  // only if none of them left an account behind.
  expect_refused(login("newbie", "secret-1"), "msg_login_failed");
}

// A wrong password, an empty one and an unknown name all get the same message, so the reply does
// not tell which part was wrong.
TEST_F(AccountsTest, LoginRefusals) {
  register_and_login("carla", "secret-1");
  const std::pair<const char*, const char*> cases[] = {
      {"carla", "secret-2"}, {"carla", ""}, {"nobody", "secret-1"}, {"", ""}, {"mai_anh", ""},
  };
  for (const auto& [user, password] : cases) {
    SCOPED_TRACE(user);
    expect_refused(login(user, password), "msg_login_failed");
  }
}

// Both pass the early check; the database's unique index settles it.
TEST_F(AccountsTest, SameEmailRegisteredAtOnceGoesToOneAccount) {
  // Each attempt has its own user name, twin0 to twin7, so the shared e-mail is the only thing
  // that can clash.
  const int attempts = 8;
  const auto replies = at_once(attempts, [&](int i) {
    return send(form("register", {{"user_name", "twin" + std::to_string(i)}, {"password", "secret-1"},
                                  {"email", "twin@example.org"}}));
  });
  int created = 0;
  for (const HttpReply& reply : replies) {
    ASSERT_EQ(reply.status, 200) << reply.body;
    // A body that does not parse becomes an empty Json. It has no error "0", so it lands in the
    // refusal branch and fails there.
    const Json json = platform::parse_json(reply.body).value_or(Json());
    if (error_of(json) == "0") {
      ++created;
    } else {
      expect_refused(json, "msg_email_taken");
    }
  }
  EXPECT_EQ(created, 1);
}

// Two passwords travel in these posts: user_password proves who is asking, and the password row is
// the old one as typed into the form. Each has its own refusal, msg_auth_failed and
// msg_password_wrong.
TEST_F(AccountsTest, ChangePasswordChecksTheUserAndBothPasswords) {
  const Json record = register_and_login("emil", "secret-1");
  const std::string id = member_text(record, "user_id");
  auto change = [&](const Fields& rows, const std::string& user_password) {
    Fields fields = {{"user_id", id}, {"user_lang", "en"}};
    fields.insert(fields.end(), rows.begin(), rows.end());
    fields.emplace_back("user_password", user_password);
    return post("change_password", fields);
  };
  const Fields good = {{"password", "secret-1"}, {"password_new", "secret-9"}, {"password_re_new", "secret-9"}};
  expect_refused(change(good, "wrong"), "msg_auth_failed");
  expect_refused(change(good, ""), "msg_auth_failed");
  expect_refused(change({{"password", "wrong"}, {"password_new", "secret-9"}, {"password_re_new", "secret-9"}},
                        "secret-1"),
                 "msg_password_wrong");
  // No old password is sent here or in the next case, and still the fault in the new pair is what
  // gets reported.
  expect_refused(change({{"password_new", "secret-9"}, {"password_re_new", "secret-8"}}, "secret-1"),
                 "msg_password_mismatch");
  expect_refused(change({{"password_new", "123"}, {"password_re_new", "123"}}, "secret-1"),
                 "msg_password_short");
  // Goes through with the same old password, which also shows that none of the refusals above
  // changed it.
  const Json changed = change(good, "secret-1");
  EXPECT_EQ(error_of(changed), "0");
  EXPECT_EQ(member_text(changed, "msg"), "msg_password_changed");
  expect_refused(login("emil", "secret-1"), "msg_login_failed");
  EXPECT_EQ(error_of(login("emil", "secret-9")), "0");
}

TEST_F(AccountsTest, UpdateAccountNeedsTheUsersPassword) {
  const Json record = register_and_login("fred", "secret-1");
  register_and_login("gina", "secret-2");
  const std::string id = member_text(record, "user_id");
  // Wrong password, another user's password, an unknown id: all refused, nothing changed.
  const Fields attempts[] = {
      {{"user_id", id}, {"user_lang", "en"}, {"email", "hacked@example.org"}, {"user_password", "secret-2"}},
      {{"user_id", id}, {"user_lang", "en"}, {"email", "hacked@example.org"}},
      {{"user_id", "999999"}, {"user_lang", "en"}, {"email", "hacked@example.org"}, {"user_password", "secret-1"}},
  };
  // The first attempt uses gina's password, which is valid but for another account; the second
  // sends none. An unknown id gets the same key as a wrong password.
  for (const Fields& fields : attempts) expect_refused(post("update_account", fields), "msg_auth_failed");
  EXPECT_EQ(profile_value(login("fred", "secret-1"), "email"), "");

  const Json updated = post("update_account", {{"user_id", id}, {"user_lang", "fr"}, {"email", "fred@example.org"},
                                               {"user_password", "secret-1"}});
  EXPECT_EQ(error_of(updated), "0");
  EXPECT_EQ(member_text(updated, "msg"), "msg_update_success");
  EXPECT_FALSE(updated.contains("user_password"));  // the client keeps it
  EXPECT_EQ(member_text(updated, "user_lang"), "fr");
  EXPECT_EQ(profile_value(updated, "email"), "fred@example.org");
  // Read back through a new login, since the update's own reply could echo the form without
  // anything being stored.
  EXPECT_EQ(profile_value(login("fred", "secret-1"), "email"), "fred@example.org");
  EXPECT_EQ(profile_value(login("gina", "secret-2"), "email"), "");
}

// Makes a PNG of one flat colour. A std::string keeps its length and so can carry zero bytes, and
// substr can cut it short to make a damaged file.
std::string png_of(int width, int height, platform::Rgba32 colour) {
  platform::Image image(width, height);
  image.fill({0, 0, width, height}, colour);
  const auto bytes = platform::encode_png(image);
  return {bytes.begin(), bytes.end()};
}

class AvatarTest : public AccountsTest {
 protected:
  // File name and type claim a PNG whatever the bytes are, so a refusal has to come from the
  // contents.
  platform::PostForm update_form(const std::string& bytes, const std::string& password) {
    platform::PostForm f = form("update_account", {{"user_id", id}, {"user_lang", "en"}, {"email", "hana@example.org"}});
    f.add_bytes("avatar", std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "avatar.png", "image/png");
    f.add_field("user_password", password);
    return f;
  }
  void SetUp() override {
    // The base fixture goes first, as the registration below posts to its server.
    AccountsTest::SetUp();
    id = member_text(register_and_login("hana", "secret-1"), "user_id");
  }
  std::string id;
};

TEST_F(AvatarTest, UploadedAvatarIsServedAsPngAndReplacesTheOldOne) {
  // The longer side is brought down to 256, so the height becomes 300 * 256 / 600 = 128. Scaling a
  // flat colour leaves its pixel values alone, so one pixel can be compared exactly.
  const HttpReply first = send(update_form(png_of(600, 300, {200, 30, 40, 255}), "secret-1"));
  const auto record = platform::parse_json(first.body);
  ASSERT_TRUE(record);
  EXPECT_EQ(member_text(*record, "error"), "0");
  const std::string url = member_text(*record, "avatar");
  // rfind with position 0 tests only the start of the string: the server's public address, then
  // the user's id. What follows the dash is left open.
  ASSERT_EQ(url.rfind(server->public_url() + "/media/avatars/u" + id + "-", 0), 0u) << url;

  const HttpReply picture = get(url);
  EXPECT_EQ(picture.status, 200);
  EXPECT_EQ(picture.content_type, "image/png");
  const auto image = platform::decode_png(std::span(
      reinterpret_cast<const std::uint8_t*>(picture.body.data()), picture.body.size()));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 256);  // scaled to fit, keeping its shape
  EXPECT_EQ(image->height(), 128);
  EXPECT_EQ(image->get_pixel32(10, 10), (platform::Rgba32{200, 30, 40, 255}));

  // The login record carries the same address; a second upload gets a new one and the old file goes.
  EXPECT_EQ(member_text(login("hana", "secret-1"), "avatar"), url);
  const HttpReply second = send(update_form(png_of(64, 64, {0, 0, 255, 255}), "secret-1"));
  const std::string second_url = member_text(*platform::parse_json(second.body), "avatar");
  EXPECT_NE(second_url, url);
  EXPECT_EQ(get(second_url).status, 200);
  EXPECT_EQ(get(url).status, 404);
}

TEST_F(AvatarTest, AvatarThatIsNoPictureIsRefused) {
  const std::string png = png_of(8, 8, {1, 2, 3, 255});
  // No picture at all, half of a valid PNG, and a whole PNG one pixel too wide. The last is just 1
  // pixel high, so its width is the only thing against it.
  const std::pair<const char*, std::string> cases[] = {
      {"text", "hello, this is no picture"},
      {"truncated png", png.substr(0, png.size() / 2)},
      {"too large", png_of(kMaxAvatarSourceSide + 1, 1, {1, 2, 3, 255})},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    const HttpReply reply = send(update_form(bytes, "secret-1"));
    // The refusal is told in the JSON, while the HTTP status stays 200.
    EXPECT_EQ(reply.status, 200);
    expect_refused(*platform::parse_json(reply.body), "msg_avatar_invalid");
  }
  EXPECT_EQ(member_text(login("hana", "secret-1"), "avatar"), "");
  // The password check comes first: a stranger cannot even probe the decoder.
  expect_refused(*platform::parse_json(send(update_form(png, "wrong")).body), "msg_auth_failed");
}

// Asks for the same profile three times. With no password or a wrong one the e-mail row is missing
// altogether, std::nullopt and not an empty text; with the right one it is there.
TEST_F(AccountsTest, ProfileOfAnotherUserLeavesOutContactFields) {
  const Json record = register_and_login("ines", "secret-1", {{"email", "ines@example.org"}});
  const std::string id = member_text(record, "user_id");
  const Json seen = post("get_user_by_id", {{"user_id", id}, {"user_lang", "en"}});
  EXPECT_EQ(member_text(seen, "error"), "0");
  EXPECT_EQ(member_text(seen, "user_id"), id);
  EXPECT_FALSE(seen.contains("user_password"));
  EXPECT_EQ(profile_value(seen, "user_name"), "ines");
  EXPECT_EQ(profile_value(seen, "email"), std::nullopt);
  const Json wrong = post("get_user_by_id", {{"user_id", id}, {"user_lang", "en"}, {"user_password", "nope"}});
  EXPECT_EQ(profile_value(wrong, "email"), std::nullopt);
  const Json own = post("get_user_by_id", {{"user_id", id}, {"user_lang", "en"}, {"user_password", "secret-1"}});
  EXPECT_EQ(profile_value(own, "email"), "ines@example.org");
  // An id that no user has and one that is not a number get the same answer.
  expect_refused(post("get_user_by_id", {{"user_id", "0"}, {"user_lang", "en"}}), "msg_user_not_found");
  expect_refused(post("get_user_by_id", {{"user_id", "abc"}}), "msg_user_not_found");
}

}  // namespace
}  // namespace devserver
