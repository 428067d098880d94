/*
 * Fills the database and the media folder from the seed catalogue and the language packs.
 * seed_if_new looks for the "seeded" row in meta: without it, languages, catalogue tables and
 * players are written in one transaction together with that row; with it, only the languages and
 * catalogue tables are written again. make_missing_seed_media works apart from the database and
 * makes the picture and track files that are not there yet. Both run their steps through
 * with_catalogue, which hands over the catalogue read once by seed_catalogue and turns a missing
 * or malformed one into false.
 */
#include "devserver/seed.h"

#include <chrono>
#include <exception>

#include "devserver/log.h"
#include "devserver/music.h"
#include "devserver/passwords.h"
#include "devserver/pictures.h"
#include "devserver/seed_files.h"

namespace devserver {
namespace {

using platform::Json;

std::optional<Json> seed_json(std::string_view name) {
  const auto text = seed_file(name);
  if (!text) {
    log("seed: missing seed file " + std::string(name));
    return std::nullopt;
  }
  return platform::parse_json(*text);
}

std::string text_of(const Json& object, const char* key) {
  return platform::member_text(object, key);
}

// A language already stored takes the seed's pack again: the packs grow with the texts the code
// shows, and a database seeded before must serve those too.
bool seed_languages(Connection& c, const Json& catalogue) {
  std::int64_t position = 0;
  // The place in the catalogue becomes the stored position, so reordering the list reorders the
  // stored languages at the next start. Nothing is deleted here, unlike in the catalogue tables: a
  // language taken out of the catalogue keeps its row and its old position.
  for (const Json& language : catalogue.at("languages")) {
    const std::string key = text_of(language, "key");
    const auto pack = seed_json("lang/" + key + ".json");
    if (!pack) return false;
    if (!Query(c,
               "INSERT INTO languages (key, position, name, system_name, flag, lang_framework, lang_app) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (key) DO UPDATE SET "
               "position = excluded.position, name = excluded.name, system_name = excluded.system_name, "
               "flag = excluded.flag, lang_framework = excluded.lang_framework, lang_app = excluded.lang_app",
               key, position++, text_of(language, "name"), text_of(language, "system_name"),
               text_of(language.at("flag"), "file"), platform::to_json_text(pack->at("framework")),
               platform::to_json_text(pack->at("app")))
             .run()) {
      return false;
    }
  }
  return true;
}

// A catalogue text: one text for every language, or an object of texts by language key whose
// "en" text serves the languages it does not name.
std::string text_in(const Json& entry, const char* key, const std::string& language) {
  // With a name of {"en": "Farm", "de": "Hof"}, "de" gives "Hof" and "fr" gives "Farm"; a name
  // that is just "Farm" gives "Farm" for both.
  const auto member = entry.find(key);
  if (member == entry.end() || !member->is_object()) return text_of(entry, key);
  return member->contains(language) ? text_of(*member, language.c_str()) : text_of(*member, "en");
}

// False for a text that is not an object: it serves every language as it stands and needs no row
// of its own.
bool is_translated(const Json& entry, const char* key, const std::string& language) {
  const auto member = entry.find(key);
  return member != entry.end() && member->is_object() && member->contains(language);
}

// The names and tips of the entries of one kind in every language but English, whose texts the
// entries' own table holds.
bool seed_texts(Connection& c, const Json& catalogue, const char* kind) {
  // Must count as seed_catalogue_tables does, from 0 and one for each entry, since the position is
  // what ties a text to its entry. It therefore also advances past entries that have no
  // translation.
  std::int64_t position = 0;
  for (const Json& entry : catalogue.at(kind)) {
    for (const Json& language : catalogue.at("languages")) {
      const std::string key = text_of(language, "key");
      // One translated text is enough for a row, and text_in fills the other with its English one:
      // an entry with a German name but no German tip is stored for "de" with the German name and
      // the English tip.
      if (key == "en" || !(is_translated(entry, "name", key) || is_translated(entry, "tip", key))) continue;
      if (!Query(c,
                 "INSERT INTO catalogue_texts (kind, position, lang, name, tip) VALUES (?1, ?2, ?3, ?4, ?5) "
                 "ON CONFLICT (kind, position, lang) DO UPDATE SET name = excluded.name, tip = excluded.tip",
                 std::string(kind), position, key, text_in(entry, "name", key), text_in(entry, "tip", key))
               .run()) {
        return false;
      }
    }
    ++position;
  }
  return true;
}

// The catalogue tables take the seed's content again at every start, as the language packs do:
// what was removed from the seed goes, and servers that start together on one database write the
// same rows, the later one over the earlier.
bool seed_catalogue_tables(Connection& c, const Json& catalogue) {
  // Table names cannot be bound as parameters, so they are joined into the statement, and come
  // from this fixed list only. Both callers hold an open transaction and commit only after the
  // inserts below have succeeded as well, so a failure halfway does not commit emptied tables.
  for (const char* table : {"share_targets", "apps", "house_ads", "tracks", "catalogue_texts"}) {
    if (!Query(c, "DELETE FROM " + std::string(table)).run()) return false;
  }
  std::int64_t position = 0;
  for (const Json& target : catalogue.at("share_targets")) {
    if (!Query(c,
               "INSERT INTO share_targets (position, name, url, icon) VALUES (?1, ?2, ?3, ?4) "
               "ON CONFLICT (position) DO UPDATE SET name = excluded.name, url = excluded.url, icon = excluded.icon",
               position++, text_of(target, "name"), text_of(target, "url"), text_of(target.at("icon"), "file"))
             .run()) {
      return false;
    }
  }
  position = 0;
  for (const Json& app : catalogue.at("apps")) {
    if (!Query(c,
               "INSERT INTO apps (position, app_id, name, type, tip, url, link_tolvek_app, icon) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (position) DO UPDATE SET "
               "app_id = excluded.app_id, name = excluded.name, type = excluded.type, tip = excluded.tip, "
               "url = excluded.url, link_tolvek_app = excluded.link_tolvek_app, icon = excluded.icon",
               position++, text_of(app, "app_id"), text_in(app, "name", "en"), text_of(app, "type"),
               text_in(app, "tip", "en"), text_of(app, "url"), text_of(app, "link_tolvek_app"),
               text_of(app.at("icon"), "file"))
             .run()) {
      return false;
    }
  }
  position = 0;
  // The icon of a house ad is a plain text, not a picture description with a "file" member as for
  // apps and share targets, which is why make_media draws nothing for it.
  for (const Json& ad : catalogue.at("house_ads")) {
    if (!Query(c,
               "INSERT INTO house_ads (position, name, tip, url, icon) VALUES (?1, ?2, ?3, ?4, ?5) "
               "ON CONFLICT (position) DO UPDATE SET name = excluded.name, tip = excluded.tip, "
               "url = excluded.url, icon = excluded.icon",
               position++, text_in(ad, "name", "en"), text_in(ad, "tip", "en"), text_of(ad, "url"),
               text_of(ad, "icon"))
             .run()) {
      return false;
    }
  }
  position = 0;
  for (const Json& track : catalogue.at("tracks")) {
    if (!Query(c,
               "INSERT INTO tracks (position, id, name, file) VALUES (?1, ?2, ?3, ?4) "
               "ON CONFLICT (position) DO UPDATE SET id = excluded.id, name = excluded.name, file = excluded.file",
               position++, text_of(track, "id"), text_in(track, "name", "en"), text_of(track, "file"))
             .run()) {
      return false;
    }
  }
  // The kind is both the catalogue member that is read and the value stored in catalogue_texts.
  // Share targets are left out because their names are stored as a single text.
  return seed_texts(c, catalogue, "apps") && seed_texts(c, catalogue, "house_ads") &&
         seed_texts(c, catalogue, "tracks");
}

std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::optional<std::int64_t> insert_user(Connection& c, const std::string& user_name,
                                        const std::string& hash, const std::string& name,
                                        const std::string& email, const std::string& lang,
                                        const std::string& avatar) {
  Query insert(c,
               "INSERT INTO users (user_name, password_hash, name, email, lang, avatar, created_at) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) RETURNING id",
               user_name, hash, name, email, lang, avatar, unix_now());
  // The id comes back from the insert itself through RETURNING; it is handed out only if the
  // statement then also finishes without an error.
  if (!insert.next()) return std::nullopt;
  const std::int64_t id = insert.integer(0);
  if (!insert.run()) return std::nullopt;
  return id;
}

// Score kind 0 is the one "list_top_player" shows when the request names none. No row is added to
// ranking_versions, as a ranking without one is read as version 0. There is no conflict clause
// either: this is meant for accounts just inserted, which have no score yet.
bool insert_score(Connection& c, const std::string& app_id, std::int64_t user_id, std::int64_t score,
                  std::int64_t achieved_at) {
  return Query(c,
               "INSERT INTO scores (app_id, user_id, type, score, achieved_at) VALUES (?1, ?2, 0, ?3, ?4)",
               app_id, user_id, score, achieved_at)
      .run();
}

// Sample players have no password: nobody can log in as them.
bool seed_players(Connection& c, const Json& catalogue, int extra_players) {
  const std::string app_id = text_of(catalogue, "app_id");
  // Stands in for the time of the score: 1 for the first sample player, 2 for the second and so
  // on. Rankings give ties to the smaller achieved_at, so equal samples keep their catalogue order
  // and come before a player who posts the same score later, whose achieved_at is in milliseconds
  // since 1970.
  std::int64_t order = 0;
  for (const Json& player : catalogue.at("sample_players")) {
    const auto id = insert_user(c, text_of(player, "user_name"), "", text_of(player, "name"), "",
                                text_of(player, "lang"), text_of(player.at("avatar"), "file"));
    if (!id || !insert_score(c, app_id, *id, player.value("score", 0), ++order)) return false;
  }
  // The demo account can log in, so it gets a real password hash. It gets no score, and so appears
  // in no ranking until it posts one.
  const Json& demo = catalogue.at("demo_account");
  const auto hash = hash_password(text_of(demo, "password"));
  if (!hash || !insert_user(c, text_of(demo, "user_name"), *hash, text_of(demo, "name"),
                            text_of(demo, "email"), text_of(demo, "lang"), "")) {
    return false;
  }
  // Generated players, made by the database a sample look at a time (player i looks like sample
  // i % samples): a statement per look rather than two per player. Their scores are a fixed hash of
  // the account id, and they count as achieved in the order made.
  if (extra_players == 0) return true;
  const Json& samples = catalogue.at("sample_players");
  const std::int64_t looks = std::int64_t(samples.size());
  std::int64_t last_id = 0;
  {
    // The highest id before any generated player exists. The score statement at the end takes the
    // ids above it, which leaves out the sample players and the demo account. The block ends this
    // query before the inserts begin.
    Query last(c, "SELECT coalesce(max(id), 0) FROM users");
    if (!last.next()) return false;
    last_id = last.integer(0);
  }
  for (std::int64_t look = 0; look < looks; ++look) {
    const Json& sample = samples.at(std::size_t(look));
    // Each look counts up in steps of the number of looks. With 5 samples and 12 extra players,
    // look 1 makes players 1, 6 and 11, look 2 makes 2, 7 and 12, and look 0 starts at 5 instead
    // of 0, making 5 and 10, so the numbers run from 1 to 12 without a gap. The last WHERE is
    // needed for the starting number, which the recursion does not check: with 3 extra players,
    // look 4 starts at 4 and must insert nobody.
    if (!Query(c,
               "WITH RECURSIVE n(i) AS (SELECT CAST(?1 AS BIGINT) UNION ALL "
               "SELECT i + ?2 FROM n WHERE i + ?2 <= ?3) "
               "INSERT INTO users (user_name, password_hash, name, email, lang, avatar, created_at) "
               "SELECT 'player' || i, '', 'Player ' || i, '', ?4, ?5, ?6 "
               "FROM n WHERE i <= ?3",
               look == 0 ? looks : look, looks, std::int64_t(extra_players), text_of(sample, "lang"),
               text_of(sample.at("avatar"), "file"), unix_now())
             .run()) {
      return false;
    }
  }
  // Scores fall between 0 and 99999; id 12, for example, gives 31853229132 and so a score of
  // 29132.
  return Query(c,
               "INSERT INTO scores (app_id, user_id, type, score, achieved_at) "
               "SELECT ?1, id, 0, (id * 2654435761) % 100000, id FROM users WHERE id > ?2",
               app_id, last_id)
      .run();
}

// Runs one seeding step over the seed catalogue; false when the catalogue is missing or not as
// the step expects.
template <typename Step>
bool with_catalogue(Step step) {
  const Json& catalogue = seed_catalogue();
  // Null stands for a catalogue that could not be read; seed_json has already logged a missing
  // file.
  if (catalogue.is_null()) return false;
  try {
    // The steps read required members with at() and do not test for them first. What is thrown for
    // a missing one ends here as false, so the callers that write to the database do not reach
    // their commit.
    return step(catalogue);
  } catch (const std::exception& error) {
    log(std::string("seed: the seed catalogue is not as expected: ") + error.what());
    return false;
  }
}

// Runs inside the caller's transaction and stops at the first step that fails.
bool seed_all(Connection& c, int extra_players) {
  return with_catalogue([&](const Json& catalogue) {
    return seed_languages(c, catalogue) && seed_catalogue_tables(c, catalogue) &&
           seed_players(c, catalogue, extra_players);
  });
}

// Leaves out seed_players: by now the accounts and scores belong to a database in use, and
// inserting the samples again would only add to them or collide with them.
bool refresh_seed_content(Connection& c) {
  Transaction transaction(c);
  if (transaction.active() && with_catalogue([&](const Json& catalogue) {
        return seed_languages(c, catalogue) && seed_catalogue_tables(c, catalogue);
      }) &&
      transaction.commit()) {
    return true;
  }
  log("seed: refreshing the language packs and the catalogue failed");
  return false;
}

// Every picture description of the catalogue with its file, and every track.
bool make_media(const Media& media, const Json& catalogue) {
  // Pointers into the catalogue, not copies; they stay valid because the catalogue outlives this
  // call.
  std::vector<const Json*> pictures;
  for (const Json& language : catalogue.at("languages")) pictures.push_back(&language.at("flag"));
  for (const Json& target : catalogue.at("share_targets")) pictures.push_back(&target.at("icon"));
  for (const Json& app : catalogue.at("apps")) pictures.push_back(&app.at("icon"));
  for (const Json& player : catalogue.at("sample_players")) pictures.push_back(&player.at("avatar"));
  for (const Json* picture : pictures) {
    const std::string file = text_of(*picture, "file");
    // A file that exists is kept whatever its description says now, so a changed drawing shows
    // only under a new file name or once the old file is removed. It also means that a run that
    // failed halfway continues where it stopped.
    if (media.exists(file)) continue;
    const auto png = draw_picture(*picture);
    // An empty result, as for an unknown kind, stops the whole run rather than leaving an empty
    // file that later runs would take as done.
    if (png.empty() || !media.write(file, png)) return false;
  }
  for (const Json& track : catalogue.at("tracks")) {
    const std::string file = text_of(track, "file");
    if (media.exists(file)) continue;
    const auto mp3 = encode_mp3(synthesize(track_spec(track)));
    if (mp3.empty() || !media.write(file, mp3)) return false;
  }
  return true;
}

}  // namespace

const Json& seed_catalogue() {
  // Read on first use and kept for the life of the process. A failure is kept too, as null, so it
  // is not tried again until the server restarts.
  static const Json catalogue = seed_json("catalogue.json").value_or(Json());
  return catalogue;
}

std::string seed_app_id() { return text_of(seed_catalogue(), "app_id"); }

bool seed_if_new(Connection& connection, int extra_players) {
  {
    Query seeded(connection, "SELECT value FROM meta WHERE key = 'seeded'");
    if (seeded.next()) return refresh_seed_content(connection);
    // No row and a failed query look the same to next(). Without this check a database error would
    // be taken for a new database, and the players would be seeded again.
    if (seeded.failed()) return false;
  }
  const auto started = std::chrono::steady_clock::now();
  Transaction transaction(connection);
  // The "seeded" row is written last and in the same transaction as the content, so it is there
  // only if everything else is; after a failure the next start seeds from the beginning.
  if (!transaction.active() || !seed_all(connection, extra_players) ||
      !Query(connection, "INSERT INTO meta (key, value) VALUES ('seeded', ?1)", std::to_string(unix_now()))
           .run() ||
      !transaction.commit()) {
    log("seed: seeding the new database failed");
    return false;
  }
  // The query planner has no statistics yet for tables this large and this new.
  if (extra_players > 0 && !connection.exec_script("ANALYZE")) return false;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  log("seed: seeded the new database in " + std::to_string(ms.count()) + " ms");
  return true;
}

bool make_missing_seed_media(const Media& media) {
  return with_catalogue([&](const Json& catalogue) {
    const auto started = std::chrono::steady_clock::now();
    const bool made = make_media(media, catalogue);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    // The time is cut to whole milliseconds, so a run that finds its files in place can pass
    // without a log line.
    if (ms.count() > 0) log("seed: media ready in " + std::to_string(ms.count()) + " ms");
    return made;
  });
}

}  // namespace devserver
