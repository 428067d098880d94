#pragma once
// The schema, as numbered migrations applied in order; the versions applied are recorded in the
// table schema_version. The same migrations run on both engines, written in the SQL both accept;
// where the engines' words differ, a migration names the difference in braces ({auto_id}) and each
// engine fills in its own.
#include <string_view>
#include <vector>

#include "devserver/db.h"

namespace devserver {

struct Migration {
  int version;
  std::string_view sql;
};

const std::vector<Migration>& migrations();

// Applies every migration not yet recorded, each in its own transaction. False (logged) when one
// fails or when the database records a version this server does not know. Servers that share a
// database hold its set-up lock (SetupLock) around this.
bool migrate(Connection& connection);

// The highest version recorded, 0 for a fresh database.
int schema_version(Connection& connection);

}  // namespace devserver
