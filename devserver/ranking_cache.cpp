/*
 * Keeps ranking replies in memory under one mutex, with one entry for an app and score kind, so
 * storing another version overwrites the older body in place. find, store and find_or_read take
 * the mutex and leave the work to find_locked and store_locked, which expect it held. find_or_read
 * lets go of it while its callback runs; reading_ and read_done_ make callers wanting the same
 * version wait for that read.
 */
#include "devserver/ranking_cache.h"

#include <algorithm>

namespace devserver {

std::optional<std::string> RankingCache::find(std::string_view app_id, std::int64_t type,
                                              std::int64_t version) {
  std::lock_guard lock(mutex_);
  return find_locked(app_id, type, version);
}

void RankingCache::store(std::string_view app_id, std::int64_t type, std::int64_t version,
                         std::string body) {
  std::lock_guard lock(mutex_);
  store_locked(app_id, type, version, std::move(body));
}

std::optional<std::string> RankingCache::find_or_read(std::string_view app_id, std::int64_t type,
                                                      std::int64_t version,
                                                      const std::function<std::optional<std::string>()>& read) {
  const auto same = [&](const Reading& r) { return r.type == type && r.version == version && r.app_id == app_id; };
  std::unique_lock lock(mutex_);
  for (;;) {
    if (auto kept = find_locked(app_id, type, version)) return kept;
    if (std::none_of(reading_.begin(), reading_.end(), same)) break;
    // After waking, the search starts over: the reader may have stored its body or failed, and
    // after a failure the first waiter to get here becomes the next reader.
    read_done_.wait(lock);
  }
  reading_.push_back({std::string(app_id), type, version});
  lock.unlock();
  auto body = read();
  lock.lock();
  // Searched for anew, since other reads may have changed reading_ while the mutex was free.
  reading_.erase(std::find_if(reading_.begin(), reading_.end(), same));
  if (body) store_locked(app_id, type, version, *body);
  read_done_.notify_all();
  return body;
}

std::optional<std::string> RankingCache::find_locked(std::string_view app_id, std::int64_t type,
                                                     std::int64_t version) {
  for (Entry& entry : entries_) {
    if (entry.type == type && entry.app_id == app_id) {
      if (entry.version != version) return std::nullopt;
      // clock_ counts uses, not time, so two entries never share a last_used value.
      entry.last_used = ++clock_;
      return entry.body;
    }
  }
  return std::nullopt;
}

void RankingCache::store_locked(std::string_view app_id, std::int64_t type, std::int64_t version,
                                std::string body) {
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
  slot->version = version;
  slot->last_used = ++clock_;
  slot->body = std::move(body);
}

std::size_t RankingCache::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace devserver
