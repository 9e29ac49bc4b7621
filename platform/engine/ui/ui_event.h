#pragma once
// A list of callbacks a UI control calls (a button's click, a toggle's change).
// A callback that throws is logged; the others still run.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/logger.h"

namespace engine {

// A copy (an instantiated object's control) starts without listeners: they
// belong to the code that added them to the original.
template <class... Args>
class UIEvent {
 public:
  UIEvent() = default;
  UIEvent(const UIEvent&) {}
  UIEvent& operator=(const UIEvent&) { return *this; }

  using Listener = std::function<void(Args...)>;
  using ListenerId = int64_t;

  ListenerId AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) {
    // A copy: listeners may add or remove listeners while they run.
    auto current = listeners_;
    for (auto& e : current) {
      try {
        e.fn(args...);
      } catch (const std::exception& ex) {
        Logger::Log(LogType::Exception, std::string("UI event listener: ") + ex.what());
      } catch (...) {
        Logger::Log(LogType::Exception, "UI event listener: unknown failure");
      }
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
