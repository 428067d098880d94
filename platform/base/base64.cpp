/*
 * Converts bytes to Base64 text and back. Encoding packs three bytes into a 24-bit group and cuts
 * it into four 6-bit indexes into kAlphabet. Decoding maps characters back through a table built
 * at compile time, and reject() logs the reason for each refusal.
 */
#include "platform/base/base64.h"

#include <array>

#include "platform/base/log.h"

namespace platform {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::uint8_t kNotInAlphabet = 0xff;

constexpr std::array<std::uint8_t, 256> make_sextet_table() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNotInAlphabet);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = std::uint8_t(i);
  return table;
}

constexpr std::array<std::uint8_t, 256> kSextet = make_sextet_table();

// char may be signed, so the cast keeps the index from going negative.
std::uint8_t sextet_of(char c) { return kSextet[static_cast<unsigned char>(c)]; }

std::optional<std::vector<std::uint8_t>> reject(std::string_view why) {
  log_line(std::string("Base64 decode failed: ") + std::string(why));
  return std::nullopt;
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: four bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group =
        std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    // Bytes 1, 2, 3 form 0x010203, whose indexes 0, 16, 8, 3 spell "AQID".
    text += kAlphabet[group >> 18];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    const std::uint32_t group =
        std::uint32_t(bytes[i]) << 16 | (rest == 2 ? std::uint32_t(bytes[i + 1]) << 8 : 0);
    text += kAlphabet[group >> 18];
    text += kAlphabet[(group >> 12) & 63];
    text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) return reject("length is not a multiple of four");
  std::size_t padding = 0;
  // The length is a non-zero multiple of four here, so size() - 2 is in range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t data_chars = text.size() - padding;

  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t bits = 0;
  int bit_count = 0;
  for (std::size_t i = 0; i < data_chars; ++i) {
    const std::uint8_t sextet = sextet_of(text[i]);
    // Padding is already excluded, so "A===" fails here on its second character.
    if (sextet == kNotInAlphabet) return reject("character outside the alphabet or misplaced '='");
    bits = (bits << 6 | sextet) & 0xffffff;
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      bytes.push_back(std::uint8_t(bits >> bit_count));
    }
  }
  // In "AQ==" the four bits left over are zero; "AR==" leaves a 1 and is refused, so no two texts
  // decode to the same bytes.
  if ((bits & ((1u << bit_count) - 1)) != 0) return reject("unused bits are not zero");
  return bytes;
}

}  // namespace platform
