#include "app/ui/view.h"

#include <stdexcept>
#include <string>

namespace gn {

void EventTable::Bind(int32_t key, Handler handler) {
  if (!handlers_.emplace(key, std::move(handler)).second)
    throw std::logic_error("ERROR: EventTable.Bind() failed. key=" + std::to_string(key));
}

bool EventTable::Raise(int32_t key) const {
  auto it = handlers_.find(key);
  if (it == handlers_.end() || !it->second) return false;
  it->second();
  return true;
}

}  // namespace gn
