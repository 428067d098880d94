#pragma once
// Accounts as stored, the profile fields the forms show, and the user record the client keeps.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/context.h"
#include "devserver/db.h"
#include "devserver/form.h"
#include "devserver/messages.h"
#include "devserver/text.h"
#include "platform/base/json.h"

namespace devserver {

struct User {
  std::int64_t id = 0;
  // `name` is the display name that accounts made before the forms stopped asking for one keep.
  std::string user_name, password_hash, name, email, lang, avatar;
};

// A profile field that registration and the account update edit.
struct ProfileField {
  std::string_view id_name;
  std::string_view title;     // language key of the title
  std::string_view title_en;
  std::string_view type_update;
  bool is_private;            // left out of a profile that another user looks up
  std::size_t max_length;     // in characters
};

// The fields of "list_info" after "user_name": the optional e-mail address.
const std::vector<ProfileField>& profile_fields();

std::optional<User> find_user(Connection& connection, std::int64_t id);
// By user name, or by e-mail when the text holds "@"; both without regard to case.
std::optional<User> find_user_by_login(Connection& connection, std::string_view login);
// The account whose id is the form's `id_field` and whose password is the form's "user_password".
std::optional<User> authenticate(Connection& connection, const Form& form,
                                 std::string_view id_field);
// The decimal id, or nothing for text that is not a positive whole number.
std::optional<std::int64_t> parse_id(std::string_view text);

enum class Audience { Owner, Others };

// The user record: "user_id", "user_lang", "avatar" and "list_info"; for Others without the
// private fields. It never carries a password: the client keeps the one it sent.
platform::Json user_record(const User& user, Audience audience, const Context& context);
// The field records of the registration form.
platform::Json registration_fields();

// Checks of one field's value; nothing when it is acceptable.
std::optional<Message> check_user_name(std::string_view user_name);
std::optional<Message> check_password(std::string_view password);
std::optional<Message> check_profile_value(const ProfileField& field, std::string_view value);

}  // namespace devserver
