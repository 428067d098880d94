#include "framework/outreach/tolvek_list_app.h"

#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/lang/localized.h"
#include "framework/net/url_opener.h"
#include "platform/base/json.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

namespace {

// A list longer than this is a broken reply: the rest is not shown nor stored.
constexpr std::size_t kMaxApps = 200;

std::string key_at(std::string_view prefix, std::size_t i) { return std::string(prefix) + std::to_string(i); }

}  // namespace

void Tolvek_item_app::click() {
  if (type == 0) open_address(scene(), link);
}

void Tolvek_Window_Exit::btn_close() {
  close_window(object(), UI.get());
}

void Tolvek_Window_Exit::btn_exit_app() {
  if (Tolvek* hub = find_hub(scene())) hub->app_exit();
}

Tolvek_list_app::Tolvek_list_app(Tolvek& hub) : tolvek(&hub) {
  const platform::PrefStore* prefs = hub.scene().services().prefs;
  length_app = prefs ? int(prefs->get_int(pref_keys::app_list_length, 0)) : 0;
}

void Tolvek_list_app::show_list_app_where_exit() {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  hub->play_sound_click();
  platform::UiObject* obj = hub->create_window(hub->window_exit_template);
  auto* window = obj ? obj->get_component<Tolvek_Window_Exit>() : nullptr;
  if (!window) return;
  obj->set_name("window_exit");
  window_exit = window;
  if (window->txt_exit_msg)
    window->txt_exit_msg->text = localized(hub->scene(), "exit_msg",
                                           "Are you sure you want to exit the application?\nPlease press the back "
                                           "button one more time to exit");
  if (window->txt_title_app_other)
    window->txt_title_app_other->text =
        localized(hub->scene(), "exit_app_other", "Perhaps you will enjoy our other applications");
  if (window->panel_list_app_other) window->panel_list_app_other->set_active(false);
  if (window->UI) window->UI->set_theme(hub->color_highlight);
  if (is_ready_cache_app_other) {
    show_list_app_cache();
    return;
  }
  platform::Ref<Tolvek_Window_Exit> prompt(window);
  hub->send_hide(
      hub->frm_act("list_app_tolvek"),
      [this, prompt](const std::string& data) { if (prompt && prompt == window_exit) fill(data); },
      [this, prompt](const std::string&) { if (prompt && prompt == window_exit) show_list_app_cache(); });
}

Tolvek_item_app* Tolvek_list_app::add_row(const std::string& link, const std::string& link_tolvek_app) {
  Tolvek_Window_Exit* window = window_exit.get();
  if (!window || !window->area_list_app || !window->item_app_other_exit_template) return nullptr;
  platform::UiObject* obj = window->scene().instantiate(window->item_app_other_exit_template, window->area_list_app.get());
  auto* row = obj ? obj->get_component<Tolvek_item_app>() : nullptr;
  if (!row) return nullptr;
  auto& t = obj->rect_transform();
  t.local_z = 0;
  t.local_scale = {1, 1, 1};
  t.rotation = 0;
  obj->set_active(true);
  row->link = link;
  row->link_tolvek_app = link_tolvek_app;
  return row;
}

void Tolvek_list_app::fill(const std::string& s_data) {
  Tolvek* hub = tolvek.get();
  Tolvek_Window_Exit* window = window_exit.get();
  if (!hub || !window) return;
  hub->debug_line("act_get_list_app_tolvek:" + s_data);
  if (window->area_list_app) hub->clear_contain(*window->area_list_app);
  if (window->panel_list_app_other) window->panel_list_app_other->set_active(true);
  const auto list = platform::parse_json(s_data);
  if (!list || !list->is_array()) {
    hub->log_failure("App catalogue: the server's reply is not a list");
    return;
  }
  platform::PrefStore* prefs = hub->scene().services().prefs;
  std::size_t count = 0;
  for (const platform::Json& entry : *list) {
    if (count == kMaxApps) break;
    const std::string url = entry.is_object() ? platform::member_text(entry, "url") : "";
    if (url.empty()) continue;  // a row that opens nothing is no row
    Tolvek_item_app* row = add_row(url, platform::member_text(entry, "link_tolvek_app"));
    if (!row) break;
    row->index = int(count);
    const std::string icon = platform::member_text(entry, "icon");
    if (row->img_icon && !icon.empty())
      hub->get_img_and_save_prefStore(icon, row->img_icon, key_at(pref_keys::app_icon_prefix, count));
    if (prefs) {
      prefs->set_string(key_at(pref_keys::app_name_prefix, count), platform::member_text(entry, "name"));
      prefs->set_string(key_at(pref_keys::app_url_prefix, count), url);
      prefs->set_string(key_at(pref_keys::app_link_store_prefix, count), row->link_tolvek_app);
    }
    ++count;
  }
  length_app = int(count);
  if (prefs) prefs->set_int(pref_keys::app_list_length, length_app);
  is_ready_cache_app_other = true;
}

void Tolvek_list_app::show_list_app_cache() {
  Tolvek* hub = tolvek.get();
  Tolvek_Window_Exit* window = window_exit.get();
  if (!hub || !window) return;
  if (window->panel_list_app_other) window->panel_list_app_other->set_active(true);
  if (window->area_list_app) hub->clear_contain(*window->area_list_app);
  const platform::PrefStore* prefs = hub->scene().services().prefs;
  if (!prefs) return;
  const std::size_t count = std::min<std::size_t>(std::size_t(std::max(length_app, 0)), kMaxApps);
  for (std::size_t i = 0; i < count; ++i) {
    Tolvek_item_app* row = add_row(prefs->get_string(key_at(pref_keys::app_url_prefix, i)),
                                   prefs->get_string(key_at(pref_keys::app_link_store_prefix, i)));
    if (!row) break;
    row->index = int(i);
    if (row->img_icon) {
      row->img_icon->picture = hub->get_tool().get_picture_to_prefStore(key_at(pref_keys::app_icon_prefix, i));
      row->img_icon->color = {1, 1, 1, 1};
    }
  }
}

}  // namespace tolvek
