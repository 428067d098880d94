/*
 * Checks what mask_secrets makes of a text that may hold passwords. A value is to come back as ***
 * when the name of its JSON member or form field contains "password", whatever the case of its
 * letters, while the word in ordinary prose or inside a value changes nothing. The first table
 * holds plain text, form bodies and well-formed JSON, the second holds JSON-like text that a
 * strict parser rejects, and the last test is about nesting depth. The tables compare the whole
 * output, so a lost or altered neighbour fails as well as a secret that shows through.
 */
#include "framework/net/secret_mask.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvek {
namespace {

struct Case {
  std::string in;
  std::string out;
};

TEST(SecretMask, HidesPasswordValuesInJsonAndForms) {
  // In well-formed JSON the mask is a string even where the value was a number: 123 becomes "***",
  // so the result still parses. Text before the JSON, such as "Server response:", has to survive.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"{\"password\":\"p\",\"user\":\"u\"}", "{\"password\":\"***\",\"user\":\"u\"}"},
      {"Server response:{\"a\":{\"new_Password\":\"x\"}}", "Server response:{\"a\":{\"new_Password\":\"***\"}}"},
      {"[{\"user_password\":123}]", "[{\"user_password\":\"***\"}]"},
      {"function=login&user_password=s%20ecret&x=1", "function=login&user_password=***&x=1"},
      {"{\"msg\":\"wrong password\"}", "{\"msg\":\"wrong password\"}"},  // only member names count
      {"password is not json {", "password is not json {"},
      {"login_password=s1 then {\"ok\":1}", "login_password=*** then {\"ok\":1}"},
      {"{\"echo\":\"function=login&user_password=s2&x=1\"}", "{\"echo\":\"function=login&user_password=***&x=1\"}"},
      {"{\"pass\\u0077ord\":\"s3\"}", "{\"password\":\"***\"}"},  // the name written with an escape
  };
  for (const Case& c : cases) EXPECT_EQ(mask_secrets(c.in), c.out) << c.in;
}

// Replies the strict parser refuses still carry their secrets in plain sight.
TEST(SecretMask, HidesPasswordValuesInTextThatIsNotStrictJson) {
  // Here a bare value gets a bare mask: 12345 becomes *** without quotes, and an object is
  // replaced whole, nested secrets included. The escaped quote in s\"8 must not end the value
  // early, or the 8 would show. A value that is cut short is masked to the end of the text, and no
  // closing quote is added.
  const Case cases[] = {
      {"{\"password\":\"s1\"} trailing", "{\"password\":\"***\"} trailing"},
      {"{\"a\":1}{\"user_password\":\"s2\"}", "{\"a\":1}{\"user_password\":\"***\"}"},
      {"{\"msg\":\"\xFF\",\"password\":\"s3\"}", "{\"msg\":\"\xFF\",\"password\":\"***\"}"},
      {"{\"msg\":\"a\tb\",\"password\" : \"s4\"}", "{\"msg\":\"a\tb\",\"password\" : \"***\"}"},
      {"{\"msg\":\"\\ud800\",\"password\":\"s5\"}", "{\"msg\":\"\\ud800\",\"password\":\"***\"}"},
      {"{\"n\":1e999,\"password\":\"s6\"}", "{\"n\":1e999,\"password\":\"***\"}"},
      {"{'password':'s7','user':'u'}", "{'password':'***','user':'u'}"},
      {"{\"Password2\":\"s\\\"8\",\"n\":1e999}", "{\"Password2\":\"***\",\"n\":1e999}"},
      {"{\"password\":12345,\"n\":1e999}", "{\"password\":***,\"n\":1e999}"},
      {"{\"password\":{\"old\":\"s9\",\"new\":[\"s10\"]},\"n\":1e999}", "{\"password\":***,\"n\":1e999}"},
      {"{\"user\":\"u\",\"password\":\"s11", "{\"user\":\"u\",\"password\":\"***"},  // cut short
      {"Send Post: function=login&login_password=s12 (again)", "Send Post: function=login&login_password=*** (again)"},
      {"{\"password\":\"\"} x", "{\"password\":\"\"} x"},  // nothing to hide
  };
  for (const Case& c : cases) EXPECT_EQ(mask_secrets(c.in), c.out) << c.in;
}

TEST(SecretMask, DeeplyNestedReplyIsMasked) {
  // 70,000 open brackets are enough to exhaust the stack of code that recurses once for each
  // level.
  const std::string deep = std::string(70'000, '[') + std::string(70'000, ']');
  const std::string reply = "{\"error\":\"0\",\"user_password\":\"s\",\"list\":" + deep + "}";
  EXPECT_EQ(mask_secrets(reply), "{\"error\":\"0\",\"user_password\":\"***\",\"list\":" + deep + "}");
}

}  // namespace
}  // namespace tolvek
