/*
 * Brings a database from whatever schema version it records up to the newest one listed here. The
 * migrate function makes sure the version table exists, reads the highest recorded version, and
 * runs the later scripts in list order, recording each version in the same transaction as its
 * script. A failure stops the run, and the next call resumes after the last recorded version.
 */
#include "devserver/migrations.h"

#include <string>

#include "devserver/log.h"

namespace devserver {

// The list must stay in ascending order and must not be empty: migrate takes the last entry as the
// newest known version. A database that has recorded a version never runs that script again, so a
// schema change belongs in a new entry at the end, not in an edit of an old one.
const std::vector<Migration>& migrations() {
  // User names are unique without regard to ASCII case, so "Anna" and "anna" collide. The index on
  // e-mail addresses leaves out empty ones, so many accounts may have none. The primary keys allow
  // one score per app, user and type, one rating per app and user, and one pending password reset
  // per user. In SQLite the ON DELETE CASCADE clauses act only on connections that have foreign
  // keys switched on.
  static const std::vector<Migration> all = {
      {1, R"sql(
        CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
        CREATE TABLE users (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          user_name TEXT NOT NULL UNIQUE COLLATE NOCASE,
          password_hash TEXT NOT NULL DEFAULT '',
          name TEXT NOT NULL DEFAULT '',
          email TEXT NOT NULL DEFAULT '',
          sdt TEXT NOT NULL DEFAULT '',
          address TEXT NOT NULL DEFAULT '',
          sex INTEGER NOT NULL DEFAULT 0,
          status TEXT NOT NULL DEFAULT '',
          lang TEXT NOT NULL DEFAULT 'en',
          avatar TEXT NOT NULL DEFAULT '',
          created_at INTEGER NOT NULL
        );
        CREATE UNIQUE INDEX users_email ON users (email COLLATE NOCASE) WHERE email <> '';
        CREATE TABLE scores (
          app_id TEXT NOT NULL,
          user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
          type INTEGER NOT NULL,
          score INTEGER NOT NULL,
          achieved_at INTEGER NOT NULL,
          PRIMARY KEY (app_id, user_id, type)
        ) WITHOUT ROWID;
        CREATE INDEX scores_ranking ON scores (app_id, type, score DESC, achieved_at, user_id);
      )sql"},
      {2, R"sql(
        CREATE TABLE ratings (
          app_id TEXT NOT NULL,
          user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
          star INTEGER NOT NULL,
          comment TEXT NOT NULL,
          rated_at INTEGER NOT NULL,
          PRIMARY KEY (app_id, user_id)
        );
      )sql"},
      {3, R"sql(
        CREATE TABLE languages (
          key TEXT PRIMARY KEY,
          position INTEGER NOT NULL,
          name TEXT NOT NULL,
          system_name TEXT NOT NULL,
          flag TEXT NOT NULL,
          lang_framework TEXT NOT NULL,
          lang_app TEXT NOT NULL
        );
        CREATE TABLE share_targets (
          position INTEGER PRIMARY KEY,
          name TEXT NOT NULL,
          url TEXT NOT NULL,
          icon TEXT NOT NULL
        );
        CREATE TABLE apps (
          position INTEGER PRIMARY KEY,
          name TEXT NOT NULL,
          type TEXT NOT NULL CHECK (type IN ('mobile_application', 'mobile_game')),
          tip TEXT NOT NULL,
          url TEXT NOT NULL,
          link_tolvek_app TEXT NOT NULL,
          icon TEXT NOT NULL
        );
        CREATE TABLE house_ads (
          position INTEGER PRIMARY KEY,
          name TEXT NOT NULL,
          tip TEXT NOT NULL,
          url TEXT NOT NULL,
          icon TEXT NOT NULL
        );
        CREATE TABLE tracks (
          position INTEGER PRIMARY KEY,
          id TEXT NOT NULL UNIQUE,
          name TEXT NOT NULL,
          file TEXT NOT NULL
        );
      )sql"},
      {4, R"sql(
        CREATE TABLE password_resets (
          user_id INTEGER PRIMARY KEY REFERENCES users (id) ON DELETE CASCADE,
          password_hash TEXT NOT NULL,
          expires_at INTEGER NOT NULL
        );
      )sql"},
  };
  return all;
}

int schema_version(Connection& connection) {
  // Looks for the table in SQLite's catalogue first, so that a fresh database gives 0 instead of a
  // failing query on a missing table.
  Query exists(connection,
               "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'");
  if (!exists.next() || exists.integer(0) == 0) return 0;
  // The max of an empty table is NULL; coalesce turns it into 0, the same answer as for a missing
  // table.
  Query version(connection, "SELECT coalesce(max(version), 0) FROM schema_version");
  return version.next() ? int(version.integer(0)) : 0;
}

bool migrate(Connection& connection) {
  if (!connection.exec_script("CREATE TABLE IF NOT EXISTS schema_version ("
                              "version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)")) {
    return false;
  }
  const int current = schema_version(connection);
  const int known = migrations().back().version;
  // A newer server has already changed this database, so stop before touching tables whose layout
  // this one does not know.
  if (current > known) {
    log("db: the database has schema version " + std::to_string(current) +
        ", newer than this server knows (" + std::to_string(known) + ")");
    return false;
  }
  for (const Migration& m : migrations()) {
    // With version 2 recorded, entries 1 and 2 are skipped, then 3 and 4 run.
    if (m.version <= current) continue;
    Transaction transaction(connection);
    // The steps run strictly left to right and the first failure skips the rest, so the version
    // row is written only after its script succeeded, and both are committed together.
    if (!transaction.active() || !connection.exec_script(m.sql) ||
        !Query(connection, "INSERT INTO schema_version (version, applied_at) VALUES (?1, unixepoch())",
               m.version)
             .run() ||
        !transaction.commit()) {
      log("db: migration " + std::to_string(m.version) + " failed");
      return false;
    }
    log("db: applied migration " + std::to_string(m.version));
  }
  return true;
}

}  // namespace devserver
