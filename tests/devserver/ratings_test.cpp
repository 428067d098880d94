/*
 * Checks how a user's rating of an app is stored, replaced, refused and read back through the
 * server's get_rate and submit_rate requests. The fixture registers one user, and its helpers send
 * that user's id with a password that a test can swap for a wrong one. Stars are sent counted from
 * zero and returned counted from one, so the expected values are one higher than the submitted
 * ones.
 */
#include <gtest/gtest.h>

#include "platform/base/utf8.h"
#include "tests/devserver/devserver_fixture.h"

namespace devserver {
namespace {

using platform::Json;
using platform::member_text;

class RatingsTest : public DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    id = member_text(register_and_login("tove", "secret-1"), "user_id");
  }
  // Returns the raw reply rather than JSON, because a user without a rating gets an empty body,
  // which does not parse.
  HttpReply get_rate(const std::string& app_id = "test.app", const std::string& password = "secret-1") {
    return send(form("get_rate", {{"user_id", id}, {"user_lang", "en"}, {"app_id", app_id},
                                  {"user_password", password}}));
  }
  // star is text from "0" to "4", or "-1" for a review without stars.
  Json submit(const std::string& review, const std::string& star, const std::string& password = "secret-1") {
    return post("submit_rate", {{"app_id", "test.app"}, {"inp_review", review}, {"star_feedback", star},
                                {"user_id", id}, {"user_lang", "en"}, {"user_password", password}});
  }
  std::string id;
};

TEST_F(RatingsTest, NoRatingYetIsAnEmptyReply) {
  const HttpReply reply = get_rate();
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "");
}

TEST_F(RatingsTest, SubmittedRatingComesBackWithStarsCountedFromOne) {
  EXPECT_EQ(member_text(submit("Lovely pictures", "3"), "error"), "0");
  const auto rating = platform::parse_json(get_rate().body);
  ASSERT_TRUE(rating);
  // The whole object is compared, so an extra member would fail too. The submitted "3" comes back
  // as "4", still as text.
  EXPECT_EQ(*rating, Json::parse(R"({"comment":"Lovely pictures","star":"4"})"));
  EXPECT_EQ(get_rate("another.app").body, "");

  // A later rating replaces it; a review without stars has no "star".
  submit("Changed my mind", "-1");
  EXPECT_EQ(*platform::parse_json(get_rate().body), Json::parse(R"({"comment":"Changed my mind"})"));
  submit("", "0");
  EXPECT_EQ(*platform::parse_json(get_rate().body), Json::parse(R"({"star":"1"})"));
}

TEST_F(RatingsTest, RefusedRatingsChangeNothing) {
  // This rating is the witness: the last check expects it back unchanged, with "4" read as "5".
  submit("First", "4");
  struct Case {
    const char* what;
    std::string review, star, password, msg;
  } cases[] = {
      {"wrong password", "Fake", "0", "wrong", "msg_auth_failed"},
      {"no stars, no text", "   ", "-1", "secret-1", "msg_rate_invalid"},
      {"star out of range", "Text", "5", "secret-1", "msg_rate_invalid"},
      {"star not a number", "Text", "two", "secret-1", "msg_rate_invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json reply = submit(c.review, c.star, c.password);
    EXPECT_EQ(member_text(reply, "error"), "1");
    EXPECT_EQ(member_text(reply, "msg"), c.msg);
  }
  EXPECT_EQ(*platform::parse_json(get_rate().body), Json::parse(R"({"comment":"First","star":"5"})"));
}

TEST_F(RatingsTest, OnlyTheOwnerSeesTheRating) {
  submit("Mine alone", "2");
  // Makes "secret-2" a valid password of another account; the requests below still carry the first
  // user's id.
  register_and_login("ulla", "secret-2");
  for (const char* password : {"", "wrong", "secret-2"}) {
    SCOPED_TRACE(password);
    const auto reply = platform::parse_json(get_rate("test.app", password).body);
    ASSERT_TRUE(reply);
    EXPECT_EQ(member_text(*reply, "error"), "1");
    EXPECT_EQ(member_text(*reply, "msg"), "msg_auth_failed");
    EXPECT_FALSE(reply->contains("comment"));
  }
  EXPECT_EQ(member_text(*platform::parse_json(get_rate().body), "comment"), "Mine alone");
}

// URL-encoded, a review of 1,000 Vietnamese characters is well over 8 KiB.
TEST_F(RatingsTest, LongVietnameseReviewIsStored) {
  // Decoded to code points, so that indexing below picks whole letters and not single bytes.
  const auto letters = platform::utf8_decode("ạảấầẩẫậắằẳẵặẹẻẽếềểễệỉịọỏốồổỗộớờởỡợụủứừửữựỳỵỷỹ");
  std::string review;
  for (std::size_t i = 0; i < 1000; ++i) platform::utf8_append(review, letters[i % letters.size()]);
  // Guards the premise of the test: each letter takes three bytes in UTF-8 and each byte three
  // characters when escaped, so 1000 letters make 9000 characters, above 8192.
  ASSERT_GT(platform::url_escape(review).size(), 8u * 1024);
  EXPECT_EQ(member_text(submit(review, "4"), "error"), "0");
  // The full text must come back, so a review cut short on the way in or out fails here.
  EXPECT_EQ(member_text(*platform::parse_json(get_rate().body), "comment"), review);
}

}  // namespace
}  // namespace devserver
