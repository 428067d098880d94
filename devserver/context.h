#pragma once
// What every operation works with, and the table of operations by "function".
#include <atomic>
#include <cstdint>
#include <optional>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "devserver/db.h"
#include "devserver/form.h"
#include "devserver/media.h"
#include "devserver/reply.h"

namespace devserver {

// Ranking replies by app and score kind, valid while no score or profile has changed since.
class RankingCache {
 public:
  std::optional<std::string> find(const std::string& app_id, std::int64_t type) const;
  void store(const std::string& app_id, std::int64_t type, std::uint64_t version, std::string body);
  std::uint64_t version() const { return version_.load(); }
  // Called after every write that a ranking shows: scores, names, avatars, languages.
  void invalidate() { version_.fetch_add(1); }

 private:
  struct Entry {
    std::uint64_t version;
    std::string body;
  };
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::int64_t>, Entry> entries_;
  std::atomic<std::uint64_t> version_{0};
};

struct Context {
  Database& db;
  const Media& media;
  std::string public_url;  // e.g. "http://127.0.0.1:8765", no trailing "/"
  std::atomic<std::uint64_t> ads_shown{0};
  RankingCache rankings;

  // The address of a media path; "" for "".
  std::string url_of(std::string_view media_path) const {
    return media_path.empty() ? "" : public_url + media_url_path(media_path);
  }
};

using Operation = std::function<Reply(const Form& form, Context& context)>;
using Operations = std::unordered_map<std::string, Operation>;

void add_account_operations(Operations& operations);
void add_ranking_operations(Operations& operations);
void add_rating_operations(Operations& operations);
void add_language_operations(Operations& operations);
void add_catalogue_operations(Operations& operations);

Operations all_operations();

}  // namespace devserver
