/*
 * Reads accounts from the users table, checks credentials and field values, and builds the JSON
 * records that describe an account or the registration form. Each lookup selects the same column
 * list and passes through one row reader, so a missing account gives nothing while a database
 * failure throws. The list of profile fields drives both the user record and the form, so the two
 * offer the same fields in the same order. The value checks only return a message or nothing; the
 * caller has to run them before it stores anything.
 */
#include "devserver/users.h"

#include <charconv>
#include <stdexcept>

#include "devserver/field_limits.h"
#include "devserver/passwords.h"
#include "platform/base/utf8.h"

namespace devserver {
namespace {

using platform::Json;

// The order is a contract with user_from, which reads the columns by position: a column added or
// moved here must change there too.
constexpr std::string_view kUserColumns = "id, user_name, password_hash, name, email, lang, avatar";

User user_from(const Query& q) {
  return User{q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6)};
}

// A database that fails is not "no such account": the operation ends with the server's error
// (run_operation answers an exception with it) instead of a refusal that blames the user.
std::optional<User> first_user(Query& q) {
  if (q.next()) return user_from(q);
  if (q.failed()) throw std::runtime_error("the database failed to read an account");
  return std::nullopt;
}

// Returns a reference, so the fallback is a static string that outlives the call. A new profile
// field needs a branch here, or its record shows an empty value.
const std::string& value_of(const User& user, std::string_view id_name) {
  static const std::string none;
  return id_name == "email" ? user.email : none;
}

Json field_record(std::string_view id_name, std::string_view title, std::string_view title_en,
                  std::string_view val, std::string_view type_update) {
  Json record = Json::object();
  record["id_name"] = id_name;
  record["title"] = title;
  record["title_en"] = title_en;
  record["val"] = val;
  record["type_update"] = type_update;
  return record;
}

// Looks at decoded code points below 0x20 and at 0x7f, so tabs and line ends count as control
// characters.
bool has_control_characters(std::string_view text) {
  for (char32_t c : platform::utf8_decode(text)) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

bool valid_email(std::string_view email) {
  const auto at = email.find('@');
  if (at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  const std::string_view domain = email.substr(at + 1);
  const auto dot = domain.find('.');
  // For "a@" the domain is empty and the missing dot ends the test first, so back() is never
  // called on an empty view.
  if (dot == 0 || dot == std::string_view::npos || domain.back() == '.') return false;
  for (char c : email) {
    if (c == ' ' || c == '\t') return false;
  }
  return email.size() <= kMaxEmailBytes;
}

}  // namespace

// A children's game asks for little: a user name and a password, and an e-mail address only for
// getting back into the account.
const std::vector<ProfileField>& profile_fields() {
  static const std::vector<ProfileField> fields = {
      {"email", "field_email", "E-mail (optional)", "5", true, kMaxEmailBytes},
  };
  return fields;
}

std::optional<std::int64_t> parse_id(std::string_view text) {
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text must be consumed: "12x" stops at the "x" and is refused, as are "", "0", "-5"
  // and a number too large for 64 bits. "007" gives 7.
  if (error != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
  return id;
}

std::optional<User> find_user(Connection& connection, std::int64_t id) {
  Query q(connection, "SELECT " + std::string(kUserColumns) + " FROM users WHERE id = ?1", id);
  return first_user(q);
}

std::optional<User> find_user_by_login(Connection& connection, std::string_view login) {
  if (login.empty()) return std::nullopt;
  // The "@" alone decides which column is searched, which works because check_user_name refuses
  // names that contain one.
  if (login.find('@') != std::string_view::npos) {
    Query q(connection,
            "SELECT " + std::string(kUserColumns) + " FROM users WHERE email = ?1 COLLATE NOCASE",
            login);
    return first_user(q);
  }
  Query q(connection, "SELECT " + std::string(kUserColumns) + " FROM users WHERE user_name = ?1",
          login);
  return first_user(q);
}

// A malformed id, an unknown account and a wrong password all give the same empty result, so the
// caller cannot tell them apart. A database failure still throws, from first_user.
std::optional<User> authenticate(Connection& connection, const Form& form,
                                 std::string_view id_field) {
  const auto id = parse_id(form.text(id_field));
  if (!id) return std::nullopt;
  auto user = find_user(connection, *id);
  if (!user || !verify_password(form.text("user_password"), user->password_hash)) {
    return std::nullopt;
  }
  return user;
}

Json user_record(const User& user, Audience audience, const Context& context) {
  Json record = Json::object();
  record["user_id"] = std::to_string(user.id);
  record["user_lang"] = user.lang;
  record["avatar"] = context.url_of(user.avatar);
  Json list = Json::array();
  list.push_back(field_record("user_name", "field_user_name", "User name", user.user_name, "1"));
  for (const ProfileField& field : profile_fields()) {
    // Others get no record at all for a private field, rather than one with an empty value.
    if (field.is_private && audience == Audience::Others) continue;
    list.push_back(field_record(field.id_name, field.title, field.title_en, value_of(user, field.id_name),
                                field.type_update));
  }
  record["list_info"] = std::move(list);
  return record;
}

Json registration_fields() {
  Json list = Json::array();
  list.push_back(field_record("user_name", "field_user_name", "User name", "", "1"));
  // The two password entries exist only in this form; user_record has no counterpart for them.
  list.push_back(field_record("password", "field_password", "Password", "", "3"));
  list.push_back(field_record("password_re", "field_password_re", "Password again", "", "3"));
  for (const ProfileField& field : profile_fields()) {
    list.push_back(field_record(field.id_name, field.title, field.title_en, "", field.type_update));
  }
  return list;
}

std::optional<Message> check_user_name(std::string_view user_name) {
  const std::size_t length = platform::utf8_length(user_name);
  // Length counts characters, not bytes, so three accented letters are enough. Outer blanks are
  // refused rather than trimmed, which leaves the name exactly as the user typed it.
  if (length < 3 || length > kMaxUserNameChars || user_name.find('@') != std::string_view::npos ||
      has_control_characters(user_name) || trimmed(user_name) != user_name) {
    return msg::user_name_invalid;
  }
  return std::nullopt;
}

std::optional<Message> check_password(std::string_view password) {
  // The minimum counts characters and the maximum counts bytes, so a password of multibyte
  // characters reaches the upper limit with fewer of them.
  if (platform::utf8_length(password) < 6 || password.size() > kMaxPasswordBytes) {
    return msg::password_short;
  }
  return std::nullopt;
}

std::optional<Message> check_profile_value(const ProfileField& field, std::string_view value) {
  if (platform::utf8_length(value) > field.max_length || has_control_characters(value)) {
    return msg::field_invalid;
  }
  // An empty address is accepted because the field is optional. The length test above counts
  // characters, while valid_email also holds the address to its limit in bytes.
  if (field.id_name == "email" && !value.empty() && !valid_email(value)) return msg::email_invalid;
  return std::nullopt;
}

}  // namespace devserver
