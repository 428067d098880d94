// Addresses from servers and other players' profiles reach the desktop's URL opener only when
// they are of a kind the caller expects.
#include "framework/net/url_opener.h"

#include <gtest/gtest.h>

namespace tolvek {
namespace {

TEST(UrlOpener, OpensOnlyTheKindsOfAddressTheCallerExpects) {
  struct Case {
    const char* url;
    bool any, web;
  } cases[] = {
      {"https://example.org/app", true, true},
      {"HTTP://example.org", true, true},
      {"mailto:mai@example.org", true, false},
      {"tel:+84123456", true, false},
      {"market://details?id=app", true, false},
      {"https://", false, false},           // no host
      {"http:example.org", false, false},   // not a web address without "//"
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"steam://run/1", false, false},
      {"example.org", false, false},        // no scheme
      {"https://example.org/\nrm", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_openable_address(c.url, Addresses::Any), c.any) << c.url;
    EXPECT_EQ(is_openable_address(c.url, Addresses::Web), c.web) << c.url;
  }
}

}  // namespace
}  // namespace tolvek
