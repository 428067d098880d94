#pragma once
// Puts an app catalogue of the caller's own into a development server's database, which the
// server reads on every "list_app_tolvek".
#include <filesystem>
#include <string>
#include <vector>

#include "devserver/db.h"

namespace testsupport {

struct DevApp {
  std::string name;
  std::string type = "mobile_game";  // or "mobile_application"
  std::string url;
  std::string link_tolvek_app;
  std::string icon = "icons/app_colouring.png";  // a media path of the server
  std::string app_id;
};

// Replaces the catalogue of the server whose database is `db_file` with `apps`, in order.
inline bool set_devserver_apps(const std::filesystem::path& db_file, const std::vector<DevApp>& apps) {
  auto db = devserver::Database::open(db_file.string());
  auto connection = db ? db->lease() : nullptr;
  if (!connection) return false;
  devserver::Transaction transaction(*connection);
  if (!transaction.active() || !devserver::Query(*connection, "DELETE FROM apps").run() ||
      !devserver::Query(*connection, "DELETE FROM catalogue_texts WHERE kind = 'apps'").run())
    return false;
  std::int64_t position = 0;
  for (const DevApp& app : apps) {
    if (!devserver::Query(*connection,
                          "INSERT INTO apps (position, name, type, tip, url, link_tolvek_app, icon, app_id) "
                          "VALUES (?1, ?2, ?3, '', ?4, ?5, ?6, ?7)",
                          position++, app.name, app.type, app.url, app.link_tolvek_app, app.icon, app.app_id)
             .run())
      return false;
  }
  return transaction.commit();
}

// `count` games named "App 0", "App 1", ... with addresses of their own.
inline std::vector<DevApp> numbered_apps(std::size_t count) {
  std::vector<DevApp> apps;
  apps.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    apps.push_back({"App " + n, "mobile_game", "https://store.example/apps/" + n, "https://tolvek.example/apps/" + n});
  }
  return apps;
}

}  // namespace testsupport
