// Account recovery ("get_password") and the temporary passwords it mails.
#include "devserver/recovery.h"

#include <chrono>

#include "devserver/context.h"
#include "devserver/log.h"
#include "devserver/passwords.h"
#include "devserver/recovery_limiter.h"

namespace devserver {
namespace {

std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// What the limit counts: an account by its id, so that its name and its e-mail address are one;
// what was typed, in lower case (user names and e-mail addresses are matched without regard to
// ASCII case), for an account that does not exist.
std::string account_key(const std::optional<User>& user, std::string_view inp_info) {
  return user ? "id:" + std::to_string(user->id) : "typed:" + ascii_lower(inp_info);
}

Mail recovery_mail(const User& user, const std::string& password) {
  // An account without a shown name is greeted by its user name.
  const std::string& greeting = user.name.empty() ? user.user_name : user.name;
  return {user.email, "Your temporary password",
          "Hello " + greeting + ",\n\n"
          "a temporary password was asked for the account \"" + user.user_name + "\".\n\n"
          "Temporary password: " + password + "\n\n"
          "It works for one login within the next hour, and from then on it is your password.\n"
          "Until then your old password keeps working. If you did not ask for it, ignore this mail.\n"};
}

// Whether or not an account matches, the reply is the same and so is the work before it: the
// temporary password is made and hashed in both cases.
Reply get_password(const Form& form, Context& context) {
  const std::string inp_info = trimmed(form.text("inp_info"));
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const std::int64_t now = unix_now();
  const auto user = find_user_by_login(*connection, inp_info);
  const Recovery allowed = allow_recovery(*connection, account_key(user, inp_info), form.client_address(), now);
  if (allowed == Recovery::Failed) return server_error_reply();
  if (allowed == Recovery::Limited) return status_reply(false, msg::reset_limited);
  const std::string password = temporary_password();
  const auto hash = hash_password(password);
  if (!hash) return server_error_reply();
  if (!Query(*connection, "DELETE FROM password_resets WHERE expires_at <= ?1", now).run()) {
    return server_error_reply();
  }
  if (user && !user->email.empty()) {
    if (!Query(*connection,
               "INSERT INTO password_resets (user_id, password_hash, expires_at) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (user_id) DO UPDATE SET password_hash = excluded.password_hash, "
               "expires_at = excluded.expires_at",
               user->id, *hash, now + kTemporaryPasswordLifetime.count())
             .run()) {
      return server_error_reply();
    }
    if (!context.mailer.send(recovery_mail(*user, password))) {
      log("recovery: the mail for account " + std::to_string(user->id) + " was not sent");
    }
  }
  platform::Json reply = status_object(true, msg::password_mail_sent);
  reply["password"] = "";
  return json_reply(reply);
}

}  // namespace

bool redeem_temporary_password(Connection& connection, const User& user, std::string_view password) {
  std::string hash;
  {
    Query pending(connection,
                  "SELECT password_hash FROM password_resets WHERE user_id = ?1 AND expires_at > ?2",
                  user.id, unix_now());
    if (!pending.next()) return false;
    // Copied out because the query ends with this block, before the slow verification and the
    // transaction.
    hash = pending.text(0);
  }
  if (!verify_password(password, hash)) return false;
  Transaction transaction(connection);
  // The && chain reaches the commit only when both writes succeeded, so the new password and the
  // removal of the pending row take effect together. The stored hash is moved over as it is,
  // without hashing again. A database failure gives false even though the password matched.
  return transaction.active() &&
         Query(connection, "UPDATE users SET password_hash = ?1 WHERE id = ?2", hash, user.id).run() &&
         forget_temporary_password(connection, user.id) && transaction.commit();
}

// Opens no transaction of its own, so redeem_temporary_password can run it inside its own.
bool forget_temporary_password(Connection& connection, std::int64_t user_id) {
  return Query(connection, "DELETE FROM password_resets WHERE user_id = ?1", user_id).run();
}

void add_recovery_operations(Operations& operations) {
  operations["get_password"] = {get_password, Runs::Hashing};
}

}  // namespace devserver
