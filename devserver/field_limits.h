#pragma once
// The longest text each form field may hold. Every request's fields are checked against these before
// its operation runs, so that no oversized value reaches a hash, a query or a cache; the operations
// then check their own fields' meaning (and lengths in characters).
#include <cstddef>
#include <optional>
#include <string>

#include "devserver/form.h"

namespace devserver {

inline constexpr std::size_t kMaxUserNameChars = 40;
inline constexpr std::size_t kMaxPasswordBytes = 128;
inline constexpr std::size_t kMaxReviewChars = 2000;
inline constexpr std::size_t kMaxAppIdBytes = 100;
inline constexpr std::size_t kMaxSearchChars = 100;
inline constexpr std::size_t kMaxEmailBytes = 254;
// The limit of a field not named in the table, and of every field's name.
inline constexpr std::size_t kMaxOtherFieldBytes = 256;
inline constexpr std::size_t kMaxFieldNameBytes = 64;

// The limit in bytes of the field `name` (a character takes at most four bytes of UTF-8).
std::size_t max_field_bytes(std::string_view name);

// The name of the first text field (or field name) longer than its limit, or nothing when all fit.
std::optional<std::string> overlong_field(const Form& form);

}  // namespace devserver
