#include "framework/net/secret_mask.h"

#include <gtest/gtest.h>

namespace tolvek {
namespace {

TEST(SecretMask, HidesPasswordValuesInJsonAndForms) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain text", "plain text"},
      {"{\"password\":\"p\",\"user\":\"u\"}", "{\"password\":\"***\",\"user\":\"u\"}"},
      {"Server response:{\"a\":{\"new_Password\":\"x\"}}", "Server response:{\"a\":{\"new_Password\":\"***\"}}"},
      {"[{\"user_password\":123}]", "[{\"user_password\":\"***\"}]"},
      {"function=login&user_password=s%20ecret&x=1", "function=login&user_password=***&x=1"},
      {"{\"msg\":\"wrong password\"}", "{\"msg\":\"wrong password\"}"},  // only member names count
      {"password is not json {", "password is not json {"},
  };
  for (const Case& c : cases) EXPECT_EQ(mask_secrets(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tolvek
