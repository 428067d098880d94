/*
 * Admits, moves and removes connections under one mutex: the public methods lock it, and the
 * private helpers count on its being held. A held entry is counted in open_ and per_client_, and
 * its `place` must point into the list of its phase, if there is one, since erasing goes by it.
 */
#include "devserver/connection_table.h"

namespace devserver {

// Null for Answering: such an entry is in no list, so admit() cannot pick it as a victim.
std::list<ConnectionTable::Entry*>* ConnectionTable::list_of(Phase phase) {
  if (phase == Phase::Waiting) return &waiting_;
  if (phase == Phase::Reading) return &reading_;
  return nullptr;
}

// Takes a held entry out of its list and its counts.
void ConnectionTable::unlink(Entry& entry) {
  if (auto* list = list_of(entry.phase)) list->erase(entry.place);
  entry.held = false;
  --open_;
  if (const auto it = per_client_.find(entry.address); it != per_client_.end() && --it->second == 0) {
    per_client_.erase(it);
  }
}

ConnectionTable::Admission ConnectionTable::admit(Entry& entry, std::shared_ptr<Droppable>& dropped) {
  std::lock_guard lock(mutex_);
  const auto client = per_client_.find(entry.address);
  // Checked before room is made, so that a client at its cap cannot push another connection out.
  if (client != per_client_.end() && client->second >= max_per_client_) return Admission::ClientFull;
  while (open_ >= max_total_) {
    std::list<Entry*>& victims = waiting_.empty() ? reading_ : waiting_;
    if (victims.empty()) return Admission::Full;
    Entry& victim = *victims.front();
    unlink(victim);
    // A connection ending by itself has left its owner already; it makes room all the same.
    if (auto owner = victim.owner.lock()) dropped = std::move(owner);
  }
  ++open_;
  ++per_client_[entry.address];
  entry.phase = Phase::Waiting;
  entry.held = true;
  entry.place = waiting_.insert(waiting_.end(), &entry);
  return Admission::Admitted;
}

bool ConnectionTable::enter(Entry& entry, Phase phase) {
  std::lock_guard lock(mutex_);
  if (!entry.held) return false;
  if (auto* list = list_of(entry.phase)) list->erase(entry.place);
  entry.phase = phase;
  if (auto* list = list_of(phase)) entry.place = list->insert(list->end(), &entry);
  return true;
}

void ConnectionTable::leave(Entry& entry) {
  std::lock_guard lock(mutex_);
  // An entry that admit() has dropped is no longer held, and must not be counted out twice.
  if (entry.held) unlink(entry);
}

std::size_t ConnectionTable::open() const {
  std::lock_guard lock(mutex_);
  return open_;
}

}  // namespace devserver
