#pragma once
// Ranking replies by app and score kind. A score post reads its ranking anew into the cache
// (refresh); a change of a profile that rankings show makes every entry stale (invalidate). The
// cache holds a fixed number of rankings; the one used longest ago makes room for a new one.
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
  using Read = std::function<std::optional<std::string>()>;

  std::optional<std::string> find(std::string_view app_id, std::int64_t type);
  // A count of the cache's writes; a reply read from the database is stored with the count taken
  // before the read, and kept only when no write has happened since.
  std::uint64_t writes() const;
  void store(std::string_view app_id, std::int64_t type, std::uint64_t writes, std::string body);
  // After a committed score: `read` reads the ranking again and it replaces the cached one. Refreshes
  // run one at a time, so the last one stored read after every score committed before it.
  void refresh(std::string_view app_id, std::int64_t type, const Read& read);
  // After a committed change of names, avatars or languages.
  void invalidate();
  std::size_t size() const;

 private:
  struct Entry {
    std::string app_id;
    std::int64_t type;
    std::uint64_t epoch;
    std::uint64_t last_used;
    std::string body;
  };
  // Puts the body in the key's entry, or in the one used longest ago when the cache is full.
  void put(std::string_view app_id, std::int64_t type, std::string body);

  std::mutex refresh_mutex_;  // taken before mutex_
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::uint64_t clock_ = 0;
  std::uint64_t epoch_ = 0;   // entries of an older epoch are stale
  std::uint64_t writes_ = 0;
};

}  // namespace devserver
