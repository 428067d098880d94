/*
 * Derives an app's device id from the machine id and the app's name. read_machine_id supplies the
 * trimmed id, and app_device_id hashes it into a key and authenticates the name with that key. The
 * same pair therefore gives the same id on every run, with nothing stored.
 */
#include "platform/device/device_id.h"

#include <sodium.h>

#include <fstream>

#include "platform/base/log.h"

namespace platform {

std::string app_device_id(std::string_view machine_id, std::string_view app_name) {
  if (sodium_init() < 0) log_line("device: libsodium did not start; hashing anyway");
  unsigned char key[crypto_auth_hmacsha256_KEYBYTES] = {};
  // The key is the machine id itself, hashed to the key size so any length fits.
  crypto_hash_sha256(key, reinterpret_cast<const unsigned char*>(machine_id.data()), machine_id.size());
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(app_name.data()), app_name.size(), key);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // Half of the 32 MAC bytes at two digits each makes 32 characters; a byte 0xA7 adds "a", then
  // "7".
  for (std::size_t i = 0; i < sizeof(mac) / 2; ++i) {
    out += kHex[mac[i] >> 4];
    out += kHex[mac[i] & 15];
  }
  // The key is derived from the machine id alone, so it does not stay behind on the stack.
  sodium_memzero(key, sizeof(key));
  return out;
}

std::string read_machine_id(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) {
    log_line("device: cannot read the machine id from " + file.string());
    return "";
  }
  const auto first = line.find_first_not_of(" \t\r");
  const auto last = line.find_last_not_of(" \t\r");
  // A blank line has no first character to keep and must be caught before substr. For " ab\r",
  // first is 1 and last is 2, which keeps two characters.
  return first == std::string::npos ? "" : line.substr(first, last - first + 1);
}

}  // namespace platform
