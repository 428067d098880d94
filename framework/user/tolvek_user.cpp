/*
 * Holds the logged-in account as three strings in memory and mirrors them to two stores: the
 * record and its id to the preferences, the password to the credential store. load() reads them
 * back, set_data_user_login() replaces them when the server answers with a record, and
 * delete_data_user_login() clears memory and stores together. Queries parse the record text
 * afresh, so nothing parsed can go stale. The login icon goes by the id, while show_login() goes
 * by the record text, which is why the two are set and cleared together.
 */
#include "framework/user/tolvek_user.h"

#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/user/window_lost_password.h"
#include "framework/user/window_user_login.h"
#include "platform/store/credential_store.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

namespace {

// Reading, writing and deleting share this entry name; with a changed name, passwords already kept
// would no longer be found.
constexpr std::string_view kPasswordEntry = "password_user_login";

}  // namespace

Tolvek_User* find_user(const platform::Scene& scene) {
  Tolvek* hub = find_hub(scene);
  return hub ? hub->user.get() : nullptr;
}

void Tolvek_User::load(Tolvek& hub) {
  tolvek = &hub;
  const platform::Services& s = scene().services();
  // Copied before the lines below overwrite both members: on a repeated load they still hold the
  // running session's login, on a first load they are empty.
  const std::string session_id = s_id_user_login, session_password = s_password_user_login;
  s_data_user_login = s.prefs ? s.prefs->get_string(pref_keys::data_user_login, "") : "";
  s_id_user_login = s.prefs ? s.prefs->get_string(pref_keys::id_user_login, "") : "";
  const auto kept_password = s.credentials ? s.credentials->get_secret(kPasswordEntry) : std::nullopt;
  s_password_user_login = kept_password.value_or("");
  // A password found in a plain file was kept there on purpose, by the player or before asking.
  is_remember_login = kept_password.has_value();
  // True for a record whose password was not kept because the store would hold it unprotected.
  // With a protecting store the place is empty, so a record without a password stays logged in.
  const bool kept_for_session = !kept_password && !s_data_user_login.empty() && !plain_password_place().empty();
  // Example: a second load with id "7" in memory and "7" in the preferences takes the password
  // back from memory. After a restart the id in memory is "", so the record is deleted instead.
  if (kept_for_session && !session_id.empty() && session_id == s_id_user_login) {
    s_password_user_login = session_password;  // loaded again while its session goes on
  } else if (kept_for_session) {
    delete_data_user_login();  // its session ended: the player logs in again
  }
  check_btn_login();
  list_field_user_info.clear();
  list_field_user_login.clear();
}

// --- opening the account -------------------------------------------------------------------------

void Tolvek_User::show_login(Action act_afte_login) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  hub->play_sound_click();
  // With a record present the profile opens and act_afte_login is not called; it is only handed on
  // to the login window.
  if (!s_data_user_login.empty()) {
    show_user_cur_info();
    return;
  }
  show_window_login(std::move(act_afte_login));
}

void Tolvek_User::show_user_cur_info() {
  if (const auto record = stored_record()) show_info_user_by_data(*record);
}

void Tolvek_User::show_window_login(Action act_login_success) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  auto* window = open_window<Tolvek_Window_User_Login>(*hub, window_login_template, "Login window");
  if (!window) return;
  // load() gives the window its hub, without which its buttons return early, so it comes before
  // the window is handed to the console.
  window->load(*hub);
  window->act_after_login_success = std::move(act_login_success);
  apply_current_language(window->object(), *hub, true);
  hand_window_to_console(*hub, window->UI.get());
}

void Tolvek_User::show_window_lost_password() {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  auto* window =
      open_window<Tolvek_Window_User_Lost_Password>(*hub, window_lost_password_template, "Lost-password window");
  if (!window) return;
  window->load(*hub);
  apply_current_language(window->object(), *hub, false);
  hand_window_to_console(*hub, window->UI.get());
}

// --- the stored record ---------------------------------------------------------------------------

void Tolvek_User::set_data_user_login(const platform::Json& data_user) {
  // Works on a copy, because the password is still read from data_user after it has been erased
  // here.
  platform::Json without_password = data_user;
  without_password.erase("user_password");
  s_data_user_login = platform::to_json_text(without_password);
  s_id_user_login = platform::member_text(data_user, "user_id");
  // A server that sends no password back leaves the one the player gave.
  if (data_user.contains("user_password")) s_password_user_login = platform::member_text(data_user, "user_password");
  const platform::Services& s = scene().services();
  if (s.prefs) {
    s.prefs->set_string(pref_keys::data_user_login, s_data_user_login);
    s.prefs->set_string(pref_keys::id_user_login, s_id_user_login);
  }
  // True when the player ticked the box or the store has no unprotected place. is_remember_login
  // must therefore be set before this method runs, as the login window does.
  if (!keeps_login()) {
    // For this session only: the password stays in memory, and the next start finds none.
    if (s.credentials) s.credentials->delete_secret(kPasswordEntry);
  } else if (s.credentials && !s.credentials->set_secret(kPasswordEntry, s_password_user_login)) {
    // Only logged, since the login itself stands: the record is already in the preferences and the
    // password stays in memory for this session.
    if (Tolvek* hub = tolvek.get()) hub->log_failure("The login could not be kept in the credential store");
  }
  Tolvek* hub = tolvek.get();
  if (hub && hub->img_btn_login) {
    // Saved under the key that load_avatar_user_login() reads and delete_data_user_login()
    // removes, so one account's photo does not stay for the next.
    hub->get_img_and_save_prefStore(platform::member_text(data_user, "avatar"), hub->img_btn_login,
                                    std::string(pref_keys::tolvek_user_avatar));
  }
  // Raised last, so a handler sees the new strings and preferences. It also runs after a language
  // change, which stores its reply through this method.
  if (event_after_login_user) event_after_login_user();
}

