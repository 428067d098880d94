// Rankings per app: the best score of each player and score kind, listed best first.
#include <charconv>
#include <chrono>

#include "devserver/context.h"
#include "devserver/field_limits.h"
#include "devserver/rankings.h"
#include "devserver/users.h"

namespace devserver {
namespace {

using platform::Json;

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

// The version of a ranking; 0 before its first change, nothing when the database fails.
std::optional<std::int64_t> ranking_version(Connection& connection, const std::string& app_id,
                                            std::int64_t type) {
  Query q(connection, "SELECT version FROM ranking_versions WHERE app_id = ?1 AND type = ?2", app_id,
          type);
  if (q.next()) return q.integer(0);
  if (q.failed()) return std::nullopt;
  return 0;
}

bool mark_ranking_changed(Connection& connection, const std::string& app_id, std::int64_t type) {
  return Query(connection,
               "INSERT INTO ranking_versions (app_id, type, version) VALUES (?1, ?2, 1) "
               "ON CONFLICT (app_id, type) DO UPDATE SET version = ranking_versions.version + 1",
               app_id, type)
      .run();
}

// The ranking reply of one app and score kind; nothing when the database fails.
std::optional<std::string> read_ranking(Connection& connection, const std::string& app_id,
                                        std::int64_t type, const Context& context) {
  Json list = Json::array();
  Query q(connection, kRankingQuery, app_id, type);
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

// Score kind "type", 0 when the form has none. The kept reply serves while the ranking's version
// in the database is the one it was read at; after a change, the readers asking at once share one
// read of the new version.
Reply list_top_player(const Form& form, Context& context) {
  const auto type = form.has("type") ? parse_whole(form.text("type"), 0, 1'000'000) : 0;
  if (!type) return json_reply(Json::array());
  const std::string app_id = form.text("id_app");
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const auto version = ranking_version(*connection, app_id, *type);
  if (!version) return server_error_reply();
  auto body = context.rankings.find_or_read(app_id, *type, *version,
                                           [&] { return read_ranking(*connection, app_id, *type, context); });
  if (!body) return server_error_reply();
  return {200, std::move(*body)};
}

// Keeps the higher of the stored and the posted score; a score that changed the ranking gives it a
// new version in the same transaction. The reply says "saved" only after the commit.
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
  Transaction transaction(*connection);
  if (!transaction.active()) return server_error_reply();
  Query upsert(*connection,
               "INSERT INTO scores (app_id, user_id, type, score, achieved_at) VALUES (?1, ?2, ?3, ?4, ?5) "
               "ON CONFLICT (app_id, user_id, type) DO UPDATE SET score = excluded.score, "
               "achieved_at = excluded.achieved_at WHERE excluded.score > scores.score",
               app_id, user->id, *type, *scores, now_ms());
  if (!upsert.run() || (upsert.changes() > 0 && !mark_ranking_changed(*connection, app_id, *type)) ||
      !transaction.commit()) {
    return server_error_reply();
  }
  return status_reply(true, msg::score_saved);
}

}  // namespace

bool mark_rankings_of_user_changed(Connection& connection, std::int64_t user_id) {
  return Query(connection,
               "UPDATE ranking_versions SET version = version + 1 WHERE EXISTS (SELECT 1 FROM scores s "
               "WHERE s.user_id = ?1 AND s.app_id = ranking_versions.app_id AND s.type = ranking_versions.type)",
               user_id)
      .run();
}

void add_ranking_operations(Operations& operations) {
  operations["list_top_player"] = {list_top_player, Runs::Inline};
  operations["update_scores_player"] = {update_scores_player, Runs::Hashing};
}

}  // namespace devserver
