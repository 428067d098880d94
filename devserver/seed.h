#pragma once
// The seed content of a new database: languages with their packs, share targets, apps, house ads,
// music tracks, sample players with their scores and a demo account, all from the seed files.
#include <string>

#include "devserver/db.h"
#include "devserver/media.h"
#include "platform/base/json.h"

namespace devserver {

// The app whose ranking the sample players fill.
std::string seed_app_id();

// The demo account: user name "demo", password "demo1234".
inline constexpr const char* kDemoUserName = "demo";
inline constexpr const char* kDemoPassword = "demo1234";

// Seeds a database that has not been seeded yet, in one transaction; `extra_players` generated
// players with scores join the ranking (for load tests). A database seeded before takes the
// language packs and the catalogue (share targets, apps, house ads, tracks and their texts) of the
// seed files again and keeps its players.
bool seed_if_new(Connection& connection, int extra_players);

// Draws and encodes every seed picture and track that the media folder lacks. The output for the
// same seed files is the same, byte for byte.
bool make_missing_seed_media(const Media& media);

// The parsed seed catalogue (seed/catalogue.json), or null when it cannot be read.
const platform::Json& seed_catalogue();

}  // namespace devserver
