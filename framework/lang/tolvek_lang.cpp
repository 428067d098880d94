#include "framework/lang/tolvek_lang.h"

#include <algorithm>

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/box.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/lang/localized.h"
#include "framework/lang/tolvek_lang_show.h"
#include "framework/net/server_list.h"
#include "framework/user/tolvek_user.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"
#include "platform/widgets/button.h"

namespace tolvek {

using platform::Json;
using platform::UiObject;

namespace {

// Used at load when there is no preference store, and passed to it as the fallback when there is
// one.
constexpr const char* kDefaultKey = "en";
constexpr const char* kDefaultName = "English";

std::string lang_data_key(const std::string& lang) { return std::string(pref_keys::lang_data_prefix) + lang; }
std::string lang_icon_key(const std::string& lang) { return std::string(pref_keys::lang_icon_prefix) + lang; }

void show(const platform::Ref<UiObject>& obj, bool shown) {
  if (obj) obj->set_active(shown);
}

// Every Tolvek_lang_show of the scene (the hub's emp_show_lang among them), shown or not: a screen
// that is hidden now shows the new language when it opens, and so do windows cloned later from
// the templates.
void for_each_lang_show(const platform::Scene& scene, const std::function<void(Tolvek_lang_show&)>& visit) {
  // Walks the object trees with an explicit stack instead of recursion, so the order of visits is
  // not the order on screen.
  std::vector<UiObject*> pending = scene.roots();
  while (!pending.empty()) {
    UiObject* obj = pending.back();
    pending.pop_back();
    for (Tolvek_lang_show* shower : obj->get_components<Tolvek_lang_show>()) visit(*shower);
    for (UiObject* child : obj->children()) pending.push_back(child);
  }
}

// Why a pack key is not written; empty when it is. `value` is null for an object or an array.
std::string refusal(const std::string& key, const Json* value) {
  // The checks run in order and the first match gives the reason. A key of exactly 128 bytes
  // passes; one of 129 is refused and reported by its size, not its text.
  if (key.empty()) return "an empty key";
  if (key.size() > kMaxTextKeyBytes) return "a key of " + std::to_string(key.size()) + " bytes";
  if (pref_keys::is_system_key(key)) return "\"" + key + "\", a key the app keeps its own state under";
  if (!value || value->is_null()) return "\"" + key + "\", which holds no text";
  return {};
}

}  // namespace

// Members with other names are ignored, and a missing one leaves its field empty. An object or
// array under one of the four names clears tables_are_text; the pack is still returned, so callers
// have to test that flag before they use the tables.
std::optional<LanguagePack> read_language_pack(std::string_view reply) {
  LanguagePack pack;
  const bool read = platform::for_each_member(reply, [&pack](const std::string& name, const Json* value) {
    std::string* field = name == "key"              ? &pack.key
                         : name == "lang_key"       ? &pack.lang_key
                         : name == "lang_framework" ? &pack.lang_framework
                         : name == "lang_app"       ? &pack.lang_app
                                                    : nullptr;
    if (!field) return;
    if (value) {
      *field = platform::json_as_text(*value);
    } else {
      pack.tables_are_text = false;
    }
  });
  if (!read) return std::nullopt;
  return pack;
}

// The name and key are read before the icon is loaded, because the icon is looked up under
// s_lang_key.
void Tolvek_lang::load(Tolvek& hub) {
  tolvek = &hub;
  list_cache_item_list_lang.clear();
  const platform::PrefStore* prefs = scene().services().prefs;
  s_lang_name = prefs ? prefs->get_string(pref_keys::lang_name, kDefaultName) : kDefaultName;
  s_lang_key = prefs ? prefs->get_string(pref_keys::lang, kDefaultKey) : kDefaultKey;
  load_icon_lang();
  load_lang_emp();
}

// --- the box ---

void Tolvek_lang::show_list_lang() {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  hub->play_sound_click();
  // Drops a callback left over from an earlier box that was closed without a pick, so this box
  // does not run it.
  act_after_selecting_lang = nullptr;
  // Set once a catalogue has been downloaded and shown; from then on the box opens from the stored
  // copy without a request.
  if (is_ready_list_lang_cache) {
    show_list_lang_cache();
    return;
  }
  // The reply may arrive after this component is gone; the reference is tested in both handlers
  // before use.
  platform::Ref<Tolvek_lang> self(this);
  hub->send(hub->frm_act("list_country"),
            [self](const std::string& data) { if (self) self->act_list_lang(data); },
            [self](const std::string& error) { if (self) self->act_show_list_fail(error); });
}

void Tolvek_lang::show_list_lang(TextCallback fnc_after_sel_lang) {
  show_list_lang();
  // Set after the call, since show_list_lang() clears the member; the other way round the callback
  // would be lost.
  act_after_selecting_lang = std::move(fnc_after_sel_lang);
}

void Tolvek_lang::act_list_lang(const std::string& data) { build_box(data, Catalogue::Downloaded); }

void Tolvek_lang::act_show_list_fail(const std::string&) { show_list_lang_cache(); }

void Tolvek_lang::show_list_lang_cache() {
  const platform::PrefStore* prefs = scene().services().prefs;
  // Without a store, or with nothing stored, the text is empty and the box opens without rows.
  build_box(prefs ? prefs->get_string(pref_keys::data_list_lang_cache) : std::string(), Catalogue::Stored);
}

void Tolvek_lang::build_box(const std::string& catalogue_text, Catalogue source) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  std::optional<Json> catalogue;
  if (!catalogue_text.empty())
    catalogue = read_server_list(*hub, "language catalogue", "languages", catalogue_text, kMaxLanguageRows);
  Tolvek_Box* box = hub->Create_Box(localized(scene(), "sel_lang_app", "Language"), icon);
  box_lang = box;
  if (!box) return;
  if (catalogue) {
    for (std::size_t i = 0; i < catalogue->size(); ++i) add_row((*catalogue)[i], int(i), source);
  }
  if (source == Catalogue::Downloaded && catalogue) {
    if (platform::PrefStore* prefs = scene().services().prefs)
      prefs->set_string(pref_keys::data_list_lang_cache, platform::to_json_text(*catalogue));
    is_ready_list_lang_cache = true;
  }
  box->update_gamepad_cosonle_control();
}

