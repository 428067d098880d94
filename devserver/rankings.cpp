// Rankings per app: the best score of each player and score kind, listed best first.
#include <charconv>
#include <chrono>

#include "devserver/context.h"
#include "devserver/field_limits.h"
#include "devserver/users.h"

namespace devserver {
namespace {

using platform::Json;

constexpr std::int64_t kRankingLength = 100;

std::optional<std::int64_t> parse_whole(std::string_view text, std::int64_t min, std::int64_t max) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
      value > max) {
    return std::nullopt;
  }
  return value;
}

std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The ranking reply of one app and score kind, ties going to the earlier score; nothing when the
// database fails.
std::optional<std::string> read_ranking(Connection& connection, const std::string& app_id,
                                        std::int64_t type, const Context& context) {
  Json list = Json::array();
  Query q(connection,
          "SELECT u.id, CASE WHEN u.name <> '' THEN u.name ELSE u.user_name END, s.score, u.lang, "
          "u.avatar FROM scores s JOIN users u ON u.id = s.user_id "
          "WHERE s.app_id = ?1 AND s.type = ?2 "
          "ORDER BY s.score DESC, s.achieved_at, s.user_id LIMIT ?3",
          app_id, type, kRankingLength);
  while (q.next()) {
    Json entry = Json::object();
    entry["name"] = q.text(1);
    entry["scores"] = std::to_string(q.integer(2));
    entry["user_id"] = std::to_string(q.integer(0));
    entry["lang"] = q.text(3);
    entry["avatar"] = context.url_of(q.text(4));
    list.push_back(std::move(entry));
  }
  if (q.failed()) return std::nullopt;
  return platform::to_json_text(list);
}

// Score kind "type", 0 when the form has none.
Reply list_top_player(const Form& form, Context& context) {
  const auto type = form.has("type") ? parse_whole(form.text("type"), 0, 1'000'000) : 0;
  if (!type) return json_reply(Json::array());
  const std::string app_id = form.text("id_app");
  if (auto cached = context.rankings.find(app_id, *type)) return {200, std::move(*cached)};
  const std::uint64_t writes = context.rankings.writes();
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  auto body = read_ranking(*connection, app_id, *type, context);
  if (!body) return server_error_reply();
  context.rankings.store(app_id, *type, writes, *body);
  return {200, std::move(*body)};
}

// Keeps the higher of the stored and the posted score. A score that changed the ranking is read
// into the cache before the reply, so that readers find the new ranking there rather than all
// reading it from the database at once.
Reply update_scores_player(const Form& form, Context& context) {
  const std::string app_id = form.text("id_app");
  const auto scores = parse_whole(form.text("scores"), 0, std::int64_t(1) << 53);
  const auto type = parse_whole(form.text("type"), 0, 1'000'000);
  if (app_id.empty() || app_id.size() > kMaxAppIdBytes || !scores || !type) {
    return status_reply(false, msg::score_invalid);
  }
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const auto user = authenticate(*connection, form, "id_user");
  if (!user) return status_reply(false, msg::auth_failed);
  Query upsert(*connection,
               "INSERT INTO scores (app_id, user_id, type, score, achieved_at) VALUES (?1, ?2, ?3, ?4, ?5) "
               "ON CONFLICT (app_id, user_id, type) DO UPDATE SET score = excluded.score, "
               "achieved_at = excluded.achieved_at WHERE excluded.score > scores.score",
               app_id, user->id, *type, *scores, now_ms());
  if (!upsert.run()) return server_error_reply();
  if (upsert.changes() > 0) {
    context.rankings.refresh(app_id, *type,
                             [&] { return read_ranking(*connection, app_id, *type, context); });
  }
  return status_reply(true, msg::score_saved);
}

}  // namespace

void add_ranking_operations(Operations& operations) {
  operations["list_top_player"] = {list_top_player, Runs::Inline};
  operations["update_scores_player"] = {update_scores_player, Runs::Hashing};
}

}  // namespace devserver
