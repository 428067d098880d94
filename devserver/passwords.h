#pragma once
// Password hashing (Argon2id through libsodium) and temporary passwords.
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// The encoded Argon2id hash (salt and parameters included), or nothing (logged) when libsodium
// cannot hash, e.g. out of memory.
std::optional<std::string> hash_password(std::string_view password);

// False for a wrong password and for an empty or malformed hash (accounts without a password).
bool verify_password(std::string_view password, const std::string& hash);

// Twelve characters from an alphabet without look-alikes, from libsodium's random source.
std::string temporary_password();

}  // namespace devserver
