#pragma once
// Rankings per app and score kind, and what tells every server that shares the database that one
// has changed.
#include <cstdint>
#include <string_view>

#include "devserver/db.h"

namespace devserver {

// The players of a ranking, best first, ties going to the earlier score: user id, shown name,
// score, language and avatar for app ?1 and score kind ?2. The index scores_ranking serves it.
inline constexpr std::string_view kRankingQuery =
    "SELECT u.id, CASE WHEN u.name <> '' THEN u.name ELSE u.user_name END, s.score, u.lang, "
    "u.avatar FROM scores s JOIN users u ON u.id = s.user_id "
    "WHERE s.app_id = ?1 AND s.type = ?2 "
    "ORDER BY s.score DESC, s.achieved_at, s.user_id LIMIT 100";

// After a change of what rankings show of a user (name, language, avatar), within the change's
// transaction: every ranking the user is in becomes a new version.
bool mark_rankings_of_user_changed(Connection& connection, std::int64_t user_id);

}  // namespace devserver
