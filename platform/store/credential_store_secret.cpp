/*
 * Stores secrets in the desktop's Secret Service through libsecret's synchronous calls, which
 * block until the service answers. An entry is found by the app's schema and one attribute, the
 * secret's name, so equal names of two differently named apps stay apart. The calls report failure
 * through an Error, which frees what libsecret allocated. is_available is a separate probe that
 * the storing, reading and deleting methods do not run themselves.
 */
#include <libsecret/secret.h>

#include <cstdlib>

#include "platform/store/credential_store.h"
#include "platform/base/log.h"

namespace platform {

// Kept on the heap so the name the schema points at never moves.
struct SecretServiceCredentialStore::Schema {
  // The body runs once both members exist, so value.name points at the final buffer of name. The
  // zeroed slot after the one attribute ends the attribute list.
  explicit Schema(std::string schema_name) : name(std::move(schema_name)) {
    value.name = name.c_str();
    value.flags = SECRET_SCHEMA_NONE;
    value.attributes[0] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
  }
  std::string name;
  SecretSchema value{};
};

namespace {

// Owns the error a libsecret call may report.
class Error {
 public:
  Error() = default;
  ~Error() {
    if (error_) g_error_free(error_);
  }
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;
  // A GLib call expects the pointer to be null on entry, so one Error can serve a second call only
  // while the first has reported nothing, as in is_available.
  GError** out() { return &error_; }
  explicit operator bool() const { return error_ != nullptr; }
  std::string message() const {
    return error_ && error_->message ? error_->message : "unknown error";
  }

 private:
  GError* error_ = nullptr;
};

void log_failure(std::string_view action, std::string_view name, const Error& error) {
  log_line("Credentials: cannot " + std::string(action) + " \"" + std::string(name) +
           "\" in the Secret Service: " + error.message());
}

}  // namespace

// The schema is built from the member because the parameter has been moved from; app_name_ must
// therefore be declared before schema_.
SecretServiceCredentialStore::SecretServiceCredentialStore(std::string app_name)
    : app_name_(std::move(app_name)), schema_(std::make_unique<Schema>(app_name_)) {}

SecretServiceCredentialStore::~SecretServiceCredentialStore() = default;

bool SecretServiceCredentialStore::is_available(std::string* why_not) {
  auto unavailable = [why_not](std::string reason) {
    if (why_not) *why_not = std::move(reason);
    return false;
  };
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) return unavailable("no session bus (DBUS_SESSION_BUS_ADDRESS is unset)");

  Error error;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, error.out());
  if (!service) return unavailable("no Secret Service answers: " + error.message());
  // Without a default collection (a keyring daemon that cannot prompt to create one) every store
  // would fail, so such a service counts as absent.
  SecretCollection* collection = secret_collection_for_alias_sync(
      service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, error.out());
  // Released before the results are examined, so none of the returns below has to do it.
  g_object_unref(service);
  // A null collection without an error means that no default is set, so the error is tested first
  // to tell a failed call from that case.
  if (error) return unavailable("no Secret Service answers: " + error.message());
  if (!collection) return unavailable("the Secret Service has no default collection");
  g_object_unref(collection);
  return true;
}

bool SecretServiceCredentialStore::set_secret(std::string_view name, std::string_view value) {
  // libsecret takes the secret as a C string, which ends at the first NUL: "ab\0cd" would be
  // stored as "ab".
  if (value.find('\0') != std::string_view::npos) {
    log_line("Credentials: cannot store \"" + std::string(name) +
             "\" in the Secret Service: the secret holds a NUL byte");
    return false;
  }
  const std::string key(name);
  const std::string label = app_name_ + " " + key;
  const std::string secret(value);
  Error error;
  const gboolean stored = secret_password_store_sync(&schema_->value, SECRET_COLLECTION_DEFAULT,
                                                     label.c_str(), secret.c_str(), nullptr,
                                                     error.out(), "name", key.c_str(), nullptr);
  if (stored) return true;
  log_failure("store", name, error);
  return false;
}

std::optional<std::string> SecretServiceCredentialStore::get_secret(std::string_view name) {
  const std::string key(name);
  Error error;
  gchar* found = secret_password_lookup_sync(&schema_->value, nullptr, error.out(), "name",
                                             key.c_str(), nullptr);
  // A null result can mean a failure or an absent entry. Only the error tells them apart, and only
  // the failure is logged.
  if (error) {
    log_failure("read", name, error);
    return std::nullopt;
  }
  if (!found) return std::nullopt;
  std::string secret(found);
  secret_password_free(found);
  return secret;
}

bool SecretServiceCredentialStore::delete_secret(std::string_view name) {
  const std::string key(name);
  Error error;
  // The result is also false when nothing matched, so it is ignored and the error alone decides:
  // deleting an absent name succeeds.
  secret_password_clear_sync(&schema_->value, nullptr, error.out(), "name", key.c_str(), nullptr);
  if (!error) return true;
  log_failure("delete", name, error);
  return false;
}

bool SecretServiceCredentialStore::delete_all() {
  Error error;
  // With no attributes given, the schema name alone selects the entries, which keeps the deletion
  // to those of this app name.
  secret_password_clear_sync(&schema_->value, nullptr, error.out(), nullptr);
  if (!error) return true;
  log_failure("delete", "every entry", error);
  return false;
}

}  // namespace platform
