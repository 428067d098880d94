/*
 * Fills the share window with target buttons and opens the chosen target with the link put into
 * its address template. Loading sets the link and tip, then takes the targets from the server or,
 * once they have been fetched in this run, from the preference store. A failed request falls back
 * to the same stored list. Both paths build their buttons through one helper, and a press reads
 * the link field at that moment, so the player's edits count.
 */
#include "framework/outreach/window_share.h"

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/lang/localized.h"
#include "framework/lang/tolvek_lang_show.h"
#include "framework/net/server_list.h"
#include "framework/net/url_opener.h"
#include "platform/base/json.h"
#include "platform/net/post_form.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image_widget.h"

namespace tolvek {

namespace {

constexpr std::string_view kPlace = "{url}";
// More targets than fit in a window are a broken reply, not a choice; the rest are not shown.
constexpr std::size_t kMaxTargets = 64;

// Builds a numbered preference key: index 3 gives the prefix followed by "3".
std::string key_at(std::string_view prefix, std::size_t i) { return std::string(prefix) + std::to_string(i); }

std::string default_tip(const platform::Scene& scene) {
  return localized(scene, "share_tip", "Choose where to share this app with your friends");
}

}  // namespace

std::string fill_share_template(const std::string& url_template, const std::string& link) {
  // The link goes into another address as one value: its "&", "=", "#" or spaces must not end it.
  const std::string escaped = platform::url_escape(link);
  // The search runs over the template and not over the output, so a link that itself contains
  // "{url}" is not expanded again. For "s?u={url}&t=1" the place is found at 4, the link is added,
  // and copying resumes at 9. A template without a place comes back unchanged.
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = url_template.find(kPlace); at != std::string::npos; at = url_template.find(kPlace, from)) {
    out.append(url_template, from, at - from);
    out += escaped;
    from = at + kPlace.size();
  }
  out.append(url_template, from);
  return out;
}

void Tolvek_Window_Share::load(Tolvek& hub) {
  tolvek = &hub;
  const platform::PrefStore* prefs = scene().services().prefs;
  // The stored length is read before the targets are requested, since the cached path uses it to
  // know how many entries to show.
  length_app_share = prefs ? int(prefs->get_int(pref_keys::share_length, 0)) : 0;
  set_tip(default_tip(scene()));
  if (auto* texts = object().get_component<Tolvek_lang_show>()) {
    platform::Ref<Tolvek_Window_Share> self(this);
    // The default tip is looked up again in the new language; a tip supplied by a caller stays as
    // it is.
    texts->on_refresh = [self] { if (self && self->is_tip_default) self->set_tip(default_tip(self->scene())); };
  }
  if (inp_link_share) inp_link_share->set_text(hub.link_share_app);
  request_targets();
  if (UI) UI->set_theme(hub.color_highlight);
}

// For a window that load has already prepared: without the hub no targets are requested. An empty
// tip keeps the present one, while the link is replaced even by an empty text.
void Tolvek_Window_Share::show_list_app_share(const std::string& link_customer, const std::string& s_share_tip) {
  if (!s_share_tip.empty()) set_tip(s_share_tip);
  if (inp_link_share) inp_link_share->set_text(link_customer);
  request_targets();
}

void Tolvek_Window_Share::set_tip(const std::string& s_share_tip) {
  // Comparing with the current default text decides whether the tip will follow a language change.
  is_tip_default = s_share_tip == default_tip(scene());
  if (txt_share_tip) txt_share_tip->text = s_share_tip;
}

void Tolvek_Window_Share::request_targets() {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  // The flag is set when a reply has been read, so after a failed request the next window asks the
  // server again.
  if (hub->get_status_cache_app_share()) {
    show_list_share_cache("");
    return;
  }
  platform::Ref<Tolvek_Window_Share> self(this);
  hub->send_hide(
      hub->frm_act("list_share"), [self](const std::string& data) { if (self) self->get_list_share(data); },
      [self](const std::string& error) { if (self) self->show_list_share_cache(error); });
}

