/*
 * Checks the headless device's random numbers, which come from a seed or a script, and the table
 * that maps locale strings to language names.
 */
#include "platform/headless/headless_device.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace platform {
namespace {

// The lower bound is included and the upper one excluded. Two devices with the same seed must
// agree draw by draw.
TEST(HeadlessDevice, RandomStaysInRangeAndRepeatsWithTheSeed) {
  HeadlessDevice first, second;
  first.seed_random(7);
  second.seed_random(7);
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) {
    const int value = first.random_int(0, 100);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 100);
    EXPECT_EQ(second.random_int(0, 100), value);
    seen.insert(value);
  }
  // More than half of the 100 possible values in 500 draws rules out a generator stuck on a few.
  EXPECT_GT(seen.size(), 50u);
  // An empty or reversed range returns the lower bound instead of failing.
  EXPECT_EQ(first.random_int(5, 5), 5);
  EXPECT_EQ(first.random_int(5, 1), 5);
}

TEST(HeadlessDevice, ScriptedRandomValuesComeFirst) {
  HeadlessDevice device;
  device.script_random({42, 7});
  EXPECT_EQ(device.random_int(0, 100), 42);
  EXPECT_EQ(device.random_int(0, 100), 7);
  // With the script used up, draws follow the requested range again.
  const int next = device.random_int(0, 2);
  EXPECT_TRUE(next == 0 || next == 1);
}

// For Chinese the region or script decides between the two names, and plain "zh" means simplified.
// "eng" shows that the language part must match whole, not by its first two letters.
TEST(SystemLanguage, LocalesMapToTheLanguageNames) {
  const struct {
    const char* locale;
    const char* name;
  } cases[] = {
      {"en_US.UTF-8", "English"},         {"vi_VN", "Vietnamese"},
      {"fr", "French"},                   {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},     {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_HK", "ChineseTraditional"},    {"zh-Hant-TW", "ChineseTraditional"},
      {"zh", "ChineseSimplified"},        {"pt_BR", "Portuguese"},
      {"nb_NO.UTF-8", "Norwegian"},       {"nn_NO", "Norwegian"},
      {"sr_RS@latin", "SerboCroatian"},   {"he_IL", "Hebrew"},
      {"iw_IL", "Hebrew"},                {"hi_IN", "Hindi"},
      {"C", "Unknown"},                   {"POSIX", "Unknown"},
      {"", "Unknown"},                    {"xx_YY", "Unknown"},
      {"eng", "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(system_language_for_locale(c.locale), c.name) << c.locale;
}

TEST(SystemLanguage, NamesAreUniqueAndMapBackFromTheirCode) {
  std::set<std::string_view> names;
  for (const SystemLanguage& language : kSystemLanguages) {
    EXPECT_TRUE(names.insert(language.name).second) << language.name;
    // Both Chinese names share "zh", so that code cannot map back to each of them; entries without
    // a code have nothing to look up.
    if (!language.iso_code.empty() && language.iso_code != "zh") {
      EXPECT_EQ(system_language_for_locale(language.iso_code), language.name);
    }
  }
  EXPECT_TRUE(names.count("Unknown"));
}

}  // namespace
}  // namespace platform