// The hub and the box are used without a null test: build_box has already returned if either is
// lacking.
void Tolvek_lang::add_row(const Json& language, int index, Catalogue source) {
  Tolvek* hub = tolvek.get();
  Tolvek_Box* box = box_lang.get();
  const std::string lang = platform::member_text(language, "key");
  UiObject* obj = box->add_item(item_lang_template);
  auto* row = obj ? obj->get_component<Tolvek_item_lang>() : nullptr;
  if (!row) {
    report_missing("language box", "a Tolvek_item_lang on item_lang_template");
    return;
  }
  if (row->txt_name) row->txt_name->text = platform::member_text(language, "name");
  row->s_key_lang = lang;
  row->index = index;
  // The current language's row gets the highlight colour lightened by 50 per channel, and a white
  // name.
  if (lang == s_lang_key) {
    if (auto* button = obj->get_component<platform::Button>())
      button->colors.normal = platform::to_rgbaf(hub->get_color_highlight_blur(50));
    if (row->txt_name) row->txt_name->color = {1, 1, 1, 1};
  }
  show(row->obj_suggestions, platform::member_text(language, "sel") == "1");
  const platform::PrefStore* prefs = scene().services().prefs;
  const bool pack_stored = prefs && !prefs->get_string(lang_data_key(lang)).empty();
  // With a downloaded catalogue the icon is fetched and stored for later, and the row starts with
  // a false flag: its pack has not been requested yet. With a stored catalogue the icon comes from
  // the store, and a true flag tints the offline marker.
  if (source == Catalogue::Downloaded) {
    hub->get_img_and_save_prefStore(platform::member_text(language, "icon"), row->img_icon, lang_icon_key(lang));
    list_cache_item_list_lang.push_back(false);
  } else {
    if (row->img_icon) {
      if (auto picture = hub->get_tool().get_picture_to_prefStore(lang_icon_key(lang))) row->img_icon->picture = picture;
    }
    const std::size_t i = std::size_t(index);
    if (row->obj_data_offline && i < list_cache_item_list_lang.size() && list_cache_item_list_lang[i]) {
      if (auto* marker = row->obj_data_offline->get_component<platform::ImageWidget>())
        marker->color = platform::to_rgbaf(hub->color_highlight);
    }
  }
  // Only hides the marker; when a pack is stored, the marker stays as the template has it.
  if (!pack_stored) show(row->obj_data_offline, false);
}

