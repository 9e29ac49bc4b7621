/*
 * Keeps one process-wide map from tag to a list of shared objects, and takes a list out of the map
 * before disposing what it holds. The map shares ownership, so a registered object lives at least
 * until its entry is removed.
 */
#include "data/storage/dispose_map.h"

#include <algorithm>
#include <utility>

namespace gn {

namespace {

using Registry = std::map<std::string, std::vector<DisposeMap::Object>>;

struct DisposeMapState {
  Registry map;
};

DisposeMapState& State() {
  static DisposeMapState state;
  return state;
}

}  // namespace

void DisposeMap::AddObject(const std::string& tag, Object object) { State().map[tag].push_back(std::move(object)); }

// Compares addresses, not contents. An emptied list stays in the map, so CountOf then gives 0
// rather than -1.
bool DisposeMap::RemoveObject(const std::string& tag, const IDisposable* object) {
  auto it = State().map.find(tag);
  if (it == State().map.end()) return false;
  auto& list = it->second;
  auto found = std::find_if(list.begin(), list.end(), [&](const Object& o) { return o.get() == object; });
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

bool DisposeMap::DisposeAllByTag(const std::string& tag) {
  auto it = State().map.find(tag);
  if (it == State().map.end()) return false;
  // Detached first: objects that unregister themselves while disposed find no
  // list, and the walked list never changes under the walk.
  std::vector<Object> list = std::move(it->second);
  State().map.erase(it);
  for (const Object& object : list) object->Dispose();
  return true;
}

void DisposeMap::DisposeAll() {
  Registry kept = std::move(State().map);
  // A moved-from map has no promised content, so a new empty one takes its place before any object
  // runs its Dispose.
  Reset();
  // Tags go in the map's sorted order, not in order of registration.
  for (auto& [tag, list] : kept)
    for (const Object& object : list) object->Dispose();
  kept.clear();
}

void DisposeMap::Reset() { State().map = Registry(); }

int DisposeMap::CountOf(const std::string& tag) {
  auto it = State().map.find(tag);
  return it == State().map.end() ? -1 : static_cast<int>(it->second.size());
}

}  // namespace gn
