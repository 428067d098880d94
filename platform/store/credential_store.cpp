/*
 * Chooses where an app's secrets are kept, once, when the store is made: the Secret Service if its
 * check succeeds, else a file, with the reason logged.
 */
#include "platform/store/credential_store.h"

#include "platform/base/log.h"

namespace platform {

std::unique_ptr<CredentialStore> make_credential_store(
    std::string_view app_name, const std::filesystem::path& fallback_folder) {
  std::string why_not;
  if (SecretServiceCredentialStore::is_available(&why_not)) {
    log_line("Credentials: kept by the Secret Service");
    return std::make_unique<SecretServiceCredentialStore>(std::string(app_name));
  }
  log_line("Credentials: " + why_not + "; kept in " +
           (fallback_folder / FileCredentialStore::kFileName).string());
  return std::make_unique<FileCredentialStore>(fallback_folder);
}

}  // namespace platform
