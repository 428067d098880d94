#pragma once
// The schema, as numbered migrations applied in order; the versions applied are recorded in the
// table schema_version.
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
// fails or when the database records a version this server does not know.
bool migrate(Connection& connection);

// The highest version recorded, 0 for a fresh database.
int schema_version(Connection& connection);

}  // namespace devserver
