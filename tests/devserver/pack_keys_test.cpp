// Every text the framework and the game show is read through a helper that takes a text key and
// the English default. These tests walk the source tree for those keys and check that each
// language pack of the development server has a real translation of every one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/messages.h"
#include "devserver/seed_files.h"
#include "devserver/users.h"
#include "framework/hub/pref_keys.h"
#include "platform/base/json.h"

namespace devserver {
namespace {

namespace fs = std::filesystem;
using platform::Json;

struct Source {
  std::string name;  // relative to the source tree, e.g. "scene/kit.cpp"
  std::string text;
};

// A key and its English default as the code passes them, and where.
struct TextUse {
  std::string key, english, where;
  friend bool operator==(const TextUse&, const TextUse&) = default;
};

struct Token {
  enum class Kind { Word, Text, Punct, Other };
  Kind kind;
  std::string value;  // a Text's value: escapes resolved, adjacent literals joined
  int line;
};

char unescaped(char c) {
  switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    default: return c;  // \" \\ \'
  }
}

bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// C++ source as words, string literals and brackets; comments and character literals dropped.
std::vector<Token> tokens_of(std::string_view s) {
  std::vector<Token> out;
  int line = 1;
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return k < s.size() ? s[k] : '\0'; };
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '/' && at(i + 1) == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && at(i + 1) == '*') {
      for (i += 2; i < s.size() && !(s[i] == '*' && at(i + 1) == '/'); ++i) line += s[i] == '\n';
      i += 2;
    } else if (c == '"') {
      const int start_line = line;
      std::string value;
      for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
          value += unescaped(s[++i]);
        } else {
          value += s[i];
        }
      }
      ++i;
      if (!out.empty() && out.back().kind == Token::Kind::Text) {
        out.back().value += value;  // "a" "b" is one literal
      } else {
        out.push_back({Token::Kind::Text, value, start_line});
      }
    } else if (c == '\'' && (i == 0 || !is_word_char(s[i - 1]))) {  // not a digit separator
      for (++i; i < s.size() && s[i] != '\''; ++i) i += s[i] == '\\';
      ++i;
    } else if (is_word_char(c)) {
      const std::size_t start = i;
      while (i < s.size() && is_word_char(s[i])) ++i;
      out.push_back({Token::Kind::Word, std::string(s.substr(start, i - start)), line});
    } else {
      const bool bracket = std::string_view("()[]{},").find(c) != std::string_view::npos;
      out.push_back({bracket ? Token::Kind::Punct : Token::Kind::Other, std::string(1, c), line});
      ++i;
    }
  }
  return out;
}

// A name followed by a bracketed list: a call, a declaration or a definition.
struct Call {
  std::string name;
  std::vector<std::vector<Token>> args;  // split at the list's own commas
  int line;
};

std::vector<Call> calls_of(const std::vector<Token>& t) {
  std::vector<Call> out;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].kind != Token::Kind::Word || t[i + 1].value != "(") continue;
    Call call{t[i].value, {{}}, t[i].line};
    int depth = 0;
    for (std::size_t j = i + 2; j < t.size(); ++j) {
      const Token& k = t[j];
      if (k.kind == Token::Kind::Punct) {
        if (k.value == "(" || k.value == "[" || k.value == "{") {
          ++depth;
        } else if (k.value == ")" || k.value == "]" || k.value == "}") {
          if (depth-- == 0) break;
        } else if (depth == 0) {  // a comma of this list
          call.args.emplace_back();
          continue;
        }
      }
      call.args.back().push_back(k);
    }
    out.push_back(std::move(call));
  }
  return out;
}

bool is_literal(const std::vector<Token>& arg) { return arg.size() == 1 && arg[0].kind == Token::Kind::Text; }

bool declares(const std::vector<Token>& param, std::string_view name) {
  return param.size() >= 2 && param.back().kind == Token::Kind::Word && param.back().value == name;
}

// The text helpers are the functions declared with a parameter `key` followed by one named
// `english` (localized, the scene's label helpers, ...); a call of one with string literals in
// those places is a use. Calls that forward a key they were given have nothing to check.
std::vector<TextUse> text_uses(const std::vector<Source>& sources) {
  std::vector<std::pair<const Source*, std::vector<Call>>> parsed;
  std::map<std::string, std::set<std::size_t>> helpers;  // name -> positions of `key`
  for (const Source& source : sources) {
    parsed.emplace_back(&source, calls_of(tokens_of(source.text)));
    for (const Call& call : parsed.back().second) {
      for (std::size_t j = 0; j + 1 < call.args.size(); ++j) {
        if (declares(call.args[j], "key") && declares(call.args[j + 1], "english")) helpers[call.name].insert(j);
      }
    }
  }
  std::vector<TextUse> uses;
  for (const auto& [source, calls] : parsed) {
    for (const Call& call : calls) {
      const auto helper = helpers.find(call.name);
      if (helper == helpers.end()) continue;
      for (std::size_t j : helper->second) {
        if (j + 1 < call.args.size() && is_literal(call.args[j]) && is_literal(call.args[j + 1])) {
          uses.push_back({call.args[j][0].value, call.args[j + 1][0].value,
                          source->name + ":" + std::to_string(call.line)});
        }
      }
    }
  }
  return uses;
}