// --- picking a language ---

void Tolvek_lang::load_data_lang(Tolvek_item_lang& item_lang) {
  item_lang_temp = &item_lang;
  const std::size_t i = std::size_t(std::max(item_lang.index, 0));
  if (list_cache_item_list_lang.empty() || i >= list_cache_item_list_lang.size() || list_cache_item_list_lang[i]) {
    act_load_data_lang_cache(item_lang.s_key_lang);
    return;
  }
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  platform::PostForm form = hub->frm_act("download_lang");
  form.add_field("key", item_lang.s_key_lang);
  platform::Ref<Tolvek_lang> self(this);
  hub->send(std::move(form), [self](const std::string& data) { if (self) self->act_load_data_lang(data); },
            [self](const std::string& error) { if (self) self->act_load_data_fail(error); });
}

// Handles the downloaded pack in a fixed order: check the reply, flag the row, apply, then store.
// Since storing comes last, a pack that was refused or could not be written leaves the stored one
// in place, and act_load_data_fail falls back to that.
void Tolvek_lang::act_load_data_lang(const std::string& s_data) {
  Tolvek_item_lang* row = item_lang_temp.get();
  const auto pack = read_language_pack(s_data);
  if (!pack || pack->key.empty() || pack->key.size() > kMaxTextKeyBytes) {
    // A reply that is no pack must not replace the stored pack of that language.
    if (Tolvek* hub = tolvek.get()) hub->log_failure("language pack: the reply is not a language pack");
    act_load_data_fail("not a language pack");
    return;
  }
  if (row && std::size_t(row->index) < list_cache_item_list_lang.size())
    list_cache_item_list_lang[std::size_t(row->index)] = true;
  if (!load_data_for_app_and_framword(*pack, s_data)) {
    act_load_data_fail("the language pack was not applied");
    return;
  }
  if (platform::PrefStore* prefs = scene().services().prefs) prefs->set_string(lang_data_key(pack->key), s_data);
}

// Flags the row as well, so its next pick reads the store instead of sending another request. If
// the row is gone, nothing is applied.
void Tolvek_lang::act_load_data_fail(const std::string&) {
  Tolvek_item_lang* row = item_lang_temp.get();
  if (!row) return;
  if (std::size_t(row->index) < list_cache_item_list_lang.size())
    list_cache_item_list_lang[std::size_t(row->index)] = true;
  act_load_data_lang_cache(row->s_key_lang);
}

void Tolvek_lang::act_load_data_lang_cache(const std::string& s_key) {
  const platform::PrefStore* prefs = scene().services().prefs;
  const std::string s_data = prefs ? prefs->get_string(lang_data_key(s_key)) : std::string();
  if (s_data.empty()) return;  // nothing stored: the selection changes nothing, the box stays open
  if (const auto pack = read_language_pack(s_data)) load_data_for_app_and_framword(*pack, s_data);
}