void Tolvek_User::delete_data_user_login() {
  s_data_user_login.clear();
  s_id_user_login.clear();
  s_password_user_login.clear();
  const platform::Services& s = scene().services();
  if (s.prefs) {
    s.prefs->delete_key(pref_keys::data_user_login);
    s.prefs->delete_key(pref_keys::id_user_login);
    s.prefs->delete_key(pref_keys::tolvek_user_avatar);
  }
  if (s.credentials) s.credentials->delete_secret(kPasswordEntry);
  // Has to follow the clearing of s_id_user_login, which decides between the logged-in and
  // logged-out icon.
  check_btn_login();
}

// A missing credential store gives "" just like one that protects its secrets, so keeps_login() is
// true in both cases.
std::string Tolvek_User::plain_password_place() const {
  const platform::CredentialStore* store = scene().services().credentials;
  return store ? store->plain_place() : std::string();
}

// Text that is not a JSON object counts as no record, so callers can look up members without
// checking the type again.
std::optional<platform::Json> Tolvek_User::stored_record() const {
  if (s_data_user_login.empty()) return std::nullopt;
  auto record = platform::parse_json(s_data_user_login);
  if (!record || !record->is_object()) return std::nullopt;
  return record;
}

void Tolvek_User::add_user_password(platform::PostForm& form) const {
  form.add_field("user_password", s_password_user_login);
}

void Tolvek_User::set_lang_user_login(const std::string& s_lang) {
  Tolvek* hub = tolvek.get();
  // The language comparison stands last because it parses the record; the cheap tests come first.
  // With "en" in the record, a call with "en" sends nothing.
  if (!hub || s_id_user_login.empty() || s_lang.empty() || get_lang_user_login() == s_lang) return;
  platform::PostForm form = hub->frm_act("update_account");
  form.add_field("user_id", s_id_user_login);
  form.add_field("user_lang", s_lang);
  add_user_password(form);
  platform::Ref<Tolvek_User> self(this);
  // The id is captured by value, so the reply is compared with the account that asked and not with
  // whoever is logged in by then.
  const std::string user_id = s_id_user_login;
  hub->send_hide(std::move(form), [self, user_id](const std::string& data) {
    if (!self) return;
    const auto reply = platform::parse_json(data);
    // Success needs an "error" of exactly "0"; text that does not parse or is no object counts as
    // a failure.
    const bool stored = reply && reply->is_object() && platform::member_text(*reply, "error") == "0";
    // The player may have logged out, or in as someone else, while the reply was on its way.
    if (stored && platform::member_text(*reply, "user_id") == user_id && self->s_id_user_login == user_id) {
      self->set_data_user_login(*reply);
    } else if (Tolvek* h = self->tolvek.get()) {
      // A reply that succeeded for another account is dropped without a log entry: asked as "7"
      // with "9" now logged in, the record of "9" stays untouched.
      if (!stored) h->log_failure("The account's language could not be changed on the server");
    }
  }, nullptr);
}

// --- the login icon ------------------------------------------------------------------------------

void Tolvek_User::check_btn_login() {
  Tolvek* hub = tolvek.get();
  if (hub && hub->img_btn_login) load_avatar_user_login(hub->img_btn_login.get());
}

void Tolvek_User::load_avatar_user_login(platform::ImageWidget* img_emp_user) {
  Tolvek* hub = tolvek.get();
  if (!img_emp_user || !hub) return;
  const bool logged_in = !s_id_user_login.empty();
  if (logged_in) {
    // Logged in but without a kept photo, control falls through to the stock icon below.
    if (auto avatar = hub->get_tool().get_picture_to_prefStore(std::string(pref_keys::tolvek_user_avatar))) {
      img_emp_user->picture = std::move(avatar);
      img_emp_user->color = {1, 1, 1, 1};
      return;
    }
  }
  img_emp_user->picture = logged_in ? icon_user_login_true : icon_user_login_false;
  // Both paths set the colour, because the same widget changes between photo and icon; a photo
  // shown after an icon would otherwise keep the highlight colour.
  img_emp_user->color = platform::to_rgbaf(hub->color_highlight);
}

// --- queries -------------------------------------------------------------------------------------

std::string Tolvek_User::get_lang_user_login() const {
  const auto record = stored_record();
  return record ? platform::member_text(*record, "user_lang") : "";
}

// Searches the record's "list_info" array, whose entries pair an "id_name" with a "val", and
// returns the first match. With {"id_name": "city", "val": "Rome"} the key "city" gives "Rome". A
// missing record, list or entry gives "".
std::string Tolvek_User::get_data_user_login(const std::string& key_data) const {
  const auto record = stored_record();
  const platform::Json* list = record ? platform::member(*record, "list_info") : nullptr;
  if (!list || !list->is_array()) return "";
  for (std::size_t i = 0; i < list->size(); ++i) {
    const platform::Json& field = (*list)[i];
    // The presence test comes first, so an empty key_data cannot match an entry that has no
    // "id_name".
    if (platform::member(field, "id_name") && platform::member_text(field, "id_name") == key_data)
      return platform::member_text(field, "val");
  }
  return "";
}

}  // namespace tolvek

namespace tolvek {

// The hub's forwarding to its user service; nothing happens when the scene placed none.
void Tolvek::show_login() {
  // The empty action makes the login window show the user's profile after a successful login.
  if (Tolvek_User* account = user.get()) account->show_login(nullptr);
}

void Tolvek::show_user_register() {
  if (Tolvek_User* account = user.get()) account->show_user_register();
}

}  // namespace tolvek