TEST(TextKeyScan, FindsEveryCallOfATextHelperHoweverItIsWritten) {
  const std::vector<Source> sources = {
      {"helpers.h",
       "std::string localized(const Prefs* prefs, std::string_view key, std::string_view english);\n"
       "std::string localized(const Scene& scene, std::string_view key, std::string_view english);\n"
       "Label& localize_label(Texts& texts, Label& label, const std::string& key,\n"
       "                      const std::string& english) {\n"
       "  label.text = localized(label.scene(), key, english);  // forwards: nothing to check\n"
       "}\n"
       "void set_lang_data(const std::string& s_key_title, const std::string& s_key_tip);\n"},
      {"uses.cpp", R"src(
        a(localized(scene(), "one_line", "One line"));
        b(localized(prefs,
                    "broken_up",
                    "Broken up"));
        c(localized(scene(), "joined", "First half, "
                                       "second half"));
        d(localized(scene(), /* why */ "commented", "With \"quotes\"\nand a new line"));
        localize_label(texts, add_label(scene, obj, "text", "", 24, {1, 1}), "nested", "Nested");
        // localized(scene(), "in_a_comment", "In a comment");
        log("localized(scene(), \"in_a_text\", \"In a text\")");
        const char quote = '"'; e(localized(scene(), "after_quote", "After a quote character"));
        row->set_lang_data("title_key", "tip_key");
        icon_button(scene, parent, art, "btn_lang", "language", place);
      )src"},
  };
  const std::vector<TextUse> expected = {
      {"one_line", "One line", "uses.cpp:2"},
      {"broken_up", "Broken up", "uses.cpp:3"},
      {"joined", "First half, second half", "uses.cpp:6"},
      {"commented", "With \"quotes\"\nand a new line", "uses.cpp:8"},
      {"nested", "Nested", "uses.cpp:9"},
      {"after_quote", "After a quote character", "uses.cpp:12"},
  };
  EXPECT_EQ(text_uses(sources), expected);
}

// A pack key written as a text and followed by another text that is no key, "key", "English":
// also in the tables of keys and defaults that are no call of a helper ({"key_tab", "Tab"}).
std::vector<TextUse> keyed_texts(const std::vector<Source>& sources, const std::set<std::string>& keys) {
  const auto is_key_like = [](const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
  };
  std::vector<TextUse> uses;
  for (const Source& source : sources) {
    const std::vector<Token> t = tokens_of(source.text);
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
      if (t[i].kind != Token::Kind::Text || t[i + 1].value != "," || t[i + 2].kind != Token::Kind::Text) continue;
      if (!keys.contains(t[i].value) || is_key_like(t[i + 2].value)) continue;
      uses.push_back({t[i].value, t[i + 2].value, source.name + ":" + std::to_string(t[i].line)});
    }
  }
  return uses;
}

