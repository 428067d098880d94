/*
 * Keeps one reply per app and score kind in a small vector searched from the front. Both find and
 * store stamp the entry they use from a shared counter, and a full cache reuses the entry with the
 * lowest stamp. One mutex guards it all.
 */
#include "devserver/ranking_cache.h"

#include <algorithm>

namespace devserver {

std::optional<std::string> RankingCache::find(std::string_view app_id, std::int64_t type,
                                              std::int64_t version) {
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) {
    if (entry.type == type && entry.app_id == app_id) {
      // The outdated entry stays; the next store for this ranking overwrites it in place.
      if (entry.version != version) return std::nullopt;
      entry.last_used = ++clock_;
      return entry.body;
    }
  }
  return std::nullopt;
}

void RankingCache::store(std::string_view app_id, std::int64_t type, std::int64_t version,
                         std::string body) {
  std::lock_guard lock(mutex_);
  auto slot = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return entry.type == type && entry.app_id == app_id;
  });
  if (slot == entries_.end() && entries_.size() < kCapacity) {
    // The zeros are placeholders, filled in by the shared assignments below.
    slot = entries_.insert(entries_.end(), Entry{std::string(app_id), type, 0, 0, {}});
  } else if (slot == entries_.end()) {
    slot = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      return a.last_used < b.last_used;
    });
    slot->app_id = std::string(app_id);
    slot->type = type;
  }
  slot->version = version;
  slot->last_used = ++clock_;
  slot->body = std::move(body);
}

std::size_t RankingCache::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace devserver
