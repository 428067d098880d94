// The developer's catalogue: share targets, apps, house ads, music tracks and search.
#include "devserver/context.h"

namespace devserver {
namespace {

using platform::Json;

// The catalogue's texts are answered in the request's language ("lang"), in English where that
// language has none. `kind` names the catalogue table aliased `e` in the query.
std::string localised_join(std::string_view kind, std::string_view language_parameter) {
  // The left join keeps entries that have no text in the language, with t's columns NULL. `kind`
  // goes into the SQL as it stands, so pass only literals; the language goes in as a placeholder
  // such as "?2", and its value is bound. The spaces at both ends let callers append the next
  // clause.
  return " LEFT JOIN catalogue_texts t ON t.kind = '" + std::string(kind) +
         "' AND t.position = e.position AND t.lang = " + std::string(language_parameter) + " ";
}
// An empty translation counts as missing: nullif turns '' into NULL, and coalesce then takes the
// English text from e.
constexpr std::string_view kLocalisedName = "coalesce(nullif(t.name, ''), e.name)";
constexpr std::string_view kLocalisedTip = "coalesce(nullif(t.tip, ''), e.tip)";

// The select list reads from t, so a query built on it must add localised_join. app_entry reads
// these columns by position: a change of order here needs the same change there.
const std::string& app_columns() {
  static const std::string columns = "SELECT " + std::string(kLocalisedName) +
                                     ", e.url, e.icon, e.link_tolvek_app, e.app_id FROM apps e";
  return columns;
}

Json app_entry(const Query& q, const Context& context) {
  Json entry = Json::object();
  entry["name"] = q.text(0);
  entry["url"] = q.text(1);
  entry["icon"] = context.url_of(q.text(2));
  entry["link_tolvek_app"] = q.text(3);
  entry["app_id"] = q.text(4);
  return entry;
}

Reply list_share(const Form&, Context& context) {
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  Json list = Json::array();
  Query q(*connection, "SELECT icon, url FROM share_targets ORDER BY position");
  while (q.next()) {
    Json entry = Json::object();
    entry["icon"] = context.url_of(q.text(0));
    entry["url"] = q.text(1);
    list.push_back(std::move(entry));
  }
  // next() also ends the loop on an error, so failed() decides: a list cut short is not sent as if
  // it were whole.
  return q.failed() ? server_error_reply() : json_reply(list);
}

// Every app, or those of one "type": "mobile_application" or "mobile_game".
Reply list_app_tolvek(const Form& form, Context& context) {
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const std::string type = form.text("type");
  Json list = Json::array();
  Query q(*connection,
          app_columns() + localised_join("apps", "?2") + "WHERE ?1 = '' OR e.type = ?1 ORDER BY e.position",
          type, form.text("lang"));
  while (q.next()) list.push_back(app_entry(q, context));
  return q.failed() ? server_error_reply() : json_reply(list);
}

// The house ads take turns, counted in the database: servers that share it take turns together.
Reply load_ads(const Form& form, Context& context) {
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  std::int64_t ads = 0;
  {
    Query count(*connection, "SELECT count(*) FROM house_ads");
    ads = count.next() ? count.integer(0) : 0;
  }
  Json ad = Json::object();
  // With no house ads these empty fields are the reply, and the counter is left alone.
  ad["name"] = "";
  ad["tip"] = "";
  ad["url"] = "";
  ad["icon"] = "";
  if (ads > 0) {
    std::int64_t turn = 0;
    {
      // One statement both counts and returns the turn, so two servers cannot be given the same
      // count. The first call inserts 0 and later ones add 1: with 3 ads the values 0, 1, 2, 3
      // give the offsets 0, 1, 2, 0.
      Query counter(*connection,
                    "INSERT INTO counters (name, value) VALUES ('house_ads_shown', 0) "
                    "ON CONFLICT (name) DO UPDATE SET value = counters.value + 1 RETURNING value");
      if (!counter.next()) return server_error_reply();
      turn = counter.integer(0) % ads;
      if (!counter.run()) return server_error_reply();
    }
    Query q(*connection,
            "SELECT " + std::string(kLocalisedName) + ", " + std::string(kLocalisedTip) +
                ", e.url, e.icon FROM house_ads e" + localised_join("house_ads", "?2") +
                "ORDER BY e.position LIMIT 1 OFFSET ?1",
            turn, form.text("lang"));
    // An ad removed since the count can leave no row at this offset; the empty fields are then
    // sent.
    if (q.next()) {
      ad["name"] = q.text(0);
      ad["tip"] = q.text(1);
      ad["url"] = q.text(2);
      ad["icon"] = context.url_of(q.text(3));
    }
  }
  return json_reply(ad);
}

Reply list_music_game(const Form& form, Context& context) {
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  Json list = Json::array();
  Query q(*connection,
          "SELECT " + std::string(kLocalisedName) + ", e.file, e.id FROM tracks e" +
              localised_join("tracks", "?1") + "ORDER BY e.position",
          form.text("lang"));
  while (q.next()) {
    Json entry = Json::object();
    entry["name"] = q.text(0);
    entry["link"] = context.url_of(q.text(1));
    entry["id"] = q.text(2);
    list.push_back(std::move(entry));
  }
  return q.failed() ? server_error_reply() : json_reply(list);
}

// The apps whose name or description, in English or in the request's language, holds the "search"
// text, without regard to case; the entries have the shape of "list_app_tolvek".
Reply search(const Form& form, Context& context) {
  std::string pattern;
  // Escapes LIKE's wildcards and the escape character itself, so that they match as plain
  // characters: 50%_a becomes 50\%\_a.
  for (char c : form.text("search")) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  Json list = Json::array();
  // An empty text would match every app, as '%%' does; the reply is an empty list instead, without
  // leasing a connection.
  if (pattern.empty()) return json_reply(list);
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const std::string holds = " LIKE '%' || lower(?1) || '%' ESCAPE '\\'";
  // ?1 is bound once and used four times. Where an app has no translation, t.name and t.tip are
  // NULL and their tests cannot be true, so the English ones decide.
  Query q(*connection,
          app_columns() + localised_join("apps", "?2") + "WHERE lower(e.name)" + holds + " OR lower(e.tip)" +
              holds + " OR lower(t.name)" + holds + " OR lower(t.tip)" + holds + " ORDER BY e.position",
          pattern, form.text("lang"));
  while (q.next()) list.push_back(app_entry(q, context));
  return q.failed() ? server_error_reply() : json_reply(list);
}

}  // namespace

void add_catalogue_operations(Operations& operations) {
  // None of these operations hashes or checks a password, so they all run inline.
  operations["list_share"] = {list_share, Runs::Inline};
  operations["list_app_tolvek"] = {list_app_tolvek, Runs::Inline};
  operations["load_ads"] = {load_ads, Runs::Inline};
  operations["list_music_game"] = {list_music_game, Runs::Inline};
  operations["search"] = {search, Runs::Inline};
}

}  // namespace devserver