std::vector<Source> code_sources() {
  std::vector<Source> sources;
  const fs::path root = TOLVEK_SOURCE_DIR;
  for (const char* folder : {"framework", "game", "scene"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const fs::path& path = entry.path();
      if (path.extension() != ".cpp" && path.extension() != ".h") continue;
      std::ifstream in(path, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      sources.push_back({fs::relative(path, root).generic_string(), text.str()});
    }
  }
  return sources;
}

// The tables a key may be in: the framework's texts in "framework", the game's in "app"; the
// scene authors both, the framework's windows and the game's screens.
std::vector<std::string> tables_for(const std::string& where) {
  if (where.starts_with("framework/")) return {"framework"};
  if (where.starts_with("game/")) return {"app"};
  return {"framework", "app"};
}

// Texts that another language rightly writes as English does: the same word in that language.
// Any other text of a pack that equals the English one is an untranslated English default.
const std::set<std::pair<std::string, std::string>> kSameAsEnglish = {
    {"fr", "Zoom"}, {"es", "Zoom"}, {"de", "Zoom"},  // the painting screen's zoom caption
    {"fr", "six"},                                    // the grown-up gate's digit 6
    {"es", "Error"},                                  // the developer-mode error title
    {"es", "No"},                                     // a question's second answer
    {"de", "Vibration"},                              // the settings row
};
const char* const kLanguages[] = {"en", "vi", "fr", "es", "de"};

Json pack(const std::string& language) {
  const auto text = seed_file("lang/" + language + ".json");
  return text ? platform::parse_json(*text).value_or(Json()) : Json();
}

// The pack's text under `key` in the first of `tables` that has it; "" when none does.
std::string text_in(const Json& pack, const std::vector<std::string>& tables, const std::string& key) {
  for (const std::string& table : tables) {
    if (pack.contains(table) && pack[table].contains(key) && pack[table][key].is_string())
      return pack[table][key].get<std::string>();
  }
  return "";
}

// A fresh install reads the code's English defaults; one with the English pack reads the pack. Both
// read the same: each key has one English text, in the code wherever it is used and in the pack.
TEST(LanguagePacks, TranslateEveryTextKeyTheCodeUsesAndTheEnglishPackIsTheCodesEnglish) {
  const std::vector<Source> sources = code_sources();
  std::vector<TextUse> uses = text_uses(sources);
  const Json english = pack("en");
  std::set<std::string> english_keys;
  for (const char* table : {"framework", "app"}) {
    for (const auto& [key, text] : english[table].items()) english_keys.insert(key);
  }
  for (TextUse& use : keyed_texts(sources, english_keys)) uses.push_back(std::move(use));
  std::map<std::string, std::set<std::string>> defaults;
  for (const TextUse& use : uses) defaults[use.key].insert(use.english);
  // The walk reaches the framework's, the scene's and the game's texts, and those of tables.
  for (const char* key : {"key_tab", "gamepad_in_menus", "gamepad_tip_b"}) EXPECT_TRUE(defaults.contains(key)) << key;
  for (const char* key : {"msg_yes", "store_reset_msg", "lost_connect", "loading", "game_title", "rate_tip"})
    EXPECT_TRUE(defaults.contains(key)) << key;
  ASSERT_GE(defaults.size(), 20u);

  std::map<std::string, Json> packs;
  for (const char* language : kLanguages) packs[language] = pack(language);
  for (const TextUse& use : uses) {
    SCOPED_TRACE(use.where + " " + use.key);
    EXPECT_FALSE(tolvek::pref_keys::is_system_key(use.key)) << "a pack may not write a key the app keeps data under";
    EXPECT_EQ(defaults[use.key].size(), 1u) << "one key, one English text";
    const std::vector<std::string> tables = tables_for(use.where);
    EXPECT_EQ(text_in(packs["en"], tables, use.key), use.english) << "the English pack and the code differ";
    for (const char* language : kLanguages) EXPECT_FALSE(text_in(packs[language], tables, use.key).empty()) << language;
  }
}

// Every pack holds the keys of the English pack and no other, each translated; the English pack
// holds only what the code or the server shows.
TEST(LanguagePacks, EveryKeyOfEveryPackIsTranslatedAndShown) {
  const std::vector<Source> sources = code_sources();
  const Json english = pack("en");
  std::set<std::string> english_keys, shown;
  for (const char* table : {"framework", "app"}) {
    for (const auto& [key, text] : english[table].items()) english_keys.insert(key);
  }
  for (const TextUse& use : text_uses(sources)) shown.insert(use.key);
  for (const TextUse& use : keyed_texts(sources, english_keys)) shown.insert(use.key);
  for (const Message& m : all_messages()) shown.insert(std::string(m.key));
  for (const ProfileField& field : profile_fields()) shown.insert(std::string(field.title));
  for (const char* key : {"field_user_name", "field_password", "field_password_re"}) shown.insert(key);
  // The desktop entry's texts, which the build takes from the packs.
  {
    std::ifstream in(fs::path(TOLVEK_SOURCE_DIR) / "packaging" / "desktop_texts.cmake");
    for (std::string word; in >> word;) {
      word = word.substr(0, word.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"));
      if (word.rfind("desktop_", 0) == 0 && english_keys.contains(word)) shown.insert(word);
    }
  }
  for (const std::string& key : english_keys) EXPECT_TRUE(shown.contains(key)) << key << " is shown nowhere";
  for (const char* language : kLanguages) {
    if (language == std::string("en")) continue;
    const Json translated = pack(language);
    for (const char* table : {"framework", "app"}) {
      SCOPED_TRACE(std::string(language) + " " + table);
      EXPECT_EQ(translated[table].size(), english[table].size());
      for (const auto& [key, text] : english[table].items()) {
        ASSERT_TRUE(translated[table].contains(key)) << key;
        const Json& own = translated[table][key];
        ASSERT_TRUE(own.is_string()) << key;
        if (own == text) EXPECT_TRUE(kSameAsEnglish.contains({language, text.get<std::string>()})) << key << " is English";
      }
    }
  }
}

}  // namespace
}  // namespace devserver
