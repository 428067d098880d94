// Ratings: one per user and app, stars from 1 (or none) and a review text.
#include <charconv>
#include <chrono>

#include "devserver/context.h"
#include "devserver/field_limits.h"
#include "devserver/users.h"
#include "platform/base/utf8.h"

namespace devserver {
namespace {

using platform::Json;

constexpr int kMaxStars = 5;

// "" when the user has not rated the app; else {"comment", "star"}, each only when given. Only the
// user sees it: the request carries the user's password, as "submit_rate" does.
Reply get_rate(const Form& form, Context& context) {
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const auto user = authenticate(*connection, form, "user_id");
  if (!user) return status_reply(false, msg::auth_failed);
  Query q(*connection, "SELECT star, comment FROM ratings WHERE app_id = ?1 AND user_id = ?2",
          form.text("app_id"), user->id);
  if (!q.next()) return {q.failed() ? 500 : 200, "", "application/json; charset=utf-8"};
  Json reply = Json::object();
  if (!q.text(1).empty()) reply["comment"] = q.text(1);
  if (q.integer(0) > 0) reply["star"] = std::to_string(q.integer(0));
  return json_reply(reply);
}

// "star_feedback" is the index of the highest star chosen, -1 for none.
Reply submit_rate(const Form& form, Context& context) {
  int star_index = 0;
  const std::string index_text = form.text("star_feedback");
  const auto [end, error] =
      std::from_chars(index_text.data(), index_text.data() + index_text.size(), star_index);
  const std::string review = trimmed(form.text("inp_review"));
  const std::string app_id = form.text("app_id");
  if (error != std::errc() || end != index_text.data() + index_text.size() || star_index < -1 ||
      star_index >= kMaxStars || platform::utf8_length(review) > kMaxReviewChars ||
      app_id.empty() || (star_index == -1 && review.empty())) {
    return status_reply(false, msg::rate_invalid);
  }
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const auto user = authenticate(*connection, form, "user_id");
  if (!user) return status_reply(false, msg::auth_failed);
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const bool stored =
      Query(*connection,
            "INSERT INTO ratings (app_id, user_id, star, comment, rated_at) VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT (app_id, user_id) DO UPDATE SET star = excluded.star, "
            "comment = excluded.comment, rated_at = excluded.rated_at",
            app_id, user->id, std::int64_t(star_index + 1), review, std::int64_t(now))
          .run();
  return stored ? status_reply(true, msg::rate_saved) : server_error_reply();
}

}  // namespace

void add_rating_operations(Operations& operations) {
  operations["get_rate"] = {get_rate, Runs::Hashing};
  operations["submit_rate"] = {submit_rate, Runs::Hashing};
}

}  // namespace devserver
