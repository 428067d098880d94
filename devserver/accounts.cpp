// Accounts: registration, login, profile lookup and update, password change.
#include <chrono>
#include <optional>
#include <string>

#include <sodium.h>

#include "devserver/avatar.h"
#include "devserver/context.h"
#include "devserver/languages.h"
#include "devserver/passwords.h"
#include "devserver/rankings.h"
#include "devserver/recovery.h"
#include "devserver/users.h"

namespace devserver {
namespace {

using platform::Json;

// Whole seconds since the Unix epoch, from the wall clock and not a monotonic one, because the
// value is stored as created_at and must keep its meaning across restarts.
std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

Reply refuse(const Message& message) { return status_reply(false, message); }

// Builds a success reply in two layers: the status object first, then the user's record merged
// into the same object. The audience is handed on to user_record, so the caller must have settled
// who is asking before it calls this.
Reply record_reply(const User& user, Audience audience, const Message& message, const Context& context) {
  Json reply = status_object(true, message);
  reply.update(user_record(user, audience, context));
  return json_reply(reply);
}

bool email_used_by_other(Connection& connection, std::string_view email, std::int64_t user_id) {
  if (email.empty()) return false;
  Query q(connection, "SELECT 1 FROM users WHERE email = ?1 COLLATE NOCASE AND id <> ?2", email,
          user_id);
  return q.next();
}

// The form's profile fields that pass their checks, or the first refusal.
struct ProfileChanges {
  // Holds pointers to the fields, not copies, so what profile_fields() hands out must outlive this
  // object.
  std::vector<std::pair<const ProfileField*, std::string>> values;
  // When set, values holds just the fields that came before the refused one, so callers look here
  // first and store nothing.
  std::optional<Message> refusal;
};

ProfileChanges profile_changes(const Form& form) {
  ProfileChanges changes;
  for (const ProfileField& field : profile_fields()) {
    // A field missing from the form is left as it is in the database; one sent empty still goes
    // through the check and, if that passes, is stored empty.
    if (!form.has(field.id_name)) continue;
    // The trimmed text is both what is checked and what is stored, so the two cannot differ.
    std::string value = trimmed(form.text(field.id_name));
    if (auto refusal = check_profile_value(field, value)) {
      changes.refusal = refusal;
      return changes;
    }
    changes.values.emplace_back(&field, std::move(value));
  }
  return changes;
}

// Each field has its own statement, so no SQL text is ever built from input.
std::string_view update_statement(std::string_view id_name) {
  if (id_name == "email") return "UPDATE users SET email = ?1 WHERE id = ?2";
  return "";
}

enum class Stored { Done, EmailTaken, Failed };

Stored outcome(Query& update) {
  if (update.run()) return Stored::Done;
  // The e-mail is the only profile field with a unique index.
  return update.unique_violation() ? Stored::EmailTaken : Stored::Failed;
}

Stored store_profile_value(Connection& connection, std::int64_t id, const ProfileField& field,
                           const std::string& value) {
  const std::string_view sql = update_statement(field.id_name);
  // A field without a statement of its own ends as Failed here, before any query is made, and
  // reaches the client as a server error. A new profile field therefore needs its line in
  // update_statement.
  if (sql.empty()) return Stored::Failed;
  Query update(connection, sql, value, id);
  return outcome(update);
}

// Stores the checked profile values; a refusal or a server error when one cannot be stored. Two
// accounts given the same e-mail at the same moment both pass the early check, and the unique index
// refuses the second here.
std::optional<Reply> store_profile(Connection& connection, std::int64_t id, const ProfileChanges& changes) {
  // Stops at the first value that cannot be stored, with earlier ones already written. Both
  // callers therefore run this inside a transaction and return without committing when it gives a
  // reply.
  for (const auto& [field, value] : changes.values) {
    const Stored stored = store_profile_value(connection, id, *field, value);
    if (stored == Stored::EmailTaken) return refuse(msg::email_taken);
    if (stored == Stored::Failed) return server_error_reply();
  }
  return std::nullopt;
}

Reply show_register(const Form&, Context&) {
  Json reply = Json::object();
  reply["list_info"] = registration_fields();
  return json_reply(reply);
}

Reply register_user(const Form& form, Context& context) {
  const std::string user_name = trimmed(form.text("user_name"));
  // Taken as typed, unlike the user name: spaces at either end are part of the password.
  const std::string password = form.text("password");
  if (auto refusal = check_user_name(user_name)) return refuse(*refusal);
  if (auto refusal = check_password(password)) return refuse(*refusal);
  // The repeated password is compared only if the form has it, so a client may leave it out.
  if (form.has("password_re") && form.text("password_re") != password) {
    return refuse(msg::password_mismatch);
  }
  const ProfileChanges changes = profile_changes(form);
  if (changes.refusal) return refuse(*changes.refusal);

  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  if (find_user_by_login(*connection, user_name)) return refuse(msg::user_name_taken);
  if (email_used_by_other(*connection, trimmed(form.text("email")), 0)) {
    return refuse(msg::email_taken);
  }
  // Hashing is the costly step, so it waits until every check that could refuse the form has
  // passed.
  const auto hash = hash_password(password);
  if (!hash) return server_error_reply();

  Transaction transaction(*connection);
  std::int64_t id = 0;
  {
    // The block ends the insert's Query before the profile updates and the commit, so that no
    // unfinished statement is left on the connection by then.
    Query insert(*connection,
                 "INSERT INTO users (user_name, password_hash, lang, created_at) VALUES (?1, ?2, ?3, ?4) "
                 "RETURNING id",
                 user_name, *hash, known_language_or_english(*connection, form.text("lang")),
                 now_seconds());
    if (!insert.next()) {
      // The name was free at the lookup above, but another registration may have taken it since;
      // the unique index decides, and the client gets the same refusal either way.
      if (insert.unique_violation()) return refuse(msg::user_name_taken);
      return server_error_reply();
    }
    id = insert.integer(0);
    if (!insert.run()) return server_error_reply();
  }
  if (auto failure = store_profile(*connection, id, changes)) return std::move(*failure);
  if (!transaction.commit()) return server_error_reply();
  return status_reply(true, msg::register_success);
}

// A fixed hash to verify against when no account matches, so that a login for an unknown name
// costs what a wrong password costs.
const std::string& decoy_hash() {
  // Made once, at the first call; C++ makes concurrent first callers wait for that one
  // initialisation.
  static const std::string hash = hash_password("decoy password").value_or("");
  return hash;
}

Reply login(const Form& form, Context& context) {
  const std::string login_name = trimmed(form.text("login_username"));
  const std::string password = form.text("login_password");
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const auto user = find_user_by_login(*connection, login_name);
  if (!user) {
    // The result is dropped on purpose: only the time spent matters. The reply is also the one a
    // wrong password gets.
    verify_password(password, decoy_hash());
    return refuse(msg::login_failed);
  }
  // The temporary password is tried only after the regular one fails, so a login with the regular
  // password never redeems it.
  if (!verify_password(password, user->password_hash) &&
      !redeem_temporary_password(*connection, *user, password)) {
    return refuse(msg::login_failed);
  }
  return record_reply(*user, Audience::Owner, msg::login_success, context);
}

Reply change_password(const Form& form, Context& context) {
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const auto user = authenticate(*connection, form, "user_id");
  if (!user) return refuse(msg::auth_failed);
  if (form.has("password") && !verify_password(form.text("password"), user->password_hash)) {
    return refuse(msg::password_wrong);
  }
  const std::string new_password = form.text("password_new");
  if (auto refusal = check_password(new_password)) return refuse(*refusal);
  if (form.text("password_re_new") != new_password) return refuse(msg::password_mismatch);
  const auto hash = hash_password(new_password);
  // The order of the tests matters: *hash is read only once it is known to exist, and the
  // temporary password is forgotten only after the new hash has been stored.
  if (!hash ||
      !Query(*connection, "UPDATE users SET password_hash = ?1 WHERE id = ?2", *hash, user->id).run() ||
      !forget_temporary_password(*connection, user->id)) {
    return server_error_reply();
  }
  return status_reply(true, msg::password_changed);
}

// A server-chosen name: the account id and random hex, new for every upload so that clients that
// cache pictures by address see the new one.
std::string new_avatar_path(std::int64_t user_id) {
  // Six random bytes become 12 hex digits plus the terminating zero, 13 chars in hex; account 7
  // gets avatars/u7-, those 12 digits, then .png.
  unsigned char random[6];
  randombytes_buf(random, sizeof random);
  char hex[2 * sizeof random + 1];
  sodium_bin2hex(hex, sizeof hex, random, sizeof random);
  return "avatars/u" + std::to_string(user_id) + "-" + hex + ".png";
}

// Every change of an account update in one transaction; a refusal or a server error when one fails.
std::optional<Reply> store_update(Connection& connection, std::int64_t id, const ProfileChanges& changes,
                                  const std::string& lang, const std::string& avatar_path) {
  Transaction transaction(connection);
  if (!transaction.active()) return server_error_reply();
  if (auto failure = store_profile(connection, id, changes)) return failure;
  // An empty or unknown language is skipped, not refused, and an empty avatar path leaves the
  // picture alone. The rankings are marked in the same transaction, even if nothing else changed.
  // The first failure skips the remaining steps and the commit.
  const bool stored =
      (lang.empty() || !is_known_language(connection, lang) ||
       Query(connection, "UPDATE users SET lang = ?1 WHERE id = ?2", lang, id).run()) &&
      (avatar_path.empty() ||
       Query(connection, "UPDATE users SET avatar = ?1 WHERE id = ?2", avatar_path, id).run()) &&
      mark_rankings_of_user_changed(connection, id);
  if (!stored || !transaction.commit()) return server_error_reply();
  return std::nullopt;
}

Reply update_account(const Form& form, Context& context) {
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const auto user = authenticate(*connection, form, "user_id");
  if (!user) return refuse(msg::auth_failed);
  const ProfileChanges changes = profile_changes(form);
  if (changes.refusal) return refuse(*changes.refusal);
  if (form.has("email") && email_used_by_other(*connection, trimmed(form.text("email")), user->id)) {
    return refuse(msg::email_taken);
  }

  std::string avatar_path;
  if (const FormFile* avatar = form.file("avatar")) {
    // What gets written is the PNG that normalized_avatar returns, not the uploaded bytes.
    const auto png = normalized_avatar(avatar->bytes);
    if (!png) return refuse(msg::avatar_invalid);
    avatar_path = new_avatar_path(user->id);
    // The file is written before the database names it, so a committed row does not point at a
    // picture still to be written. If the update then fails, the new file is removed again below.
    if (!context.media.write(avatar_path, *png)) return server_error_reply();
  }

  if (auto failure = store_update(*connection, user->id, changes, form.text("user_lang"), avatar_path)) {
    if (!avatar_path.empty()) context.media.remove(avatar_path);
    return std::move(*failure);
  }
  // user was read before the update, so it still has the old path. The old file goes only after
  // the commit, and only if its name has the form new_avatar_path gives; other avatar paths are
  // left in place.
  if (!avatar_path.empty() && user->avatar.starts_with("avatars/u")) context.media.remove(user->avatar);

  // Read again because user still holds the values from before the update.
  const auto updated = find_user(*connection, user->id);
  if (!updated) return server_error_reply();
  return record_reply(*updated, Audience::Owner, msg::update_success,
                      context);
}

// The asker proves to be the account's owner only by its password; anyone else, and a request
// without one, sees the profile without the e-mail address.
Reply get_user_by_id(const Form& form, Context& context) {
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const auto id = parse_id(form.text("user_id"));
  // An id that does not parse gets the same answer as one that no account has.
  const auto user = id ? find_user(*connection, *id) : std::nullopt;
  if (!user) return refuse(msg::user_not_found);
  const bool is_owner =
      form.has("user_password") && verify_password(form.text("user_password"), user->password_hash);
  return record_reply(*user, is_owner ? Audience::Owner : Audience::Others, msg::user_found,
                      context);
}

}  // namespace

void add_account_operations(Operations& operations) {
  // Runs inline because it only lists the form's fields, without database or password work.
  // get_user_by_id is under Hashing because it verifies a password whenever one is sent.
  operations["show_register"] = {show_register, Runs::Inline};
  operations["register"] = {register_user, Runs::Hashing};
  operations["login"] = {login, Runs::Hashing};
  operations["change_password"] = {change_password, Runs::Hashing};
  operations["update_account"] = {update_account, Runs::Hashing};
  operations["get_user_by_id"] = {get_user_by_id, Runs::Hashing};
}

}  // namespace devserver
