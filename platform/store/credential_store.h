#pragma once
// Protected storage of secrets, one text per name, kept apart from the preference store.
// Secrets never reach a log: failures name only the entry and what went wrong.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/data_folder.h"

namespace platform {

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual bool set_secret(std::string_view name, std::string_view value) = 0;
  // Nothing when the entry is absent or cannot be read.
  virtual std::optional<std::string> get_secret(std::string_view name) = 0;
  // An absent entry is no error.
  virtual bool delete_secret(std::string_view name) = 0;
  // Every secret of the app goes.
  virtual bool delete_all() = 0;
  // Where the secrets are kept unprotected, for the player to be told; empty when the store
  // protects them (a Secret Service) or keeps them nowhere.
  virtual std::string plain_place() const { return {}; }
};

// All secrets in one JSON object (name -> value) in the file "credentials.json" of a folder,
// readable by the user only and replaced atomically on every change. Only file permissions
// protect it. A file that is not such an object reads as empty (logged).
class FileCredentialStore final : public CredentialStore {
 public:
  static constexpr std::string_view kFileName = "credentials.json";

  explicit FileCredentialStore(std::filesystem::path folder);
  bool set_secret(std::string_view name, std::string_view value) override;
  std::optional<std::string> get_secret(std::string_view name) override;
  bool delete_secret(std::string_view name) override;
  // Removes the file, and the folder when nothing else is in it.
  bool delete_all() override;
  std::string plain_place() const override;

 private:
  DataFolder folder_;
};

// The session's Secret Service (through libsecret): each secret is an item of the schema named
// `app_name` with the attribute "name".
class SecretServiceCredentialStore final : public CredentialStore {
 public:
  explicit SecretServiceCredentialStore(std::string app_name);
  ~SecretServiceCredentialStore() override;

  // Whether the session bus answers for a Secret Service; `why_not` receives the reason if not.
  static bool is_available(std::string* why_not = nullptr);

  bool set_secret(std::string_view name, std::string_view value) override;
  std::optional<std::string> get_secret(std::string_view name) override;
  bool delete_secret(std::string_view name) override;
  bool delete_all() override;

 private:
  struct Schema;
  std::string app_name_;
  std::unique_ptr<Schema> schema_;
};

// The Secret Service when the session has one, else the file store in `fallback_folder`.
std::unique_ptr<CredentialStore> make_credential_store(
    std::string_view app_name, const std::filesystem::path& fallback_folder);

}  // namespace platform
