// The language catalogue ("list_country") and the language packs ("download_lang",
// "dowwnload_lang_by_key").
#include "devserver/languages.h"

#include <stdexcept>

#include "devserver/context.h"

namespace devserver {
namespace {

using platform::Json;

// The catalogue in order. The language whose system name is the device's ("lang_sys") is
// suggested; when none matches, English is.
Reply list_country(const Form& form, Context& context) {
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const std::string system_language = form.text("lang_sys");
  bool system_known = false;
  {
    Query match(*connection, "SELECT 1 FROM languages WHERE system_name = ?1", system_language);
    system_known = match.next();
    if (match.failed()) return server_error_reply();
  }
  Json list = Json::array();
  Query q(*connection, "SELECT key, name, system_name, flag FROM languages ORDER BY position");
  while (q.next()) {
    const bool suggested = system_known ? q.text(2) == system_language : q.text(0) == "en";
    Json entry = Json::object();
    entry["key"] = q.text(0);
    entry["name"] = q.text(1);
    entry["sel"] = suggested ? "1" : "0";
    entry["icon"] = context.url_of(q.text(3));
    list.push_back(std::move(entry));
  }
  if (q.failed()) return server_error_reply();
  return json_reply(list);
}

// A pack of the catalogue. An unknown key is a 404, so the client falls back on the pack it stored
// before instead of applying an empty one. The reply names the pack by `Naming`: "key" as asked,
// or "lang_key" with its display name, which the client shows as the language's name.
enum class Naming { Key, DisplayName };

Reply pack_reply(const Form& form, Context& context, Naming naming) {
  auto connection = context.db.lease();
  if (!connection) return server_error_reply();
  const std::string key = form.text("key");
  Query q(*connection, "SELECT name, lang_framework, lang_app FROM languages WHERE key = ?1", key);
  if (!q.next()) return q.failed() ? server_error_reply() : status_reply(false, msg::bad_request, 404);
  Json reply = Json::object();
  if (naming == Naming::Key) {
    reply["key"] = key;
  } else {
    reply["lang_key"] = q.text(0);
  }
  reply["lang_framework"] = q.text(1);
  reply["lang_app"] = q.text(2);
  return json_reply(reply);
}

Reply download_lang(const Form& form, Context& context) { return pack_reply(form, context, Naming::Key); }

Reply download_lang_by_key(const Form& form, Context& context) {
  return pack_reply(form, context, Naming::DisplayName);
}

}  // namespace

bool is_known_language(Connection& connection, std::string_view key) {
  Query q(connection, "SELECT 1 FROM languages WHERE key = ?1", key);
  if (q.next()) return true;
  if (q.failed()) throw std::runtime_error("the database failed to read the languages");
  return false;
}

std::string known_language_or_english(Connection& connection, std::string_view key) {
  return is_known_language(connection, key) ? std::string(key) : "en";
}

void add_language_operations(Operations& operations) {
  operations["list_country"] = {list_country, Runs::Inline};
  operations["download_lang"] = {download_lang, Runs::Inline};
  operations["dowwnload_lang_by_key"] = {download_lang_by_key, Runs::Inline};
}

}  // namespace devserver
