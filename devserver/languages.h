#pragma once
// The language catalogue as stored.
#include <string>
#include <string_view>

#include "devserver/db.h"

namespace devserver {

// Whether the catalogue has the language; throws when the database fails.
bool is_known_language(Connection& connection, std::string_view key);
// The key itself when the catalogue has it, else "en".
std::string known_language_or_english(Connection& connection, std::string_view key);

}  // namespace devserver
