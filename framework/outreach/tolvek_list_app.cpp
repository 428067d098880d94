/*
 * Fills a list of apps in two places, the exit prompt and the catalogue box, from a server reply
 * or from the copy in the preference store. The flag is_show_list picks the target throughout:
 * true for the box, false for the prompt. A reply passes through read_list to fill_from_reply,
 * which makes the rows, queues their icons and stores a full list; when the request fails,
 * show_list_app_cache makes the rows from the store. Both rely on start_focus_list having run
 * before the first add_row, and both finish with hand_over_focus.
 */
#include "framework/outreach/tolvek_list_app.h"

#include <algorithm>

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/box.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/window_loading.h"
#include "framework/lang/localized.h"
#include "framework/lang/tolvek_lang_show.h"
#include "framework/net/post_request.h"
#include "framework/net/server_list.h"
#include "framework/net/url_opener.h"
#include "platform/base/json.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

namespace {

// Row keys end in the row's number, counted from 0, so the code that stores a list and the code
// that reads it back must number rows alike.
std::string key_at(std::string_view prefix, std::size_t i) { return std::string(prefix) + std::to_string(i); }

}  // namespace

// --- rows and the prompt's buttons ---------------------------------------------------------------

void Tolvek_item_app::click() {
  if (type == 0) open_address(scene(), link);
}

void Tolvek_item_app::go_link_tolvek_app() { open_address(scene(), link_tolvek_app); }

void Tolvek_item_app::share_link_tolvek_app() {
  Tolvek* hub = find_hub(scene());
  if (!hub) return;
  hub->show_share(link_tolvek_app, localized(scene(), "share_tip",
                                             "Choose where to share this app with your friends"));
}

void Tolvek_Window_Exit::btn_close() {
  close_window(object(), UI.get());
}

void Tolvek_Window_Exit::btn_exit_app() {
  if (Tolvek* hub = find_hub(scene())) hub->app_exit();
}

// --- the catalogue --------------------------------------------------------------------------------

Tolvek_list_app::Tolvek_list_app(Tolvek& hub) : tolvek(&hub) {
  // The length kept by an earlier run lets the stored list be shown before this run has had a
  // reply; without a store it is 0 and that list is empty.
  const platform::PrefStore* prefs = hub.scene().services().prefs;
  length_app = prefs ? int(prefs->get_int(pref_keys::app_list_length, 0)) : 0;
}

void Tolvek_list_app::show_list_app_where_exit() {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  hub->play_sound_click();
  list_btn_gamepad.clear();
  platform::UiObject* obj = hub->create_window(hub->window_exit_template);
  auto* window = obj ? obj->get_component<Tolvek_Window_Exit>() : nullptr;
  if (!window) return;
  obj->set_name("window_exit");
  // Set before the request starts, since act_get_list_app_tolvek copies window_exit to tell later
  // whether its prompt is still the current one.
  window_exit = window;
  // The question follows a change of language while the prompt is open, as the prompt's other texts do.
  auto* texts = obj->get_component<Tolvek_lang_show>();
  if (window->txt_exit_msg) {
    window->txt_exit_msg->text = localized(hub->scene(), "exit_msg",
                                           "Are you sure you want to quit?\nPress the back key again to quit.");
    if (texts) texts->add("exit_msg", *window->txt_exit_msg);
  }
  if (window->txt_title_app_other) {
    window->txt_title_app_other->text =
        localized(hub->scene(), "exit_app_other", "You might also like our other apps");
    if (texts) texts->add("exit_app_other", *window->txt_title_app_other);
  }
  // The panel stays hidden until a reply or the stored list is about to fill it.
  if (window->panel_list_app_other) window->panel_list_app_other->set_active(false);
  if (window->UI) window->UI->set_theme(hub->color_highlight);
  start_focus_list(false);
  // Once fill_from_reply has taken a full list, later prompts are built from the store without a
  // new request.
  if (is_ready_cache_app_other) {
    show_list_app_cache(false);
    return;
  }
  hub->tasks().start(act_get_list_app_tolvek(false));
}

platform::FrameTask Tolvek_list_app::act_get_list_app_tolvek(bool is_show_list) {
  // The coroutine may outlive this object, so the weak pointer is kept in its own frame and asked
  // after the wait, before any member is touched.
  const std::weak_ptr<Tolvek_list_app*> alive = self;
  Tolvek* hub = tolvek.get();
  if (!hub) co_return;
  platform::Ref<Tolvek_Window_Exit> prompt = window_exit;
  platform::HttpResult result;
  co_await post_and_wait(hub->scene().services().http, hub->get_url(), hub->frm_act("list_app_tolvek"), &result);
  // The box's request runs under the loading window and stops with it; the prompt's does not, and
  // its prompt may be gone or replaced by now.
  if (alive.expired() || !tolvek) co_return;
  // Noted ahead of the prompt check, so that the hub learns how the request went even when the
  // reply itself is dropped.
  hub->note_server_answer(result);
  if (!is_show_list && (!prompt || prompt != window_exit)) co_return;
  if (!result.success) {
    show_list_app_cache(is_show_list);
    if (is_show_list && hub->check_lost_server && hub->is_offline()) hub->show_msg_server_unreachable();
    co_return;
  }
  const std::string text(result.body.begin(), result.body.end());
  hub->debug_line("act_get_list_app_tolvek:" + text);
  if (is_show_list) {
    hub->hide_loading();
    open_box(true);
  } else if (Tolvek_Window_Exit* window = window_exit.get()) {
    if (window->area_list_app) hub->clear_contain(*window->area_list_app);
    if (window->panel_list_app_other) window->panel_list_app_other->set_active(true);
  }
  fill_from_reply(is_show_list, text, true);
}

