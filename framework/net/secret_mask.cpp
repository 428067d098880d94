#include "framework/net/secret_mask.h"

#include <algorithm>
#include <cctype>

#include "platform/base/json.h"

namespace tolvek {

namespace {

constexpr std::string_view kSecretWord = "password";

std::string lower_case(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower;
}

bool names_password(std::string_view name) { return lower_case(name).find(kSecretWord) != std::string::npos; }

std::string mask_pairs(std::string_view text, std::string_view lower);

// Recurses once a level: the parse has bounded the depth. A string value may itself carry a form
// or JSON text with a secret in it (a request echoed back).
void mask_json(platform::Json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (names_password(it.key()) && !it.value().is_null()) {
        it.value() = std::string(kMaskedValue);
      } else {
        mask_json(it.value());
      }
    }
  } else if (value.is_array()) {
    for (auto& element : value) mask_json(element);
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    const std::string lower = lower_case(text);
    if (lower.find(kSecretWord) != std::string::npos) value = mask_pairs(text, lower);
  }
}

bool is_quote(char c) { return c == '"' || c == '\''; }

// Letters of a member or field name, which runs on past the secret word: "password_2", "password%5B%5D".
bool in_name(unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == '%' || c >= 0x80; }

// Where an unquoted value (a number, a word, a form value) ends.
bool ends_bare_value(char c) {
  return std::isspace(static_cast<unsigned char>(c)) || is_quote(c) || c == ',' || c == '}' || c == ']' ||
         c == '&' || c == ';';
}

std::size_t skip_spaces(std::string_view text, std::size_t i) {
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

// The closing quote of the string that opens at `i`, or the end of a text cut short.
std::size_t closing_quote(std::string_view text, std::size_t i) {
  const char quote = text[i];
  for (++i; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == quote) {
      return i;
    }
  }
  return text.size();
}

// Just past the bracket that closes the one at `i`, or the end of a text cut short.
std::size_t past_closing_bracket(std::string_view text, std::size_t i) {
  std::size_t depth = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (is_quote(c)) {
      i = closing_quote(text, i);
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return i + 1;
    }
  }
  return text.size();
}

struct Span {
  std::size_t begin, end;
};

// What to hide of the value that starts at `i`: the inside of a quoted string, a whole object or
// array, or a bare word.
Span value_span(std::string_view text, std::size_t i) {
  if (i == text.size()) return {i, i};
  if (is_quote(text[i])) return {i + 1, closing_quote(text, i)};
  if (text[i] == '{' || text[i] == '[') return {i, past_closing_bracket(text, i)};
  std::size_t end = i;
  while (end < text.size() && !ends_bare_value(text[end])) ++end;
  return {i, end};
}

// The tolerant scan, for text that is not one JSON value (after a label): every name holding the
// secret word that is followed by ':' or '=' (a JSON member, quoted with either quote, or a form
// field) has its value hidden, whatever else the text holds. `lower` is the text in lower case.
std::string mask_pairs(std::string_view text, std::string_view lower) {
  std::string out;
  std::size_t copied = 0;  // text[0, copied) is in `out`
  std::size_t at = lower.find(kSecretWord);
  while (at != std::string_view::npos) {
    std::size_t i = at + kSecretWord.size();
    while (i < text.size() && in_name(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && is_quote(text[i])) ++i;
    i = skip_spaces(text, i);
    if (i < text.size() && (text[i] == ':' || text[i] == '=')) {
      const Span value = value_span(text, skip_spaces(text, i + 1));
      if (value.end > value.begin) {
        out.append(text.substr(copied, value.begin - copied)).append(kMaskedValue);
        copied = value.end;
      }
      i = value.end;
    }
    at = lower.find(kSecretWord, i);
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace

std::string mask_secrets(std::string_view text) {
  const std::string lower = lower_case(text);
  // A JSON member name may spell the word with escapes ("pass\u0077ord"): only the parse sees it.
  const bool escaped = text.find("\\u") != std::string_view::npos;
  if (!escaped && lower.find(kSecretWord) == std::string::npos) return std::string(text);  // the common case
  // JSON, possibly after a label such as "Server response:".
  const std::size_t start = text.find_first_of("{[");
  if (start != std::string_view::npos) {
    if (auto json = platform::parse_json_quietly(text.substr(start))) {
      mask_json(*json);
      return mask_pairs(text.substr(0, start), std::string_view(lower).substr(0, start)) +
             platform::to_json_text(*json);
    }
  }
  return mask_pairs(text, lower);
}

}  // namespace tolvek
