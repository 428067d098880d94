#pragma once
// Ranking replies by app and score kind, each with the version of the ranking it was read at
// (table ranking_versions). A reply is served only for the version the database has now, so a
// change made through any server that shares the database is seen at once. The cache holds a
// fixed number of rankings; the one used longest ago makes room for a new one.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

class RankingCache {
 public:
  static constexpr std::size_t kCapacity = 64;

  // The reply kept for this ranking at `version`; nothing for another version or none.
  std::optional<std::string> find(std::string_view app_id, std::int64_t type, std::int64_t version);
  // Keeps a reply read at `version` (read after the version, so it is at least that new).
  void store(std::string_view app_id, std::int64_t type, std::int64_t version, std::string body);
  // The reply kept for this ranking at `version`, else the one `read` returns (and is kept): read
  // once however many ask for it at the same time, the others waiting for that read. Nothing when
  // the read fails.
  std::optional<std::string> find_or_read(std::string_view app_id, std::int64_t type, std::int64_t version,
                                          const std::function<std::optional<std::string>()>& read);
  std::size_t size() const;

 private:
  struct Reading {
    std::string app_id;
    std::int64_t type;
    std::int64_t version;
  };
  std::optional<std::string> find_locked(std::string_view app_id, std::int64_t type, std::int64_t version);
  void store_locked(std::string_view app_id, std::int64_t type, std::int64_t version, std::string body);

  struct Entry {
    std::string app_id;
    std::int64_t type;
    std::int64_t version;
    std::uint64_t last_used;
    std::string body;
  };

  mutable std::mutex mutex_;
  std::condition_variable read_done_;
  std::vector<Reading> reading_;  // the reads in progress
  std::vector<Entry> entries_;
  std::uint64_t clock_ = 0;
};

}  // namespace devserver