bool Tolvek_lang::load_data_for_app_and_framword(const LanguagePack& data_lang, const std::string& s_data) {
  Tolvek* hub = tolvek.get();
  const std::string& lang = data_lang.key;
  if (lang.empty() || lang.size() > kMaxTextKeyBytes) {
    if (hub) hub->log_failure("language pack: no language key; nothing applied");
    return false;
  }
  const std::string about = "language pack \"" + lang + "\"";
  if (!data_lang.tables_are_text) {
    if (hub) hub->log_failure(about + ": a text table is not a JSON text; nothing applied");
    return false;
  }
  const Tolvek_item_lang* row = item_lang_temp.get();
  const Current current{lang, row && row->txt_name ? row->txt_name->text : s_lang_name};
  // The app's texts are written after the framework's, so they win on a shared key.
  if (!write_texts({data_lang.lang_framework, data_lang.lang_app}, &current, about)) return false;
  s_lang_key = current.key;
  s_lang_name = current.name;
  load_lang_emp();
  load_icon_lang();
  // A pick while logged in is the account's language too: the next login keeps it.
  if (Tolvek_User* account = hub ? hub->user.get() : nullptr) account->set_lang_user_login(current.key);
  if (Tolvek_Box* box = box_lang.get()) box->close();
  if (act_after_selecting_lang) {
    TextCallback after = std::exchange(act_after_selecting_lang, [](const std::string&) {});
    after(s_data);
  }
  return true;
}

bool Tolvek_lang::save_data_lang(const std::string& s_data_lang_app) {
  // No current language is passed, so only texts are written and the language's key and name stay
  // as they are.
  if (!write_texts({s_data_lang_app}, nullptr, "language pack")) return false;
  load_lang_emp();
  return true;
}

bool Tolvek_lang::write_texts(std::initializer_list<std::string_view> tables, const Current* current,
                              const std::string& about) {
  Tolvek* hub = tolvek.get();
  // Logs the reason and returns false, so that each failing path can return its result directly.
  auto failed = [&](const std::string& why) {
    if (hub) hub->log_failure(about + ": " + why + "; nothing applied");
    return false;
  };
  platform::PrefStore* prefs = scene().services().prefs;
  if (!prefs) return failed("no preference store");
  std::vector<std::string> refused;
  platform::PrefStore::Batch batch(*prefs);
  // Written inside the batch, so the language key and name are dropped together with the texts if
  // a table turns out bad.
  if (current) {
    prefs->set_string(pref_keys::lang, current->key);
    prefs->set_string(pref_keys::lang_name, current->name);
  }
  for (std::string_view table : tables) {
    // An empty table is skipped, not treated as an error: a pack with only one of its tables can
    // still be applied.
    if (table.empty()) continue;
    const bool read = platform::for_each_member(table, [&](const std::string& text_key, const Json* value) {
      // Once the batch is no longer ok, the remaining texts are passed over.
      if (!batch.ok()) return;
      std::string why = refusal(text_key, value);
      // A refused entry is left out without failing the pack. This test also guards the branches
      // below, which dereference value: a null one always has a reason.
      if (!why.empty()) {
        refused.push_back(std::move(why));
      } else if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        // The limit is 65536 bytes: a text of exactly that size is written, one byte more is
        // refused.
        if (text.size() > kMaxTextBytes) {
          refused.push_back("\"" + text_key + "\", a text of " + std::to_string(text.size()) + " bytes");
        } else {
          prefs->set_string(text_key, text);
        }
      } else {
        prefs->set_string(text_key, platform::json_as_text(*value));  // a number or true/false
      }
    });
    if (!read) {
      // Also undoes what an earlier table put in the batch, for instance the framework's texts
      // when the app's table is bad.
      batch.cancel();
      return failed("a text table that is not a JSON object of texts");
    }
  }
  if (!batch.commit()) return failed("the texts could not be stored");
  // Refusals are logged only after the commit, so they are reported only for a pack that was
  // applied.
  for (const std::string& why : refused)
    if (hub) hub->log_failure(about + ": refused " + why);
  return true;
}