// No value means that the reply is not a list, while an empty vector means a list without usable
// entries. The caller needs the difference: for a full list, the first leaves the stored copy
// alone and the second sets its length to 0.
std::optional<std::vector<Tolvek_list_app::Entry>> Tolvek_list_app::read_list(const std::string& s_data) const {
  Tolvek* hub = tolvek.get();
  if (!hub) return std::nullopt;
  const auto list = read_server_list(*hub, "App catalogue", "apps", s_data, max_apps);
  if (!list) return std::nullopt;
  std::vector<Entry> entries;
  std::size_t without_address = 0;
  for (const platform::Json& item : *list) {
    Entry entry;
    // An item that is not an object leaves the entry blank, so the url check below drops and
    // counts it.
    if (item.is_object()) entry = {platform::member_text(item, "name"), platform::member_text(item, "url"),
                                   platform::member_text(item, "icon"), platform::member_text(item, "link_tolvek_app")};
    if (entry.url.empty()) {  // a row that opens nothing is no row
      ++without_address;
      continue;
    }
    // The developer's other apps: the app itself is not one of them.
    if (!hub->Tolvekstore_AppId.empty() && platform::member_text(item, "app_id") == hub->Tolvekstore_AppId) continue;
    entries.push_back(std::move(entry));
  }
  if (without_address)
    hub->log_failure("App catalogue: " + std::to_string(without_address) + " entries without a \"url\" are left out");
  return entries;
}

void Tolvek_list_app::fill_from_reply(bool is_show_list, const std::string& s_data, bool is_full_list) {
  Tolvek* hub = tolvek.get();
  const auto entries = read_list(s_data);
  // The focus is handed over even for an unreadable reply, so that the buttons outside the rows
  // can still be reached; the stored list is not touched.
  if (!hub || !entries) return hand_over_focus(is_show_list);
  // Must come before the first add, because it drops whatever is still queued.
  icons.restart();
  // For a category's list the pointer stays null, which switches off every write below.
  platform::PrefStore* prefs = is_full_list ? hub->scene().services().prefs : nullptr;
  std::optional<platform::PrefStore::Batch> batch;  // the whole list in one write
  if (prefs) batch.emplace(*prefs);
  // Numbers the rows and their keys without gaps, as show_list_app_cache reads them. A full reply
  // of 10 entries, one without a url and one for this app itself, gives 8 rows, keys 0 to 7 and a
  // stored length of 8.
  std::size_t count = 0;
  for (const Entry& entry : *entries) {
    Tolvek_item_app* row = add_row(is_show_list, entry.url, entry.link_tolvek_app);
    // Without a row, because the box or prompt is gone or has no template, the filling stops and
    // length_app counts only the rows made so far.
    if (!row) break;
    row->index = int(count);
    if (is_show_list && row->txt_name) row->txt_name->text = entry.name;
    // A category's icons get no key: under the full list's numbering they would replace the stored
    // icons of other apps.
    if (row->img_icon) icons.add(entry.icon, row->img_icon, is_full_list ? key_at(pref_keys::app_icon_prefix, count) : "");
    if (prefs) {
      prefs->set_string(key_at(pref_keys::app_name_prefix, count), entry.name);
      prefs->set_string(key_at(pref_keys::app_url_prefix, count), entry.url);
      prefs->set_string(key_at(pref_keys::app_link_store_prefix, count), entry.link_tolvek_app);
    }
    ++count;
  }
  icons.start(*hub);
  hand_over_focus(is_show_list);
  if (!is_full_list) return;
  length_app = int(count);
  // The batch is still open here, so the length belongs to the same write as the rows it counts.
  if (prefs) prefs->set_int(pref_keys::app_list_length, length_app);
  is_ready_cache_app_other = true;
}

