#pragma once
// Account recovery: "get_password" mails a temporary password to the account's own address and
// never puts it into the reply. The temporary password is kept only as an Argon2id hash; it works
// for one login within its lifetime and then becomes the account's password, while the old
// password keeps working until then.
#include <chrono>
#include <string_view>

#include "devserver/db.h"
#include "devserver/users.h"

namespace devserver {

inline constexpr std::chrono::seconds kTemporaryPasswordLifetime{3600};

// True when `password` is the account's pending temporary password, which then replaces the
// account's password and is no longer pending.
bool redeem_temporary_password(Connection& connection, const User& user, std::string_view password);

// Drops the account's pending temporary password (after it set a new password of its own).
bool forget_temporary_password(Connection& connection, std::int64_t user_id);

}  // namespace devserver
