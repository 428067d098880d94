/*
 * Turns UTF-8 bytes into code points and back, and measures, cuts and checks UTF-8 text. Decoding
 * and validation both step through the text with decode_one, so the text utf8_valid turns down is
 * the text in which utf8_decode puts a U+FFFD for a bad byte.
 */
#include "platform/base/utf8.h"

#include <cstdint>
#include <cstring>

namespace platform {

namespace {
// Decodes one code point at s[i]; returns its length in bytes (0 when malformed).
std::size_t decode_one(std::string_view s, std::size_t i, char32_t& out) {
  const unsigned char b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  std::size_t len;
  char32_t cp;
  if ((b0 & 0xE0) == 0xC0) len = 2, cp = b0 & 0x1F;
  else if ((b0 & 0xF0) == 0xE0) len = 3, cp = b0 & 0x0F;
  else if ((b0 & 0xF8) == 0xF0) len = 4, cp = b0 & 0x07;
  else return 0;
  // Checked before the continuation bytes are read, so a sequence cut short by the end of s counts
  // as malformed.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const unsigned char b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The smallest code point that needs each length, to turn down overlong forms: C0 80 gives cp 0,
  // below kMin[2].
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return len;
}
}  // namespace

std::vector<char32_t> utf8_decode(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    char32_t c;
    const std::size_t n = decode_one(s, i, c);
    out.push_back(n ? c : 0xFFFD);
    // A bad byte moves one on, so E2 82 41 gives U+FFFD twice and then 'A'.
    i += n ? n : 1;
  }
  return out;
}

void utf8_append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::size_t utf8_length(std::string_view s) { return utf8_decode(s).size(); }

std::string utf8_prefix(std::string_view s, std::size_t max_bytes) {
  if (s.size() <= max_bytes) return std::string(s);
  // s is longer than max_bytes here, so s[end] exists. Cutting 61 E2 82 AC at 3 steps back to 1
  // and leaves "a".
  std::size_t end = max_bytes;
  // Back to the first byte of the code point the cut falls in (a continuation byte is 10xxxxxx).
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80 && max_bytes - end < 3) --end;
  return std::string(s.substr(0, end));
}

bool utf8_valid(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    // ASCII, most of most texts, eight bytes at a time.
    std::uint64_t word;
    // The mask picks the top bit of each byte, so byte order does not matter; memcpy allows an
    // unaligned address.
    if (i + 8 <= s.size() && (std::memcpy(&word, s.data() + i, 8), (word & 0x8080808080808080ull) == 0)) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c;
    const std::size_t n = decode_one(s, i, c);
    if (!n) return false;
    i += n;
  }
  return true;
}

}  // namespace platform
