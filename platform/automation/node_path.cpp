/*
 * Turns a UI object into its path and a path back into the object. node_path() climbs from the
 * object to its root, and find_node() walks down from the roots, where pick() settles one segment
 * per level. An index counts namesakes in sibling order, so a path holds only while that order
 * stays the same.
 */
#include "platform/automation/node_path.h"

#include <charconv>
#include <vector>

#include "platform/ui/scene.h"

namespace platform {

namespace {

// How many earlier siblings (or roots) have the same name.
int namesake_index(const UiObject& obj, const std::vector<UiObject*>& siblings) {
  int n = 0;
  for (const UiObject* s : siblings) {
    if (s == &obj) break;
    if (s->name() == obj.name()) ++n;
  }
  return n;
}

std::vector<UiObject*> siblings_of(const UiObject& obj) {
  return obj.parent() ? obj.parent()->children() : obj.scene().roots();
}

std::string segment(const UiObject& obj) {
  const int n = namesake_index(obj, siblings_of(obj));
  return n == 0 ? obj.name() : obj.name() + "[" + std::to_string(n) + "]";
}

// "Row[2]" -> ("Row", 2); "Row" -> ("Row", 0).
std::pair<std::string_view, int> parse_segment(std::string_view s) {
  if (s.ends_with(']')) {
    const auto open = s.rfind('[');
    int n = 0;
    if (open != std::string_view::npos) {
      const char* first = s.data() + open + 1;
      const char* last = s.data() + s.size() - 1;
      // The number must fill the brackets: "Row[2x]" and "Row[]" stay whole names with index 0.
      const auto [end, error] = std::from_chars(first, last, n);
      if (error == std::errc() && end == last && n >= 0) return {s.substr(0, open), n};
    }
  }
  return {s, 0};
}

UiObject* pick(const std::vector<UiObject*>& candidates, std::string_view seg) {
  // A name that itself ends in "[...]" is found as it stands first.
  for (UiObject* c : candidates) {
    if (c->name() == seg) return c;
  }
  const auto [name, index] = parse_segment(seg);
  int n = 0;
  for (UiObject* c : candidates) {
    // n advances only on a matching name: for "Row[1]" the first Row compares 0 with 1, the second
    // compares 1 and is returned.
    if (c->name() == name && n++ == index) return c;
  }
  return nullptr;
}

}  // namespace

std::string node_path(const UiObject& obj) {
  std::string path = segment(obj);
  for (const UiObject* p = obj.parent(); p; p = p->parent()) path = segment(*p) + "/" + path;
  return path;
}

UiObject* find_node(const Scene& scene, std::string_view path) {
  UiObject* node = nullptr;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view seg = path.substr(start, end - start);
    // Refuses an empty path, a leading or trailing slash, and "//".
    if (seg.empty()) return nullptr;
    node = pick(node ? node->children() : scene.roots(), seg);
    if (!node) return nullptr;
    // After the last segment end is path.size(), so start passes it and the loop stops.
    start = end + 1;
  }
  return node;
}

}  // namespace platform
