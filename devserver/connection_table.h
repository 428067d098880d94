#pragma once
// The open connections of a server, counted in total and per client address, so that a full server
// makes room the way a server facing the internet does: the connections waiting for a request
// header (idle ones, and ones sending their header slowly) go first, the oldest of them first, then
// the ones still sending a body, again the oldest first; a connection whose request is being
// answered is never dropped. Every call is O(1) but for the per-address count's hash.
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace devserver {

// What the table drops to make room; drop() may be called from any thread.
class Droppable {
 public:
  virtual ~Droppable() = default;
  virtual void drop() = 0;
};

class ConnectionTable {
 public:
  enum class Phase { Waiting, Reading, Answering };
  enum class Admission { Admitted, ClientFull, Full };

  // A connection's place in the table; owned by the connection, which must leave() before it ends.
  struct Entry {
    std::weak_ptr<Droppable> owner;
    std::string address;
    Phase phase = Phase::Waiting;
    bool held = false;
    std::list<Entry*>::iterator place;
  };

  ConnectionTable(std::size_t max_total, std::size_t max_per_client)
      : max_total_(max_total), max_per_client_(max_per_client) {}

  // Counts `entry` in (waiting for its first request) unless its address is at its cap; when the
  // table is full, first takes out the connection to drop, which the caller is handed in `dropped`
  // to drop() outside the table's lock.
  Admission admit(Entry& entry, std::shared_ptr<Droppable>& dropped);
  // Moves a held entry to `phase` (to the newest end of its list); false when it was dropped
  // meanwhile, and the connection must then end.
  bool enter(Entry& entry, Phase phase);
  void leave(Entry& entry);

  std::size_t open() const;

 private:
  std::list<Entry*>* list_of(Phase phase);
  void unlink(Entry& entry);

  const std::size_t max_total_, max_per_client_;
  mutable std::mutex mutex_;
  std::size_t open_ = 0;
  std::unordered_map<std::string, std::size_t> per_client_;
  std::list<Entry*> waiting_, reading_;
};

}  // namespace devserver