// The account's language after a login, applied whole as a pick is: "lang" and "lang_name", the
// texts, every screen and the settings box agree. The server's pack first; when it cannot be had,
// the pack of that language stored on the device; with neither, nothing changes.
void Tolvek_lang::dowwnload_lang_by_key(const std::string& s_key_lang) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  if (s_key_lang.empty() || s_key_lang.size() > kMaxTextKeyBytes) {
    hub->log_failure("language after login: the account names no usable language");
    return;
  }
  platform::PostForm form = hub->frm_act("dowwnload_lang_by_key");
  form.add_field("key", s_key_lang);
  platform::Ref<Tolvek_lang> self(this);
  hub->send_hide(
      std::move(form),
      [self, s_key_lang](const std::string& data) {
        if (!self) return;
        const auto pack = read_language_pack(data);
        if (!pack || !pack->tables_are_text) {
          if (Tolvek* h = self->tolvek.get())
            h->log_failure("language pack \"" + s_key_lang + "\" after login: the reply is not a language pack");
          self->apply_stored_lang_by_key(s_key_lang);
          return;
        }
        self->apply_lang_by_key(s_key_lang, pack->lang_key.empty() ? self->name_in_catalogue(s_key_lang) : pack->lang_key,
                                *pack);
      },
      [self, s_key_lang](const std::string&) {
        if (self) self->apply_stored_lang_by_key(s_key_lang);
      });
}

void Tolvek_lang::apply_stored_lang_by_key(const std::string& s_key) {
  const platform::PrefStore* prefs = scene().services().prefs;
  const std::string stored = prefs ? prefs->get_string(lang_data_key(s_key)) : std::string();
  if (stored.empty()) return;
  const auto pack = read_language_pack(stored);
  if (pack && pack->tables_are_text) apply_lang_by_key(s_key, name_in_catalogue(s_key), *pack);
}

bool Tolvek_lang::apply_lang_by_key(const std::string& s_key, const std::string& s_name, const LanguagePack& pack) {
  const Current current{s_key, s_name};
  if (!write_texts({pack.lang_framework, pack.lang_app}, &current, "language pack \"" + s_key + "\" after login"))
    return false;
  s_lang_key = current.key;
  s_lang_name = current.name;
  load_lang_emp();
  load_icon_lang();
  if (Tolvek* hub = tolvek.get()) hub->change_lang_in_setting("");
  return true;
}

std::string Tolvek_lang::name_in_catalogue(const std::string& s_key) const {
  const platform::PrefStore* prefs = scene().services().prefs;
  const std::string text = prefs ? prefs->get_string(pref_keys::data_list_lang_cache) : std::string();
  const auto catalogue = text.empty() ? std::nullopt : platform::parse_json(text);
  if (catalogue && catalogue->is_array()) {
    for (const Json& language : *catalogue)
      if (platform::member_text(language, "key") == s_key) return platform::member_text(language, "name");
  }
  return s_key;
}

// --- labels and icon ---

platform::PictureRef Tolvek_lang::get_sp_lang_cur() const {
  const Tolvek* hub = tolvek.get();
  if (hub) {
    if (auto picture = hub->get_tool().get_picture_to_prefStore(lang_icon_key(s_lang_key))) return picture;
  }
  return sp_lang_default_en;
}

void Tolvek_lang::load_icon_lang() {
  // The picture is looked up once and shared by all the images.
  const platform::PictureRef current = get_sp_lang_cur();
  for_each_lang_show(scene(), [&](Tolvek_lang_show& shower) {
    for (auto& image : shower.List_img_change_icon_lang)
      if (image) image->picture = current;
  });
}

// Refreshes the service's own labels first, then those of the screens, whose on_refresh callbacks
// run as well.
void Tolvek_lang::load_lang_emp() {
  const platform::PrefStore* prefs = scene().services().prefs;
  refresh_labels(prefs, key, emp_val);
  for_each_lang_show(scene(), [](Tolvek_lang_show& shower) { shower.load_lang_emp(); });
}

}  // namespace tolvek

namespace tolvek {

// The hub's forwarding to its language service; nothing happens when the scene placed none.
void Tolvek::show_list_lang() {
  // The cast gives null for an empty reference and for a service of another type, and the call is
  // then skipped.
  if (auto* service = dynamic_cast<Tolvek_lang*>(lang.get())) service->show_list_lang();
}

void Tolvek::show_list_lang(TextCallback call_func) {
  if (auto* service = dynamic_cast<Tolvek_lang*>(lang.get())) service->show_list_lang(std::move(call_func));
}

}  // namespace tolvek
