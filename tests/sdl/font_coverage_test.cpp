// Every text the development server's language packs hold can be drawn: the app's fonts have a
// glyph for each character of each language (Vietnamese stacks its diacritics on Latin letters).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "devserver/seed_files.h"
#include "platform/base/json.h"
#include "platform/base/utf8.h"
#include "platform/sdl/font_library.h"

namespace platform {
namespace {

TEST(FontCoverage, TheFontsDrawEveryCharacterOfEveryLanguagePack) {
  FontLibrary fonts;
  ASSERT_FALSE(TTF_GlyphIsProvided32(fonts.font(20, false), 0x4E00)) << "the check tells a missing glyph";
  int packs = 0;
  for (const devserver::SeedFile& file : devserver::seed_files()) {
    if (!file.name.starts_with("lang/")) continue;
    ++packs;
    const auto pack = parse_json(file.content);
    ASSERT_TRUE(pack && pack->is_object()) << file.name;
    for (const char* table : {"framework", "app"}) {
      const Json* texts = member(*pack, table);
      ASSERT_TRUE(texts && texts->is_object()) << file.name << " " << table;
      for (const auto& [key, text] : texts->items()) {
        for (char32_t c : utf8_decode(json_as_text(text))) {
          if (c < 0x20) continue;
          for (bool bold : {false, true}) {
            EXPECT_TRUE(TTF_GlyphIsProvided32(fonts.font(20, bold), Uint32(c)))
                << file.name << " \"" << key << "\": U+" << std::hex << std::uint32_t(c) << (bold ? " (bold)" : "");
          }
        }
      }
    }
  }
  EXPECT_EQ(packs, 5);
}

}  // namespace
}  // namespace platform
