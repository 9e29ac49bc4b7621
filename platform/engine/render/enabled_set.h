#pragma once
// The enabled components of one kind, in the order they were enabled: a
// component joins when it is enabled and leaves when it is disabled or
// destroyed. The draw collectors and contact passes walk these lists.

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class EnabledSet {
 public:
  void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
  }
  void Remove(T* item) { items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end()); }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace engine
