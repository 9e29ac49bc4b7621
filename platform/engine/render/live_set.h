#pragma once
// The live instances of a class, for the engine's look-ups of every loaded
// texture or material. Guarded by a lock: textures are also decoded on worker
// threads. A snapshot's pointers stay valid while nothing else destroys the
// objects (the main thread's own use).

#include <mutex>
#include <unordered_set>
#include <vector>

namespace engine {

template <class T>
class LiveSet {
 public:
  void Add(T* item) {
    std::lock_guard lock(mutex_);
    items_.insert(item);
  }
  void Remove(T* item) {
    std::lock_guard lock(mutex_);
    items_.erase(item);
  }
  std::vector<T*> Snapshot() const {
    std::lock_guard lock(mutex_);
    return {items_.begin(), items_.end()};
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_set<T*> items_;
};

// The one set of a class. Never destroyed: objects held by other statics may
// outlive any static destruction order.
template <class T>
LiveSet<T>& LiveSetOf() {
  static auto* live = new LiveSet<T>();
  return *live;
}

}  // namespace engine
