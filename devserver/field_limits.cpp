/*
 * Keeps one table from field name to longest value in bytes, and measures a form's text fields
 * against it. The table is built at the first lookup and only read afterwards, so threads can
 * share it without a lock. Names not in it fall back to kMaxOtherFieldBytes.
 */
#include "devserver/field_limits.h"

#include <unordered_map>

#include "devserver/users.h"

namespace devserver {
namespace {

constexpr std::size_t kUtf8Bytes = 4;

// Limits set in characters are multiplied by kUtf8Bytes: a user_name of 40 characters may take 160
// bytes.
std::unordered_map<std::string_view, std::size_t> make_limits() {
  std::unordered_map<std::string_view, std::size_t> limits = {
      // The common fields of every request.
      {"function", 64}, {"lang", 16}, {"lang_name", 64}, {"lang_sys", 64}, {"id_device", 128},
      {"os", 16}, {"store", 64},
      // Accounts.
      {"login_username", kMaxEmailBytes}, {"inp_info", kMaxEmailBytes},
      {"user_name", kMaxUserNameChars * kUtf8Bytes},
      {"login_password", kMaxPasswordBytes}, {"password", kMaxPasswordBytes},
      {"password_re", kMaxPasswordBytes}, {"password_new", kMaxPasswordBytes},
      {"password_re_new", kMaxPasswordBytes}, {"user_password", kMaxPasswordBytes},
      {"user_id", 20}, {"id_user", 20}, {"user_lang", 16}, {"lang_user", 16},
      // Rankings, ratings, languages, the catalogue.
      {"id_app", kMaxAppIdBytes}, {"app_id", kMaxAppIdBytes}, {"scores", 20}, {"type", 20},
      {"star_feedback", 4}, {"inp_review", kMaxReviewChars * kUtf8Bytes}, {"key", 16},
      {"search", kMaxSearchChars * kUtf8Bytes},
  };
  // Assignment lets a profile field replace the limit of an entry above with the same name.
  for (const ProfileField& field : profile_fields()) {
    limits[field.id_name] = field.max_length * kUtf8Bytes;
  }
  return limits;
}

}  // namespace

std::size_t max_field_bytes(std::string_view name) {
  static const auto limits = make_limits();
  const auto it = limits.find(name);
  return it == limits.end() ? kMaxOtherFieldBytes : it->second;
}

std::optional<std::string> overlong_field(const Form& form) {
  for (const auto& [name, value] : form.texts()) {
    // The name is cut to 64 bytes, so that what is returned is bounded too.
    if (name.size() > kMaxFieldNameBytes) return name.substr(0, kMaxFieldNameBytes);
    if (value.size() > max_field_bytes(name)) return name;
  }
  return std::nullopt;
}

}  // namespace devserver
