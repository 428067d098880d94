// The game services' player rankings: the ranking box from the server's list, and the unseen
// posting of the logged-in player's score.
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/box.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/net/server_list.h"
#include "framework/user/item_top_player.h"
#include "framework/user/tolvek_user.h"
#include "platform/base/json.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"
#include "platform/widgets/button.h"

namespace tolvek {

namespace {
// The kept rows of a ranking; rows with texts this long are shown but not kept.
constexpr std::size_t kMaxStoredRankingBytes = 256 * 1024;
}  // namespace

using platform::Json;
using platform::UiObject;

void Tolvek_game::Show_List_Top_player() {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  platform::PostForm form = hub->frm_act("list_top_player");
  form.add_field("id_app", hub->Tolvekstore_AppId);
  platform::Ref<Tolvek_game> self(this);
  hub->send(
      std::move(form), [self](const std::string& data) { if (self) self->act_success_list_top_player(data); },
      [self](const std::string& error) { if (self) self->show_list_top_player_cache(error); });
}

void Tolvek_game::act_success_list_top_player(const std::string& s_data) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  const auto list = read_server_list(*hub, "ranking", "players", s_data, kMaxRankingRows);
  if (platform::PrefStore* prefs = hub->scene().services().prefs; prefs && list) {
    const std::string kept = platform::to_json_text(*list);
    if (kept.size() > kMaxStoredRankingBytes) {
      hub->log_failure("ranking: the reply is too long to be kept for offline use");
    } else {
      prefs->set_string(pref_keys::top_player_list, kept);
    }
  }
  show_list_top_player(list);
}

void Tolvek_game::show_list_top_player_cache(const std::string&) {
  Tolvek* hub = tolvek.get();
  const platform::PrefStore* prefs = hub ? hub->scene().services().prefs : nullptr;
  const std::string stored = prefs ? prefs->get_string(pref_keys::top_player_list) : "";
  if (!stored.empty()) show_list_top_player(read_server_list(*hub, "ranking", "players", stored, kMaxRankingRows));
}

void Tolvek_game::show_list_top_player(const std::optional<Json>& list) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  Tolvek_Box* box = hub->Create_Box("Player rankings", icon_top_player);
  if (!box) return;
  const Tolvek_User* user = hub->user.get();
  const std::string own_id = user ? user->get_id_user_login() : "";
  for (std::size_t i = 0; list && i < list->size(); ++i) {
    const Json& entry = (*list)[i];
    UiObject* obj = box->add_item(item_top_player_template);
    auto* row = obj ? obj->get_component<Tolvek_Item_top_player>() : nullptr;
    if (!row) {
      if (obj) report_missing("Ranking box", "a Tolvek_Item_top_player on item_top_player_template");
      break;
    }
    if (row->txt_user_name) row->txt_user_name->text = platform::member_text(entry, "name");
    if (row->txt_user_scores) row->txt_user_scores->text = platform::member_text(entry, "scores");
    row->user_id = platform::member_text(entry, "user_id");
    row->user_lang = platform::member_text(entry, "lang");
    if (row->img_rank) {
      const bool badge = i < icon_rank_player.size();
      row->img_rank->object().set_active(badge);
      if (badge) row->img_rank->picture = icon_rank_player[i];
    }
    if (!own_id.empty() && row->user_id == own_id) {
      const platform::RgbaF own = platform::to_rgbaf(hub->get_color_highlight_blur(100));
      if (auto* background = obj->get_component<platform::ImageWidget>()) background->color = own;
      if (auto* button = obj->get_component<platform::Button>()) button->colors.normal = own;
    }
    hub->get_img(platform::member_text(entry, "avatar"), row->img_user);
  }
  if (hub->type_control != TypeControl::None && box->UI) {
    set_list_button_gamepad_console(box->UI->get_list_btn());
    if (box->UI->scrollRect) scrollRect_gamepad_console = box->UI->scrollRect;
  }
}

void Tolvek_game::update_scores_player(int scores, int type) {
  Tolvek* hub = tolvek.get();
  const Tolvek_User* user = hub ? hub->user.get() : nullptr;
  // Scores are posted for a logged-in player only; otherwise the call ends without a message.
  if (!user || user->get_id_user_login().empty()) return;
  platform::PostForm form = hub->frm_act("update_scores_player");
  form.add_field("id_app", hub->Tolvekstore_AppId);
  form.add_field("scores", std::to_string(scores));
  form.add_field("type", std::to_string(type));
  form.add_field("id_user", user->get_id_user_login());
  form.add_field("lang_user", user->get_lang_user_login());
  user->add_user_password(form);
  // Both callbacks are null, so this component learns neither the reply nor a failure.
  hub->send_hide(std::move(form), nullptr, nullptr);
}

}  // namespace tolvek