platform::UiObject* Tolvek_Window_Share::add_target(const std::string& url) {
  if (!area_all_item_share || !item_share_template) return nullptr;
  platform::UiObject* item = scene().instantiate(item_share_template, area_all_item_share.get());
  if (!item) return nullptr;
  auto& t = item->rect_transform();
  t.local_z = 0;
  t.local_scale = {1, 1, 1};
  t.rotation = 0;
  item->set_active(true);
  if (auto* button = item->get_component<platform::Button>()) {
    platform::Ref<Tolvek_Window_Share> self(this);
    // The address is captured by value, because the parameter is gone by the time of a press.
    // Replacing the listeners leaves this as the button's one action.
    button->replace_all([self, url] { if (self) self->act_click_btn_share(url); });
  }
  return item;
}

void Tolvek_Window_Share::get_list_share(const std::string& s_data) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  if (area_all_item_share) hub->clear_contain(*area_all_item_share);
  const auto list = read_server_list(*hub, "Share targets", "targets", s_data, kMaxTargets);
  // An unreadable reply leaves the area empty but keeps the stored list and the flag untouched.
  if (!list) {
    hand_window_to_console(*hub, UI.get());
    return;
  }
  platform::PrefStore* prefs = scene().services().prefs;
  std::size_t count = 0;
  for (const platform::Json& entry : *list) {
    const std::string url = entry.is_object() ? platform::member_text(entry, "url") : "";
    // A template without the link's place would share nothing.
    if (url.find(kPlace) == std::string::npos) {
      hub->log_failure("Share targets: an entry without a \"{url}\" address template is left out");
      continue;
    }
    platform::UiObject* item = add_target(url);
    if (!item) break;
    const std::string icon = platform::member_text(entry, "icon");
    if (auto* img = item->get_component<platform::ImageWidget>(); img && !icon.empty())
      hub->get_img_and_save_prefStore(icon, img, key_at(pref_keys::share_icon_prefix, count));
    if (prefs) prefs->set_string(key_at(pref_keys::share_url_prefix, count), url);
    // Entries that are left out do not advance the count, so the keys stay without gaps: of three
    // entries with a bad second one, the others are stored under 0 and 1.
    ++count;
  }
  length_app_share = int(count);
  // The length limits what is read back. If six targets were stored before and four come now, the
  // old entries 4 and 5 remain in the store but are not shown.
  if (prefs) prefs->set_int(pref_keys::share_length, length_app_share);
  hub->set_status_cache_app_share(true);
  hand_window_to_console(*hub, UI.get());
}

void Tolvek_Window_Share::show_list_share_cache(const std::string&) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  if (area_all_item_share) hub->clear_contain(*area_all_item_share);
  const platform::PrefStore* prefs = scene().services().prefs;
  if (!prefs) return;
  // The length may come from the preference store, so it is brought into range: a negative value
  // gives no targets, and 500 gives 64.
  const std::size_t count = std::min<std::size_t>(std::size_t(std::max(length_app_share, 0)), kMaxTargets);
  for (std::size_t i = 0; i < count; ++i) {
    platform::UiObject* item = add_target(prefs->get_string(key_at(pref_keys::share_url_prefix, i)));
    if (!item) break;
    if (auto* img = item->get_component<platform::ImageWidget>()) {
      img->picture = hub->get_tool().get_picture_to_prefStore(key_at(pref_keys::share_icon_prefix, i));
      img->color = {1, 1, 1, 1};
    }
  }
  hand_window_to_console(*hub, UI.get());
}

void Tolvek_Window_Share::act_click_btn_share(const std::string& url) {
  Tolvek* hub = tolvek.get();
  const std::string address = fill_share_template(url, inp_link_share ? inp_link_share->text() : "");
  if (!open_address(scene(), address)) return;
  if (hub) hub->debug_line("Share open link:" + address);
}

void Tolvek_Window_Share::close() {
  close_window(object(), UI.get());
}

void Tolvek::show_share() {
  play_sound_click();
  platform::UiObject* obj = create_window(window_share_template);
  if (auto* window = obj ? obj->get_component<Tolvek_Window_Share>() : nullptr) window->load(*this);
}

void Tolvek::show_share(const std::string& link_customer, const std::string& s_share_tip) {
  platform::UiObject* obj = create_window(window_share_template);
  auto* window = obj ? obj->get_component<Tolvek_Window_Share>() : nullptr;
  if (!window) return;
  // Loading comes first, because it writes the default tip and the app's own link into the fields
  // that the next lines overwrite.
  window->load(*this);
  window->set_tip(s_share_tip);
  if (window->inp_link_share) window->inp_link_share->set_text(link_customer);
}

}  // namespace tolvek