void Tolvek_list_app::show_list_app_cache(bool is_show_list) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  if (is_show_list) {
    hub->hide_loading();
    Tolvek_Box* box = box_list_app.get();
    if (!box) {
      // A box opened from the store gets no category buttons, since those ask the server.
      open_box(false);
    } else if (box->area_all_item) {
      hub->clear_contain(*box->area_all_item);
    }
    // Needed for a box that was already open: its old rows must leave the focus list before new
    // ones are added.
    start_focus_list(true);
  } else if (Tolvek_Window_Exit* window = window_exit.get()) {
    if (window->panel_list_app_other) window->panel_list_app_other->set_active(true);
    if (window->area_list_app) hub->clear_contain(*window->area_list_app);
  }
  const platform::PrefStore* prefs = hub->scene().services().prefs;
  // The stored length is clamped at both ends: -1 gives 0 rows instead of a huge unsigned number,
  // and a length above max_apps gives max_apps. A missing store gives 0 too, so the loop never
  // uses a null prefs.
  const std::size_t count = prefs ? std::min<std::size_t>(std::size_t(std::max(length_app, 0)), max_apps) : 0;
  for (std::size_t i = 0; i < count; ++i) {
    Tolvek_item_app* row = add_row(is_show_list, prefs->get_string(key_at(pref_keys::app_url_prefix, i)),
                                   prefs->get_string(key_at(pref_keys::app_link_store_prefix, i)));
    if (!row) break;
    row->index = int(i);
    if (is_show_list && row->txt_name) row->txt_name->text = prefs->get_string(key_at(pref_keys::app_name_prefix, i));
    if (row->img_icon) {
      row->img_icon->picture = hub->get_tool().get_picture_to_prefStore(key_at(pref_keys::app_icon_prefix, i));
      row->img_icon->color = {1, 1, 1, 1};
    }
  }
  hand_over_focus(is_show_list);
}

// Makes one row in the box or the prompt and enters it in the focus list; null when the target,
// its template or the row component is missing, which callers take as the signal to stop.
Tolvek_item_app* Tolvek_list_app::add_row(bool is_show_list, const std::string& link, const std::string& link_tolvek_app) {
  Tolvek* hub = tolvek.get();
  platform::UiObject* obj = nullptr;
  if (is_show_list) {
    Tolvek_Box* box = box_list_app.get();
    obj = box && hub ? box->add_item(hub->item_app_template) : nullptr;
  } else if (Tolvek_Window_Exit* window = window_exit.get()) {
    obj = clone_unrotated(window->item_app_other_exit_template, window->area_list_app.get());
  }
  auto* row = obj ? obj->get_component<Tolvek_item_app>() : nullptr;
  if (!row) return nullptr;
  obj->set_active(true);
  row->link = link;
  row->link_tolvek_app = link_tolvek_app;
  // The row goes in ahead of the buttons inside it, so the focus order is row, its own buttons,
  // next row.
  list_btn_gamepad.emplace_back(obj);
  for (platform::UiObject* button : buttons_inside(*obj)) list_btn_gamepad.emplace_back(button);
  return row;
}

// --- console focus ----------------------------------------------------------------------------------

// The focus list before the rows: the box's category buttons (when it has them), or the prompt's
// own two buttons.
void Tolvek_list_app::start_focus_list(bool is_show_list) {
  list_btn_gamepad.clear();
  if (is_show_list) {
    for (const auto& btn : {btn_header_all, btn_header_app, btn_header_game})
      if (btn) list_btn_gamepad.emplace_back(&btn->object());
  } else if (Tolvek_Window_Exit* window = window_exit.get(); window && window->UI) {
    for (const auto& obj : window->UI->obj_gamepad) list_btn_gamepad.push_back(obj);
  }
}

// The box's focus starts on its first app row (the close button when it has none) and its list
// scrolls along; the prompt's starts on its first button.
void Tolvek_list_app::hand_over_focus(bool is_show_list) {
  Tolvek* hub = tolvek.get();
  Tolvek_game* game = hub ? hub->game.get() : nullptr;
  if (!game || hub->type_control == TypeControl::None) return;
  // Entries whose object has gone are skipped here, so the game is handed live objects.
  std::vector<platform::UiObject*> objs;
  for (const auto& obj : list_btn_gamepad)
    if (obj) objs.push_back(obj.get());
  Tolvek_Box* box = is_show_list ? box_list_app.get() : nullptr;
  if (box && box->btn_close) objs.push_back(&box->btn_close->object());
  game->set_list_button_gamepad_console(objs, 100);
  if (!box) return;
  const auto& focus = game->list_obj_gamapad_console;
  // The search runs over the game's own list because the index set below counts in that list. With
  // three category buttons in front, the first row is at index 3.
  const auto first_row = std::find_if(focus.begin(), focus.end(), [](const platform::Ref<platform::UiObject>& o) {
    return o && o->get_component<Tolvek_item_app>();
  });
  if (first_row != focus.end()) {
    game->set_index_button_gamepad_console(int(first_row - focus.begin()));
  } else if (!focus.empty()) {
    // The close button was added last, so with no rows it is the final entry, for example index 3
    // after three category buttons.
    game->set_index_button_gamepad_console(int(focus.size()) - 1);
  }
  if (box->UI && box->UI->scrollRect) game->set_scrollRect_gamepad_consoles(box->UI->scrollRect.get());
}

}  // namespace tolvek
