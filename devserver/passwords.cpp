/*
 * Hashes and checks passwords and makes temporary ones through libsodium. Each function first
 * calls sodium_ready, whose static runs the library's initialisation once and shares the result.
 */
#include "devserver/passwords.h"

#include <sodium.h>

#include "devserver/log.h"

namespace devserver {
namespace {

bool sodium_ready() {
  // sodium_init returns 1 when the library is already initialised, so only a negative value counts
  // as failure; the first result is kept.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::optional<std::string> hash_password(std::string_view password) {
  char out[crypto_pwhash_STRBYTES];
  if (!sodium_ready() ||
      crypto_pwhash_str_alg(out, password.data(), password.size(),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    log("passwords: hashing failed");
    return std::nullopt;
  }
  return std::string(out);
}

bool verify_password(std::string_view password, const std::string& hash) {
  // crypto_pwhash_STRBYTES includes the terminating zero, so a hash that fits is shorter.
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES || !sodium_ready()) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string temporary_password() {
  static constexpr std::string_view alphabet = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  sodium_ready();
  std::string out;
  for (int i = 0; i < 12; ++i) out += alphabet[randombytes_uniform(std::uint32_t(alphabet.size()))];
  return out;
}

}  // namespace devserver
