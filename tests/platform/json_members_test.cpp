// for_each_member against whole texts: what each member reads as, and which texts are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/json.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

class JsonMembersTest : public ::testing::Test {
 protected:
  // googletest builds a fresh fixture for each test, so captured lines never reach the next test;
  // within a test they pile up until clear().
  testsupport::LogCapture log_;

  // Each visited member as "name=text" (json_as_text of the scalar), "name{}" for a container.
  std::vector<std::string> visits(const std::string& text, bool& read) {
    std::vector<std::string> seen;
    // A null scalar marks a container, so the lambda must test the pointer before reading it.
    // Names gathered before a failure stay in seen, because the result goes out separately through
    // read.
    read = for_each_member(text, [&seen](const std::string& name, const Json* scalar) {
      seen.push_back(scalar ? name + "=" + json_as_text(*scalar) : name + "{}");
    });
    return seen;
  }
};

// nested(3) is "[[[]]]"; an object around it adds one more level.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(JsonMembersTest, MembersReadAsTheirValues) {
  struct Case {
    std::string text;
    // The text with a NUL inside gives its length, 7, because a plain literal would end at the
    // NUL. The big number is 2^64 + 1, which no double holds exactly, so it reads as 2^64.
    // nested(kMaxJsonDepth - 1) inside its object reaches the limit exactly.
    std::vector<std::string> seen;
  } cases[] = {
      {R"({})", {}},
      {" \t\r\n{ \"a\" : \"b\" } \n", {"a=b"}},
      {R"({"key":"fr","lang_app":"{\"hi\":\"Bonjour\"}"})", {"key=fr", R"(lang_app={"hi":"Bonjour"})"}},
      // Numbers as the grammar writes them, zero with any exponent among them.
      {R"({"z":0e296,"y":0E-296,"n":-0.0,"x":1.5,"e":2.5e3,"i":-12,"u":18446744073709551615})",
       {"z=0", "y=0", "n=-0", "x=1.5", "e=2500", "i=-12", "u=18446744073709551615"}},
      // Past 64 bits, the nearest double.
      {R"({"big":18446744073709551617,"neg":-9223372036854775809,"tiny":1e-400})",
       {"big=18446744073709551616", "neg=-9223372036854775808", "tiny=0"}},
      {R"({"t":true,"f":false,"n":null})", {"t=true", "f=false", "n="}},
      // Escapes, a pair of surrogates among them, and text that is already UTF-8.
      {R"({"s":"a\"b\\c\/d\b\f\n\r\t","u":"\u00e9\u20AC\ud83d\ude00","raw":"été 😀"})",
       {"s=a\"b\\c/d\b\f\n\r\t", "u=é€😀", "raw=été 😀"}},
      {R"({"nul":"a\u0000b"})", {std::string("nul=a\0b", 7)}},
      // Containers are announced and skipped whole, whatever they hold.
      {R"({"o":{"k":[1,{"deep":"x"}],"s":"}"},"a":[],"after":"yes"})", {"o{}", "a{}", "after=yes"}},
      {"{\"list\":" + nested(kMaxJsonDepth - 1) + ",\"after\":1}", {"list{}", "after=1"}},
      // A name given twice is visited twice, in order.
      {R"({"a":"1","a":"2"})", {"a=1", "a=2"}},
  };
  for (const Case& c : cases) {
    bool read = false;
    EXPECT_EQ(visits(c.text, read), c.seen) << c.text;
    EXPECT_TRUE(read) << c.text;
  }
  // Nothing clears the log in the loop, so this one check covers every accepted text.
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(JsonMembersTest, TextsThatAreNotOneObjectAreRefusedWithOneLogLine) {
  struct Case {
    std::string text;
    // A fragment the log line must contain, which tells one refusal from another. For {"a":01} it
    // is about a comma: the 0 is already a whole number, and the 1 stands where a comma or brace
    // belongs.
    const char* why;
  } cases[] = {
      {"", "empty"},
      {"  ", "empty"},
      {R"(["a"])", "not an object"},
      {R"("a")", "not an object"},
      {"12", "not an object"},
      {R"({"a":1} {"b":2})", "more after the object"},
      {R"({"a":1,})", "member name expected"},
      {R"({a:1})", "member name expected"},
      {R"({"a" 1})", "colon expected"},
      {R"({"a":1 "b":2})", "comma or the end of the object"},
      {R"({"a":[1 2]})", "comma or the end of the array"},
      {R"({"a":)", "value expected"},
      {R"({"a":tru})", "unknown word"},
      {R"({"a":nul})", "unknown word"},
      {R"({"a":01})", "comma or the end of the object"},
      {R"({"a":+1})", "value expected"},
      {R"({"a":-})", "value expected"},
      {R"({"a":1.})", "digit expected after the decimal point"},
      {R"({"a":1e})", "digit expected in the exponent"},
      {R"({"a":.5})", "value expected"},
      {R"({"a":1e400})", "too large"},
      {R"({"a":"b)", "does not end"},
      {"{\"a\":\"b\tc\"}", "control character"},
      {R"({"a":"\x41"})", "unknown escape"},
      {R"({"a":"\u12G4"})", "four hex digits"},
      {R"({"a":"\ud83d"})", "lone surrogate"},
      {R"({"a":"\ud83dx"})", "lone surrogate"},
      {R"({"a":"\ud83d\u0041"})", "lone surrogate"},
      {R"({"a":"\ude00"})", "lone surrogate"},
      {std::string("{\"a\":\"b\0\"}", 10), "a NUL byte"},
      {"{\"a\":\"\xC3\"}", "invalid UTF-8"},
      {"{\"list\":" + nested(kMaxJsonDepth) + "}", "nested deeper than"},
      {"{\"list\":" + nested(100'000) + "}", "nested deeper than"},
  };
  for (const Case& c : cases) {
    // Without this the lines of earlier cases would add up, and the count below would fail from
    // the second case on.
    log_.clear();
    bool read = true;
    visits(c.text, read);
    EXPECT_FALSE(read) << c.text;
    // Ends the test when the line is absent, as the checks below index lines()[0].
    ASSERT_EQ(log_.lines().size(), 1u) << c.text;
    EXPECT_NE(log_.lines()[0].find("for_each_member"), std::string::npos) << log_.lines()[0];
    EXPECT_NE(log_.lines()[0].find(c.why), std::string::npos) << c.text << ": " << log_.lines()[0];
  }
}

TEST_F(JsonMembersTest, MembersBeforeAFaultAreVisitedAndTheLogLineSaysWhere) {
  bool read = true;
  EXPECT_EQ(visits(R"({"a":"1","b":"secret,)", read), (std::vector<std::string>{"a=1"}));
  EXPECT_FALSE(read);
  ASSERT_EQ(log_.lines().size(), 1u);
  // The offset counts from zero: the text is 21 bytes long, its last comma is byte 20, and the
  // unclosed string is noticed at the end, 21.
  EXPECT_NE(log_.lines()[0].find("at byte 21"), std::string::npos) << log_.lines()[0];
  // The fault lies inside this value, so the message may give its position but none of its text.
  EXPECT_EQ(log_.lines()[0].find("secret"), std::string::npos) << log_.lines()[0];
}

}  // namespace
}  // namespace platform
