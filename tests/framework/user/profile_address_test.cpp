// A profile's e-mail, telephone and place go into addresses as values: what a player typed there
// cannot add headers, parameters or a second recipient to the address.
#include <gtest/gtest.h>

#include "framework/user/item_user_info.h"

namespace tolvek {
namespace {

TEST(ProfileAddress, AFieldIsOneValueOfItsAddress) {
  const struct Case {
    const char* type;
    const char* value;
    const char* address;
  } cases[] = {
      {"5", "mai+art@example.org", "mailto:mai+art@example.org"},
      {"5", "mai@example.org?bcc=x@example.org&body=hi", "mailto:mai@example.org%3Fbcc%3Dx@example.org%26body%3Dhi"},
      {"8", "+84 (0)123 456", "tel:+84%20(0)123%20456"},
      {"8", "0123;ext=9", "tel:0123%3Bext%3D9"},
      {"9", "Hà Nội & Huế", "https://www.openstreetmap.org/search?query=H%C3%A0%20N%E1%BB%99i%20%26%20Hu%E1%BA%BF"},
      {"7", "https://mai.example/", "https://mai.example/"},  // a whole address of its own
  };
  for (const Case& c : cases) EXPECT_EQ(address_of_field(c.type, c.value), c.address) << c.value;
  EXPECT_EQ(address_of_field("1", "Mai"), std::nullopt);
}

}  // namespace
}  // namespace tolvek
