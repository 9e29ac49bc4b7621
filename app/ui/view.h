#pragma once
// Views with integer-keyed event tables: one handler per key; binding a bound
// key again is an error. `View` is bound with BindEvent, `NView` with AddEvent;
// `SceneView` is the root view of a scene drawn on canvases.

#include <cstdint>
#include <functional>
#include <map>

#include "app/ui/managed_component.h"
#include "engine/core/object.h"

namespace gn {

class EventTable {
 public:
  using Handler = std::function<void()>;
  // Throws std::logic_error when the key is bound already.
  void Bind(int32_t key, Handler handler);
  // Runs the key's handler; false when none is bound.
  bool Raise(int32_t key) const;
  bool IsBound(int32_t key) const { return handlers_.count(key) != 0; }

 private:
  std::map<int32_t, Handler> handlers_;
};

class View : public engine::ComponentOf<View, ManagedComponent> {
 public:
  template <class E>
  void BindEvent(E key, EventTable::Handler handler) {
    events_.Bind(static_cast<int32_t>(key), std::move(handler));
  }
  template <class E>
  bool RaiseEvent(E key) const {
    return events_.Raise(static_cast<int32_t>(key));
  }
  template <class E>
  bool IsBound(E key) const {
    return events_.IsBound(static_cast<int32_t>(key));
  }

 private:
  EventTable events_;
};

class NView : public engine::ComponentOf<NView, ManagedComponent> {
 public:
  void AddEvent(int32_t key, EventTable::Handler handler) { events_.Bind(key, std::move(handler)); }
  bool RaiseEvent(int32_t key) const { return events_.Raise(key); }
  bool IsBound(int32_t key) const { return events_.IsBound(key); }

 private:
  EventTable events_;
};

// The root view of a scene drawn on canvases (the canvases under its object).
class SceneView : public engine::ComponentOf<SceneView, View> {};

}  // namespace gn
