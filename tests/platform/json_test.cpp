/*
 * Checks reading JSON text into a value, looking into that value and writing it back as text. Most
 * tests parse a literal, make sure a value came back, then compare what the access helpers or the
 * writer give for it. Refused input must give no value and exactly one log line, which the
 * fixture's log capture counts. The capped reader is held to the same rules, and also has to
 * report how many list entries it left out.
 */
#include "platform/base/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_capture.h"

namespace platform {
namespace {

class JsonTest : public ::testing::Test {
 protected:
  testsupport::LogCapture log_;
  const std::vector<std::string>& lines() const { return log_.lines(); }
};

struct TextCase {
  const char* json;
  const char* text;
};

// A string reads as its bare content, so "0" and 0 give the same text, while a container reads as
// compact JSON without the input's spaces. The 20-digit case must stay an integer: as a double it
// would come out one higher, ending in 616.
TEST_F(JsonTest, ScalarsReadAsText) {
  const TextCase cases[] = {
      {"0", "0"},
      {"\"0\"", "0"},
      {"-12", "-12"},
      {"18446744073709551615", "18446744073709551615"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"1.5", "1.5"},
      {"0.1", "0.1"},
      {"1e300", "1e+300"},
      {"2.0", "2"},
      {"-0.25", "-0.25"},
      {"true", "true"},
      {"false", "false"},
      {"null", ""},
      {"\"h\\u00e9llo\"", "h\xC3\xA9llo"},
      {"[1, \"a\" , {\"b\": null}]", "[1,\"a\",{\"b\":null}]"},
  };
  for (const auto& c : cases) {
    const auto value = parse_json(c.json);
    // A refused text gives an empty optional, so the test must stop here before the value is
    // dereferenced.
    ASSERT_TRUE(value) << c.json;
    EXPECT_EQ(json_as_text(*value), c.text) << c.json;
  }
  EXPECT_TRUE(lines().empty());
}

TEST_F(JsonTest, ErrorComparesAsTextWhetherNumberOrString) {
  for (const char* reply : {R"({"error":0,"msg":"ok"})", R"({"error":"0","msg":"ok"})"}) {
    const auto value = parse_json(reply);
    ASSERT_TRUE(value) << reply;
    EXPECT_EQ(member_text(*value, "error"), "0") << reply;
    EXPECT_EQ(member_text(*value, "msg"), "ok") << reply;
  }
}

TEST_F(JsonTest, NestedObjectsKeepMemberOrder) {
  // The names are out of alphabetical order on purpose: a container that sorts its keys would give
  // a, m, z. The text has no spaces, so writing it back must give the same bytes.
  const std::string text = R"({"z":1,"a":{"y":true,"b":[2,1]},"m":"x"})";
  const auto value = parse_json(text);
  ASSERT_TRUE(value);
  EXPECT_EQ(to_json_text(*value), text);
  EXPECT_EQ(member_text(*value, "a"), R"({"y":true,"b":[2,1]})");
  std::vector<std::string> keys;
  for (const auto& [key, member_value] : value->items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));
}

TEST_F(JsonTest, AccessHelpersAreSafeOnWrongShapes) {
  const auto reply = parse_json(R"({"error":"0","list_info":[{"name":"a"},{"name":"b"}]})");
  ASSERT_TRUE(reply);
  const Json* list = member(*reply, "list_info");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(element_count(*list), 2u);
  ASSERT_NE(element(*list, 1), nullptr);
  EXPECT_EQ(member_text(*element(*list, 1), "name"), "b");

  // Two entries have the indexes 0 and 1, so 2 is the first one past the end.
  EXPECT_EQ(element(*list, 2), nullptr);
  EXPECT_EQ(element(*reply, 0), nullptr);       // an object is not an array
  EXPECT_EQ(member(*list, "name"), nullptr);     // an array is not an object
  EXPECT_EQ(member(*reply, "absent"), nullptr);
  EXPECT_EQ(member_text(*reply, "absent"), "");
  EXPECT_EQ(member_text(Json("text"), "error"), "");
  // Members of an object are counted too, although element() gives null for an object, so a count
  // above zero does not mean that element() will work.
  EXPECT_EQ(element_count(*reply), 2u);
  EXPECT_EQ(element_count(Json(5)), 0u);
}

TEST_F(JsonTest, BadInputGivesNothingAndOneLogLine) {
  // The byte FF occurs nowhere in UTF-8; in the next text C3 opens a two-byte sequence that the
  // closing quote cuts short.
  const std::string invalid_utf8 = "{\"msg\":\"a\xFF\xFE\"}";
  const std::string truncated_sequence = "[\"\xC3\"]";
  const std::string after_nul("{\"a\":1}\0{\"b\"", 13);  // the parser alone stops at the NUL
  for (const std::string& text : {std::string(""), std::string("{\"error\":"),
                                  std::string("{\"a\":1} trailing"), std::string("{'a':1}"),
                                  std::string("[1,]"), invalid_utf8, truncated_sequence, after_nul}) {
    // The loop expects one line for each text, so the lines of the one before must go first.
    log_.clear();
    EXPECT_EQ(parse_json(text), std::nullopt) << text;
    ASSERT_EQ(lines().size(), 1u) << text;
    EXPECT_NE(lines()[0].find("parse_json"), std::string::npos);
  }
}

TEST_F(JsonTest, LogLineDoesNotQuoteReplyContent) {
  // The string is never closed, so the parser fails right at the value that must stay out of the
  // log.
  EXPECT_EQ(parse_json(R"({"password":"hunter2)"), std::nullopt);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].find("hunter2"), std::string::npos) << lines()[0];
}

std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// nested_objects(2) is {"a":{"a":0}}: the 0 gives the innermost member a value and adds no level.
std::string nested_objects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  return text + "0" + std::string(depth, '}');
}

TEST_F(JsonTest, NestingDeeperThanTheLimitIsRefused) {
  // The reply object is one level itself.
  struct DepthCase {
    std::string list;
    bool taken;
  } cases[] = {
      {nested_arrays(kMaxJsonDepth - 1), true},
      {nested_objects(kMaxJsonDepth - 1), true},
      {nested_arrays(kMaxJsonDepth), false},
      {nested_objects(kMaxJsonDepth), false},
      {nested_arrays(70'000), false},  // 140 KB: reading it would recurse once a level
  };
  for (const DepthCase& c : cases) {
    log_.clear();
    // The wrapping object uses up one level, so a list of kMaxJsonDepth - 1 levels just fits and
    // one of kMaxJsonDepth is refused.
    const std::string reply = "{\"error\":\"0\",\"list\":" + c.list + "}";
    const auto value = parse_json(reply);
    if (c.taken) {
      ASSERT_TRUE(value) << c.list.size();
      EXPECT_EQ(member_text(*value, "list"), c.list);
      EXPECT_EQ(to_json_text(*value), reply);
    } else {
      EXPECT_FALSE(value) << c.list.size();
      ASSERT_EQ(lines().size(), 1u) << c.list.size();
      EXPECT_NE(lines()[0].find("nested deeper than"), std::string::npos) << lines()[0];
    }
  }
}

TEST_F(JsonTest, ACappedListKeepsItsFirstEntriesAndCountsTheRest) {
  struct CapCase {
    const char* text;
    // The cap applies to the entries of an outermost array only: nested lists stay whole, and an
    // object or a lone string passes untouched with nothing dropped. Commas and brackets inside
    // strings or nested containers do not separate entries. With five numbers and a cap of 2, two
    // are kept and three counted.
    std::size_t max;
    const char* kept;
    std::size_t dropped;
  } cases[] = {
      {R"([1,2,3,4,5])", 2, R"([1,2])", 3},
      {R"( [ {"a":[1,2,{"b":3}]} , {"a":2},[7,[8]],"x",null ] )", 1, R"([{"a":[1,2,{"b":3}]}])", 4},
      {R"([{"a":"],[{\"}"},[2,[3]],{"c":{"d":[4]}}])", 2, R"([{"a":"],[{\"}"},[2,[3]]])", 1},
      {R"(["a,b","c\\",",d"])", 1, R"(["a,b"])", 2},
      {R"([1,2])", 5, R"([1,2])", 0},
      {R"([1,2])", 2, R"([1,2])", 0},
      {R"([])", 0, R"([])", 0},
      {R"([[1],[2]])", 0, R"([])", 2},
      {R"({"a":1,"b":[2,3],"c":{"d":4}})", 1, R"({"a":1,"b":[2,3],"c":{"d":4}})", 0},
      {R"("a lone text")", 0, R"("a lone text")", 0},
  };
  for (const CapCase& c : cases) {
    // Starts at a value no case expects, so a call that leaves it unset fails even where 0 is
    // right.
    std::size_t dropped = 99;
    const auto value = parse_json_capped(c.text, c.max, dropped);
    ASSERT_TRUE(value) << c.text;
    EXPECT_EQ(to_json_text(*value), c.kept) << c.text;
    EXPECT_EQ(dropped, c.dropped) << c.text;
  }
  // The kept entries are read as parse_json reads them; a list that fits is read whole.
  for (const std::string& text : {std::string("[1,{\"a\":},3]"), std::string("[1,2,]"), std::string("[1,2"),
                                  "[" + nested_arrays(kMaxJsonDepth) + ",1,2]"}) {
    log_.clear();
    std::size_t dropped = 0;
    // With a cap of 2, the first text has its fault in the second entry, which is still kept and
    // therefore parsed.
    EXPECT_FALSE(parse_json_capped(text, 2, dropped)) << text;
    EXPECT_EQ(lines().size(), 1u) << text;
  }
}

TEST_F(JsonTest, ACappedListOfAMillionEntriesBuildsOnlyTheKeptOnes) {
  std::string text = "[";
  for (int i = 0; i < 1'000'000; ++i) text += std::string(i ? "," : "") + R"({"name":"p","scores":"1"})";
  text += "]";
  std::size_t dropped = 0;
  const auto value = parse_json_capped(text, 100, dropped);
  ASSERT_TRUE(value);
  EXPECT_EQ(element_count(*value), 100u);
  EXPECT_EQ(dropped, 999'900u);
  // Index 99 is the last of the 100 kept entries, so this shows that the list is filled up to the
  // cap.
  EXPECT_EQ(member_text(*element(*value, 99), "name"), "p");
}

TEST_F(JsonTest, WritingReplacesInvalidUtf8) {
  Json value = Json::object();
  // The value is built in memory because parse_json refuses such bytes. On writing, the stray FF
  // becomes EF BF BD, the UTF-8 form of U+FFFD.
  value["name"] = std::string("a\xFFz");
  EXPECT_EQ(to_json_text(value), "{\"name\":\"a\xEF\xBF\xBDz\"}");
}

}  // namespace
}  // namespace platform
