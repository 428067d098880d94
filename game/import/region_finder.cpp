#include "game/import/region_finder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <queue>
#include <unordered_map>

namespace colouring::import {
namespace {

constexpr std::int32_t kLine = -1;

struct Components {
  std::vector<std::int32_t> label;  // kLine on a line pixel
  std::int32_t count = 0;
  std::vector<std::uint8_t> touches_edge;
  std::vector<std::size_t> interior;  // pixels of each component before the lines are shared out
};

// 4-connected areas of the pixels that are not lines.
Components label_areas(const Mask& lines) {
  const int size = lines.size;
  const std::size_t n = lines.bits.size();
  Components c;
  c.label.assign(n, kLine);
  std::vector<std::size_t> stack;
  for (std::size_t start = 0; start < n; ++start) {
    if (lines.bits[start] || c.label[start] != kLine) continue;
    const std::int32_t id = c.count++;
    c.touches_edge.push_back(0);
    c.interior.push_back(0);
    c.label[start] = id;
    stack.push_back(start);
    while (!stack.empty()) {
      const std::size_t i = stack.back();
      stack.pop_back();
      ++c.interior[std::size_t(id)];
      const int x = int(i % std::size_t(size)), y = int(i / std::size_t(size));
      if (x == 0 || y == 0 || x == size - 1 || y == size - 1) c.touches_edge[std::size_t(id)] = 1;
      auto visit = [&](std::size_t j) {
        if (!lines.bits[j] && c.label[j] == kLine) {
          c.label[j] = id;
          stack.push_back(j);
        }
      };
      if (x > 0) visit(i - 1);
      if (x + 1 < size) visit(i + 1);
      if (y > 0) visit(i - std::size_t(size));
      if (y + 1 < size) visit(i + std::size_t(size));
    }
  }
  return c;
}

// Every unlabelled pixel that `may_take` allows takes the label of the nearest labelled pixel
// (breadth first, 4-connected, through such pixels only).
template <class MayTake>
void share_out(std::vector<std::int32_t>& label, int size, MayTake may_take) {
  std::vector<std::size_t> frontier, next;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] != kLine || !may_take(i)) continue;
    const int x = int(i % std::size_t(size)), y = int(i / std::size_t(size));
    const bool beside = (x > 0 && label[i - 1] != kLine) || (x + 1 < size && label[i + 1] != kLine) ||
                        (y > 0 && label[i - std::size_t(size)] != kLine) ||
                        (y + 1 < size && label[i + std::size_t(size)] != kLine);
    if (beside) frontier.push_back(i);
  }
  while (!frontier.empty()) {
    next.clear();
    // Each pixel of the ring takes a neighbour's label from before this ring, so the ring grows
    // evenly from every side.
    std::vector<std::pair<std::size_t, std::int32_t>> taken;
    taken.reserve(frontier.size());
    for (std::size_t i : frontier) {
      if (label[i] != kLine) continue;
      const int x = int(i % std::size_t(size)), y = int(i / std::size_t(size));
      std::int32_t got = kLine;
      if (x > 0 && label[i - 1] != kLine) got = label[i - 1];
      else if (x + 1 < size && label[i + 1] != kLine) got = label[i + 1];
      else if (y > 0 && label[i - std::size_t(size)] != kLine) got = label[i - std::size_t(size)];
      else if (y + 1 < size && label[i + std::size_t(size)] != kLine) got = label[i + std::size_t(size)];
      if (got != kLine) taken.emplace_back(i, got);
    }
    for (auto [i, got] : taken) {
      if (label[i] != kLine) continue;
      label[i] = got;
      const int x = int(i % std::size_t(size)), y = int(i / std::size_t(size));
      auto push = [&](std::size_t j) {
        if (label[j] == kLine && may_take(j)) next.push_back(j);
      };
      if (x > 0) push(i - 1);
      if (x + 1 < size) push(i + 1);
      if (y > 0) push(i - std::size_t(size));
      if (y + 1 < size) push(i + std::size_t(size));
    }
    frontier.swap(next);
  }
}

