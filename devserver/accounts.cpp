// Accounts: registration, login, profile lookup and update, password change and reset.
#include <chrono>
#include <optional>
#include <string>

#include <sodium.h>

#include "devserver/avatar.h"
#include "devserver/context.h"
#include "devserver/languages.h"
#include "devserver/passwords.h"
#include "devserver/users.h"

namespace devserver {
namespace {

using platform::Json;

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

Reply refuse(const Message& message) { return status_reply(false, message); }

Reply record_reply(const User& user, Audience audience, std::string_view password,
                   const Message& message, const Context& context) {
  Json reply = status_object(true, message);
  reply.update(user_record(user, audience, password, context));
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
  std::vector<std::pair<const ProfileField*, std::string>> values;
  std::optional<Message> refusal;
};

ProfileChanges profile_changes(const Form& form) {
  ProfileChanges changes;
  for (const ProfileField& field : profile_fields()) {
    if (!form.has(field.id_name)) continue;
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
bool store_profile_value(Connection& connection, std::int64_t id, const ProfileField& field,
                         const std::string& value) {
  const std::string_view name = field.id_name;
  if (name == "name") return Query(connection, "UPDATE users SET name = ?1 WHERE id = ?2", value, id).run();
  if (name == "email") return Query(connection, "UPDATE users SET email = ?1 WHERE id = ?2", value, id).run();
  if (name == "sdt") return Query(connection, "UPDATE users SET sdt = ?1 WHERE id = ?2", value, id).run();
  if (name == "address") return Query(connection, "UPDATE users SET address = ?1 WHERE id = ?2", value, id).run();
  if (name == "status") return Query(connection, "UPDATE users SET status = ?1 WHERE id = ?2", value, id).run();
  if (name == "sex") {
    return Query(connection, "UPDATE users SET sex = ?1 WHERE id = ?2", std::int64_t(value[0] - '0'), id).run();
  }
  return false;
}

Reply show_register(const Form&, Context&) {
  Json reply = Json::object();
  reply["list_info"] = registration_fields();
  return json_reply(reply);
}

Reply register_user(const Form& form, Context& context) {
  const std::string user_name = trimmed(form.text("user_name"));
  const std::string password = form.text("password");
  if (auto refusal = check_user_name(user_name)) return refuse(*refusal);
  if (auto refusal = check_password(password)) return refuse(*refusal);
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
  const auto hash = hash_password(password);
  if (!hash) return server_error_reply();

  Transaction transaction(*connection);
  Query insert(*connection,
               "INSERT INTO users (user_name, password_hash, lang, created_at) VALUES (?1, ?2, ?3, ?4)",
               user_name, *hash, known_language_or_english(*connection, form.text("lang")),
               now_seconds());
  if (!insert.run()) {
    if (insert.unique_violation()) return refuse(msg::user_name_taken);
    return server_error_reply();
  }
  const std::int64_t id = connection->last_insert_id();
  for (const auto& [field, value] : changes.values) {
    if (!store_profile_value(*connection, id, *field, value)) return server_error_reply();
  }
  if (!transaction.commit()) return server_error_reply();
  return status_reply(true, msg::register_success);
}

// A fixed hash to verify against when no account matches, so that a login for an unknown name
// costs what a wrong password costs.
const std::string& decoy_hash() {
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
    verify_password(password, decoy_hash());
    return refuse(msg::login_failed);
  }
  if (!verify_password(password, user->password_hash)) return refuse(msg::login_failed);
  return record_reply(*user, Audience::Owner, password, msg::login_success, context);
}

Reply get_password(const Form& form, Context& context) {
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const auto user = find_user_by_login(*connection, trimmed(form.text("inp_info")));
  if (!user) return refuse(msg::reset_unknown);
  const std::string password = temporary_password();
  const auto hash = hash_password(password);
  if (!hash ||
      !Query(*connection, "UPDATE users SET password_hash = ?1 WHERE id = ?2", *hash, user->id).run()) {
    return server_error_reply();
  }
  Json reply = status_object(true, msg::password_reset);
  reply["password"] = password;
  return json_reply(reply);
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
  if (!hash ||
      !Query(*connection, "UPDATE users SET password_hash = ?1 WHERE id = ?2", *hash, user->id).run()) {
    return server_error_reply();
  }
  return status_reply(true, msg::password_changed);
}

// A server-chosen name: the account id and random hex, new for every upload so that clients that
// cache pictures by address see the new one.
std::string new_avatar_path(std::int64_t user_id) {
  unsigned char random[6];
  randombytes_buf(random, sizeof random);
  char hex[2 * sizeof random + 1];
  sodium_bin2hex(hex, sizeof hex, random, sizeof random);
  return "avatars/u" + std::to_string(user_id) + "-" + hex + ".png";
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
    const auto png = normalized_avatar(avatar->bytes);
    if (!png) return refuse(msg::avatar_invalid);
    avatar_path = new_avatar_path(user->id);
    if (!context.media.write(avatar_path, *png)) return server_error_reply();
  }

  Transaction transaction(*connection);
  bool stored = transaction.active();
  for (const auto& [field, value] : changes.values) {
    stored = stored && store_profile_value(*connection, user->id, *field, value);
  }
  const std::string lang = form.text("user_lang");
  if (stored && !lang.empty() && is_known_language(*connection, lang)) {
    stored = Query(*connection, "UPDATE users SET lang = ?1 WHERE id = ?2", lang, user->id).run();
  }
  if (stored && !avatar_path.empty()) {
    stored = Query(*connection, "UPDATE users SET avatar = ?1 WHERE id = ?2", avatar_path, user->id).run();
  }
  if (!stored || !transaction.commit()) {
    if (!avatar_path.empty()) context.media.remove(avatar_path);
    return server_error_reply();
  }
  context.rankings.invalidate();
  if (!avatar_path.empty() && user->avatar.starts_with("avatars/u")) context.media.remove(user->avatar);

  const auto updated = find_user(*connection, user->id);
  if (!updated) return server_error_reply();
  return record_reply(*updated, Audience::Owner, form.text("user_password"), msg::update_success,
                      context);
}

// The asker proves to be the account's owner only by its password; anyone else, and a request
// without one, sees the profile without e-mail, phone and address.
Reply get_user_by_id(const Form& form, Context& context) {
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const auto id = parse_id(form.text("user_id"));
  const auto user = id ? find_user(*connection, *id) : std::nullopt;
  if (!user) return refuse(msg::user_not_found);
  const bool is_owner =
      form.has("user_password") && verify_password(form.text("user_password"), user->password_hash);
  return record_reply(*user, is_owner ? Audience::Owner : Audience::Others, "", msg::user_found,
                      context);
}

}  // namespace

void add_account_operations(Operations& operations) {
  operations["show_register"] = show_register;
  operations["register"] = register_user;
  operations["login"] = login;
  operations["get_password"] = get_password;
  operations["change_password"] = change_password;
  operations["update_account"] = update_account;
  operations["get_user_by_id"] = get_user_by_id;
}

}  // namespace devserver
