#include "devserver/ranking_cache.h"

#include <algorithm>

namespace devserver {

std::optional<std::string> RankingCache::find(std::string_view app_id, std::int64_t type) {
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) {
    if (entry.type == type && entry.app_id == app_id) {
      if (entry.epoch != epoch_) return std::nullopt;
      entry.last_used = ++clock_;
      return entry.body;
    }
  }
  return std::nullopt;
}

std::uint64_t RankingCache::writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

void RankingCache::store(std::string_view app_id, std::int64_t type, std::uint64_t writes,
                         std::string body) {
  std::lock_guard lock(mutex_);
  if (writes == writes_) put(app_id, type, std::move(body));
}

void RankingCache::refresh(std::string_view app_id, std::int64_t type, const Read& read) {
  std::lock_guard serial(refresh_mutex_);
  auto body = read();
  std::lock_guard lock(mutex_);
  ++writes_;
  if (body) {
    put(app_id, type, std::move(*body));
  } else {
    std::erase_if(entries_, [&](const Entry& e) { return e.type == type && e.app_id == app_id; });
  }
}

// Waits for a refresh in progress: it may have read the ranking before this change.
void RankingCache::invalidate() {
  std::lock_guard serial(refresh_mutex_);
  std::lock_guard lock(mutex_);
  ++epoch_;
  ++writes_;
}

std::size_t RankingCache::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

void RankingCache::put(std::string_view app_id, std::int64_t type, std::string body) {
  auto slot = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return entry.type == type && entry.app_id == app_id;
  });
  if (slot == entries_.end() && entries_.size() < kCapacity) {
    slot = entries_.insert(entries_.end(), Entry{std::string(app_id), type, 0, 0, {}});
  } else if (slot == entries_.end()) {
    slot = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      return a.last_used < b.last_used;
    });
    slot->app_id = std::string(app_id);
    slot->type = type;
  }
  slot->epoch = epoch_;
  slot->last_used = ++clock_;
  slot->body = std::move(body);
}

}  // namespace devserver