// Regions merged into one another: each keeps the borders it shares with its neighbours.
class Merger {
 public:
  Merger(std::int32_t count, std::vector<std::size_t> interior)
      : parent_(std::size_t(count)), interior_(std::move(interior)), borders_(std::size_t(count)) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }

  std::int32_t root(std::int32_t a) {
    while (parent_[std::size_t(a)] != a) a = parent_[std::size_t(a)] = parent_[std::size_t(parent_[std::size_t(a)])];
    return a;
  }
  void add_border(std::int32_t a, std::int32_t b) {
    if (a == b) return;
    ++borders_[std::size_t(a)][b];
    ++borders_[std::size_t(b)][a];
  }
  std::size_t interior(std::int32_t a) const { return interior_[std::size_t(a)]; }
  std::int32_t roots() const { return roots_; }
  void set_roots(std::int32_t count) { roots_ = count; }

  // `from` into `into`: both roots.
  void merge(std::int32_t from, std::int32_t into) {
    parent_[std::size_t(from)] = into;
    interior_[std::size_t(into)] += interior_[std::size_t(from)];
    for (auto [neighbour, length] : borders_[std::size_t(from)]) {
      const std::int32_t r = root(neighbour);
      if (r == into) continue;
      borders_[std::size_t(into)][r] += length;
      borders_[std::size_t(r)][into] += length;
    }
    borders_[std::size_t(from)].clear();
    --roots_;
  }

  // The root sharing the longest border with root `a`; -1 when it has none.
  std::int32_t best_neighbour(std::int32_t a) {
    std::int32_t best = -1;
    std::size_t longest = 0;
    std::unordered_map<std::int32_t, std::size_t> by_root;
    for (auto [neighbour, length] : borders_[std::size_t(a)]) {
      const std::int32_t r = root(neighbour);
      if (r != a) by_root[r] += length;
    }
    for (auto [r, length] : by_root) {
      if (length > longest || (length == longest && r < best)) {
        longest = length;
        best = r;
      }
    }
    borders_[std::size_t(a)] = std::move(by_root);  // keyed by roots again
    return best;
  }

 private:
  std::vector<std::int32_t> parent_;
  std::vector<std::size_t> interior_;
  std::vector<std::unordered_map<std::int32_t, std::size_t>> borders_;
  std::int32_t roots_ = 0;
};

}  // namespace

int gap_radius(int size) { return std::max(1, int(std::lround(size * 5.0 / 1024.0))); }

std::size_t smallest_region(int size) {
  const double side = size * 20.0 / 1000.0;
  return std::size_t(side * side);
}

std::optional<RegionMap> find_regions(const Mask& lines, int max_regions) {
  const int size = lines.size;
  if (size <= 0) return std::nullopt;
  // Closed lines decide which areas are apart; the pixels the closing added back into an area
  // (a gap, the narrow tip of a star) go to the area they open onto before the lines are shared.
  Components areas = label_areas(close_gaps(lines, gap_radius(size)));
  if (areas.count == 0) return std::nullopt;

  // Everything joined to the edge is the outside: merged into the first such area.
  Merger merger(areas.count, areas.interior);
  merger.set_roots(areas.count);
  std::int32_t outside = -1;
  for (std::int32_t a = 0; a < areas.count; ++a) {
    if (!areas.touches_edge[std::size_t(a)]) continue;
    if (outside < 0) outside = a;
    else merger.merge(a, outside);
  }
  share_out(areas.label, size, [&](std::size_t i) { return !lines.bits[i]; });
  share_out(areas.label, size, [](std::size_t) { return true; });
  for (std::int32_t& l : areas.label) l = merger.root(l);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::size_t i = std::size_t(y) * std::size_t(size) + std::size_t(x);
      if (x + 1 < size) merger.add_border(areas.label[i], areas.label[i + 1]);
      if (y + 1 < size) merger.add_border(areas.label[i], areas.label[i + std::size_t(size)]);
    }
  }

  // Smallest first, too small for a tap, then while there are too many; the outside stays.
  const std::size_t least = smallest_region(size);
  using Entry = std::pair<std::size_t, std::int32_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  for (std::int32_t a = 0; a < areas.count; ++a) {
    if (merger.root(a) == a && a != outside) queue.emplace(merger.interior(a), a);
  }
  while (!queue.empty()) {
    const auto [interior, a] = queue.top();
    queue.pop();
    if (merger.root(a) != a || merger.interior(a) != interior) continue;  // merged, or grown since queued
    if (interior >= least && merger.roots() <= max_regions) break;
    const std::int32_t into = merger.best_neighbour(a);
    if (into < 0) continue;
    merger.merge(a, into);
    if (into != outside) queue.emplace(merger.interior(into), into);
  }

  // Numbered in reading order, from the top row down.
  RegionMap map;
  map.size = size;
  map.label.resize(areas.label.size());
  std::vector<std::int32_t> number(std::size_t(areas.count), -1);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      const std::size_t i = std::size_t(y) * std::size_t(size) + std::size_t(x);
      const std::int32_t r = merger.root(areas.label[i]);
      if (number[std::size_t(r)] < 0) number[std::size_t(r)] = map.count++;
      map.label[i] = std::uint16_t(number[std::size_t(r)]);
    }
  }
  const int closed = map.count - (outside >= 0 ? 1 : 0);
  if (closed <= 0) return std::nullopt;
  return map;
}

}  // namespace colouring::import
