#pragma once
// The preference-store keys the system owns, in one place. Language packs write their texts into
// the same store under text keys of their own choosing, so a pack key that names one of these (or
// starts with one of the prefixes) would overwrite the system's state: such keys are refused.
#include <string_view>

namespace tolvek::pref_keys {

// The game's level, posted as the player's score.
inline constexpr std::string_view level = "level";
// Sound and vibration, stored inverted: 0 means on.
inline constexpr std::string_view is_sound = "is_sound";
inline constexpr std::string_view is_vibrate = "is_vibrate";
// The current language and the language catalogue and packs.
inline constexpr std::string_view lang = "lang";
inline constexpr std::string_view lang_name = "lang_name";
inline constexpr std::string_view data_list_lang_cache = "data_list_lang_cache";
inline constexpr std::string_view lang_icon_prefix = "lang_icon_";
inline constexpr std::string_view lang_data_prefix = "lang_data_";
// The stored user.
inline constexpr std::string_view data_user_login = "data_user_login";
inline constexpr std::string_view id_user_login = "id_user_login";
inline constexpr std::string_view tolvek_user_avatar = "tolvek_user_avatar";
inline constexpr std::string_view login_username = "login_username";
// The share targets and the developer's app catalogue, cached for offline use.
inline constexpr std::string_view share_length = "tolvek_list_app_share_length";
inline constexpr std::string_view share_url_prefix = "tolvek_share_app_url_";
inline constexpr std::string_view share_icon_prefix = "tolvek_share_app_icon_";
inline constexpr std::string_view app_list_length = "tolvek_list_app_length";
inline constexpr std::string_view app_name_prefix = "tolvek_list_app_name_";
inline constexpr std::string_view app_url_prefix = "tolvek_list_app_url_";
inline constexpr std::string_view app_link_store_prefix = "tolvek_list_app_link_store_";
inline constexpr std::string_view app_icon_prefix = "tolvek_list_app_icon_";
// The last ranking the server sent, as it came, shown when the server cannot be reached.
inline constexpr std::string_view top_player_list = "tolvek_list_top_player";
// The grown-up gate, stored inverted like sound: 0 means on.
inline constexpr std::string_view is_grown_up_gate = "is_grown_up_gate";
// Ads on or off.
inline constexpr std::string_view is_ads = "is_ads";
// The photo list.
inline constexpr std::string_view photo_count = "leng_img_photo";
inline constexpr std::string_view photo_prefix = "tolvek_img_photo_";
inline constexpr std::string_view photo_name_prefix = "tolvek_name_photo_";
// The colouring progress of each picture as earlier versions kept it (its regions' tints, whether
// it is finished, the presses toward finishing it): read once and moved into the picture's
// progress folder. They stay reserved so that no language pack writes them.
inline constexpr std::string_view progress_tint_prefix = "progress_tint_";
inline constexpr std::string_view progress_done_prefix = "progress_done_";
inline constexpr std::string_view progress_presses_prefix = "progress_presses_";
// Gamepad mappings are stored as <gamepad id> + "_gamepad_" + <button index>.
inline constexpr std::string_view gamepad_infix = "_gamepad_";

// Whether the key is one of the above, or has one of their prefixes, or is a gamepad mapping.
bool is_system_key(std::string_view key);

}  // namespace tolvek::pref_keys
