#pragma once
// A list of callbacks a UI control calls (a button's click, a toggle's change).
// A callback that throws is logged; the others still run.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/logger.h"

namespace engine {

// A copy (an instantiated object's control) starts without listeners: they
// belong to the code that added them to the original.
//
// Invoke calls the listeners as they were when it began: one added meanwhile
// waits for the next call, one removed meanwhile still runs in this one. It
// allocates nothing, and its listeners may destroy the event's owner.
template <class... Args>
class UIEvent {
 public:
  UIEvent() = default;
  UIEvent(const UIEvent&) {}
  UIEvent& operator=(const UIEvent&) { return *this; }

  using Listener = std::function<void(Args...)>;
  using ListenerId = int64_t;

  ListenerId AddListener(Listener listener) {
    if (!shared_) shared_ = std::make_shared<Shared>();
    shared_->listeners.push_back(std::make_shared<Entry>(Entry{nextId_, std::move(listener), false}));
    return nextId_++;
  }
  void RemoveListener(ListenerId id) {
    if (!shared_) return;
    for (auto& e : shared_->listeners)
      if (e->id == id) e->removed = true;
    Compact(*shared_);
  }
  void RemoveAllListeners() {
    if (!shared_) return;
    for (auto& e : shared_->listeners) e->removed = true;
    Compact(*shared_);
  }
  int listenerCount() const {
    if (!shared_) return 0;
    return static_cast<int>(std::count_if(shared_->listeners.begin(), shared_->listeners.end(),
                                          [](const auto& e) { return !e->removed; }));
  }

  void Invoke(Args... args) {
    // Held here: the listeners outlive the event should a listener destroy its owner.
    std::shared_ptr<Shared> s = shared_;
    if (!s) return;
    ++s->invoking;
    const size_t n = s->listeners.size();
    for (size_t i = 0; i < n; ++i) {
      std::shared_ptr<Entry> e = s->listeners[i];
      try {
        e->fn(args...);
      } catch (const std::exception& ex) {
        Logger::Log(LogType::Exception, std::string("UI event listener: ") + ex.what());
      } catch (...) {
        Logger::Log(LogType::Exception, "UI event listener: unknown failure");
      }
    }
    --s->invoking;
    Compact(*s);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
    bool removed;
  };
  struct Shared {
    std::vector<std::shared_ptr<Entry>> listeners;
    int invoking = 0;
  };
  // Removed listeners leave the list once no call is running over it.
  static void Compact(Shared& s) {
    if (s.invoking == 0) std::erase_if(s.listeners, [](const auto& e) { return e->removed; });
  }
  std::shared_ptr<Shared> shared_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
