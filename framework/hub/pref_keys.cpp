/*
 * Decides whether a preference key is reserved: is_system_key() tries the exact names, then the
 * prefixes, then the gamepad pattern, and the first match settles it.
 */
#include "framework/hub/pref_keys.h"

#include <algorithm>
#include <array>

namespace tolvek::pref_keys {

namespace {

// Declaring a key in the header does not reserve it: it must also be listed here, or in kPrefixes
// when it begins a family of keys.
constexpr std::array kExact = {level,           is_sound,      is_vibrate,       lang,
                               lang_name,       data_list_lang_cache, data_user_login, id_user_login,
                               tolvek_user_avatar, login_username, share_length, app_list_length,
                               is_ads,          photo_count, is_grown_up_gate, top_player_list};

constexpr std::array kPrefixes = {lang_icon_prefix,  lang_data_prefix,      share_url_prefix,
                                  share_icon_prefix, app_name_prefix,       app_url_prefix,
                                  app_link_store_prefix, app_icon_prefix,   photo_prefix,
                                  photo_name_prefix, progress_tint_prefix, progress_done_prefix, progress_presses_prefix};

bool is_gamepad_mapping(std::string_view key) {
  // The split is at the last infix: "pad_gamepad_12" leaves "12" and matches, while "_gamepad_12"
  // has no id and "pad_gamepad_" no index, so neither does.
  const auto at = key.rfind(gamepad_infix);
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view index = key.substr(at + gamepad_infix.size());
  return !index.empty() && std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool is_system_key(std::string_view key) {
  if (std::find(kExact.begin(), kExact.end(), key) != kExact.end()) return true;
  for (std::string_view prefix : kPrefixes)
    if (key.starts_with(prefix)) return true;
  return is_gamepad_mapping(key);
}

}  // namespace tolvek::pref_keys
