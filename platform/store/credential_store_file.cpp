/*
 * Keeps secrets as one JSON object of names and texts in a single file of a DataFolder. No copy
 * stays in memory between calls: a lookup parses the whole file, and a change loads it, alters one
 * entry and writes the whole object back through save. A missing file, or one that fails the check
 * in load, counts as an empty set.
 */
#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/store/credential_store.h"
#include "platform/base/log.h"

namespace platform {
namespace {

using Secrets = nlohmann::json;

std::string quoted(std::string_view name) { return '"' + std::string(name) + '"'; }

// A failed parse gives a discarded value, which is not an object and so fails here too. Checking
// each value lets get_secret convert what it finds without a type error.
bool holds_only_texts(const Secrets& secrets) {
  return secrets.is_object() && std::all_of(secrets.begin(), secrets.end(),
                                            [](const Secrets& v) { return v.is_string(); });
}

Secrets load(const DataFolder& folder) {
  const auto bytes = folder.read(FileCredentialStore::kFileName);
  if (!bytes) return Secrets::object();
  Secrets secrets = Secrets::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (holds_only_texts(secrets)) return secrets;
  log_line("Credentials: " + folder.root().string() + "/" +
           std::string(FileCredentialStore::kFileName) +
           " is not a set of secrets; it reads as empty");
  return Secrets::object();
}

bool save(const DataFolder& folder, const Secrets& secrets, std::string_view changed_name) {
  std::string text;
  try {
    // dump throws on invalid UTF-8. The loaded entries came through the parser, which refuses such
    // bytes, so the cause is the name or value just set.
    text = secrets.dump();
  } catch (const nlohmann::json::exception&) {
    log_line("Credentials: cannot store " + quoted(changed_name) + ": not valid UTF-8");
    return false;
  }
  if (folder.write(FileCredentialStore::kFileName, text)) return true;
  log_line("Credentials: cannot store the change of " + quoted(changed_name));
  return false;
}

}  // namespace

FileCredentialStore::FileCredentialStore(std::filesystem::path folder)
    : folder_(std::move(folder)) {}

bool FileCredentialStore::set_secret(std::string_view name, std::string_view value) {
  Secrets secrets = load(folder_);
  secrets[std::string(name)] = std::string(value);
  return save(folder_, secrets, name);
}

std::optional<std::string> FileCredentialStore::get_secret(std::string_view name) {
  const Secrets secrets = load(folder_);
  const auto found = secrets.find(std::string(name));
  if (found == secrets.end()) return std::nullopt;
  return found->get<std::string>();
}

bool FileCredentialStore::delete_secret(std::string_view name) {
  Secrets secrets = load(folder_);
  // An absent name counts as deleted, and the file is not rewritten.
  if (secrets.erase(std::string(name)) == 0) return true;
  return save(folder_, secrets, name);
}

bool FileCredentialStore::delete_all() {
  if (!folder_.remove(kFileName)) return false;
  std::error_code error;
  std::filesystem::remove(folder_.root(), error);  // only an empty folder goes
  return true;
}

std::string FileCredentialStore::plain_place() const { return (folder_.root() / kFileName).string(); }

}  // namespace platform
