#pragma once
// Views: components of the screens with an event table (one handler per key,
// keyed by the integer value of an enumeration member) and a registry of child
// views grouped by tag, with walks over the children or the whole hierarchy.
// `View` is the base of the canvas screens, popups and overlays; `NView` the
// older base of the sprite-kit screens. `SceneView` is the root view of a
// canvas-based scene.

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/ui/kit/managed_component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Canvas;
}

namespace gn {

// Anything that can be waited for.
class IWaitable {
 public:
  virtual ~IWaitable() = default;
  virtual bool IsDone() const = 0;
};

// The integer a key is stored under: an enumeration's or integer's own value,
// the hash of anything else.
template <class T>
int32_t EventKeyOf(const T& key) {
  if constexpr (std::is_enum_v<T>)
    return static_cast<int32_t>(key);
  else if constexpr (std::is_integral_v<T>)
    return static_cast<int32_t>(key);
  else
    return static_cast<int32_t>(std::hash<T>{}(key));
}

// One handler per integer key. Bind refuses a bound key.
template <class Payload>
class EventTable {
 public:
  using Handler = std::function<void(int32_t, Payload)>;
  using Map = std::map<int32_t, Handler>;

  // Throws std::invalid_argument when the key has a handler; the first stays.
  void Bind(int32_t key, Handler handler);
  // Calls the key's handler; false when none is bound.
  bool Do(int32_t key, Payload payload) const;
  // True when a handler was removed; the table goes when it is empty.
  bool Remove(int32_t key);
  Handler Find(int32_t key) const;
  bool IsBound(int32_t key) const { return map_ && map_->count(key) != 0; }

  // The whole table (null while nothing is bound).
  const Map* Events() const { return map_.get(); }
  void SetEvents(std::unique_ptr<Map> map) { map_ = std::move(map); }

  // Accepts handlers that take (key, payload) or nothing.
  template <class F>
  static Handler Wrap(F&& f) {
    if constexpr (std::is_invocable_v<F&, int32_t, Payload>)
      return Handler(std::forward<F>(f));
    else
      return [g = std::forward<F>(f)](int32_t, Payload) mutable { g(); };
  }

 private:
  std::unique_ptr<Map> map_;
};

// The tagged child registry shared by View and NView. Lists keep their tags in
// the order they were opened; children in the order they were added. Entries
// are weak: destroyed children stay until purged and every walk skips them.
template <class V>
class ViewRegistry {
 public:
  using List = std::list<engine::Ref<V>>;
  using Map = std::vector<std::pair<std::string, List>>;

  List& OpenList(std::string_view tag) {
    if (!map_) map_ = std::make_unique<Map>();
    for (auto& [t, list] : *map_)
      if (t == tag) return list;
    return map_->emplace_back(std::string(tag), List()).second;
  }
  List* FindViews(std::string_view tag) const {
    if (!map_) return nullptr;
    for (auto& [t, list] : *map_)
      if (t == tag) return &list;
    return nullptr;
  }
  void AddView(std::string_view tag, V* view) {
    if (!view || !view->IsAlive()) return;
    OpenList(tag).push_back(view);
  }
  bool RemoveView(std::string_view tag, V* view) {
    List* list = FindViews(tag);
    if (!list) return false;
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (it->get() != view) continue;
      list->erase(it);
      if (list->empty()) RemoveViews(tag);
      return true;
    }
    return false;
  }
  bool RemoveViews(std::string_view tag) {
    if (!map_) return false;
    for (auto it = map_->begin(); it != map_->end(); ++it) {
      if (it->first != tag) continue;
      map_->erase(it);
      if (map_->empty()) map_.reset();
      return true;
    }
    return false;
  }
  const Map* ViewMap() const { return map_.get(); }

  // Unlinks destroyed children (and, with the hierarchy, those below the live
  // ones); a tag whose list becomes empty goes after the walk.
  int UpdateRemovedViews(bool withHierarchy) {
    if (!map_) return 0;
    int count = 0;
    std::vector<std::string> emptied;
    for (auto& [tag, list] : *map_) {
      for (auto it = list.begin(); it != list.end();) {
        if (V* v = it->get()) {
          if (withHierarchy) count += v->UpdateRemovedViews(true);
          ++it;
        } else {
          it = list.erase(it);
          ++count;
          if (list.empty()) emptied.push_back(tag);
        }
      }
    }
    for (const std::string& tag : emptied) RemoveViews(tag);
    return count;
  }

  // Depth first, a parent before its children; `visit` answers false to stop.
  // Answers false when stopped.
  template <class T, class F>
  bool Walk(bool withHierarchy, F& visit) const {
    if (!map_) return true;
    for (auto& [tag, list] : *map_)
      for (const auto& ref : list) {
        V* v = ref.get();
        if (!v) continue;
        if (T* t = dynamic_cast<T*>(v); t && !visit(*t)) return false;
        if (withHierarchy && !v->Registry().template Walk<T>(true, visit)) return false;
      }
    return true;
  }

  // The views under `tag`, each followed (with the hierarchy) by its own
  // matches below; then the matches below the children of the other tags.
  template <class T, class F>
  bool WalkByTag(std::string_view tag, bool withHierarchy, F& visit) const {
    if (!map_) return true;
    const List* own = FindViews(tag);
    if (own)
      for (const auto& ref : *own) {
        V* v = ref.get();
        if (!v) continue;
        if (T* t = dynamic_cast<T*>(v); t && !visit(*t)) return false;
        if (withHierarchy && !v->Registry().template WalkByTag<T>(tag, true, visit)) return false;
      }
    if (!withHierarchy) return true;
    for (auto& [t, list] : *map_) {
      if (&list == own) continue;
      for (const auto& ref : list)
        if (V* v = ref.get(); v && !v->Registry().template WalkByTag<T>(tag, true, visit)) return false;
    }
    return true;
  }

 private:
  std::unique_ptr<Map> map_;
};

// The child registry and walks, shared by View and NView as a mixin.
template <class V>
class ViewChildren {
 public:
  using List = typename ViewRegistry<V>::List;

  List& OpenList(std::string_view tag) { return registry_.OpenList(tag); }
  void AddView(std::string_view tag, V* view) { registry_.AddView(tag, view); }
  template <class Range>
  void AddViews(std::string_view tag, const Range& views) {
    List& list = OpenList(tag);
    for (V* v : views)
      if (v && v->IsAlive()) list.push_back(v);
  }
  bool RemoveView(std::string_view tag, V* view) { return registry_.RemoveView(tag, view); }
  bool RemoveViews(std::string_view tag) { return registry_.RemoveViews(tag); }
  List* FindViews(std::string_view tag) const { return registry_.FindViews(tag); }
  int UpdateRemovedViews(bool withHierarchy) { return registry_.UpdateRemovedViews(withHierarchy); }
  bool HasViewMap() const { return registry_.ViewMap() != nullptr; }

  // Calls `visit(T&)` for each live child view of type T (with the hierarchy:
  // and below); `visit` may answer false to stop. Allocates nothing.
  template <class T = V, class F>
  void ForEachView(bool withHierarchy, F visit) const {
    auto step = [&visit](T& t) {
      if constexpr (std::is_same_v<std::invoke_result_t<F&, T&>, bool>)
        return visit(t);
      else
        return visit(t), true;
    };
    registry_.template Walk<T>(withHierarchy, step);
  }
  template <class T = V, class F>
  void ForEachViewByTag(std::string_view tag, bool withHierarchy, F visit) const {
    auto step = [&visit](T& t) {
      if constexpr (std::is_same_v<std::invoke_result_t<F&, T&>, bool>)
        return visit(t);
      else
        return visit(t), true;
    };
    registry_.template WalkByTag<T>(tag, withHierarchy, step);
  }
  // The same walks collected into a list.
  template <class T = V>
  std::vector<T*> Views(bool withHierarchy) const {
    std::vector<T*> out;
    ForEachView<T>(withHierarchy, [&out](T& t) { out.push_back(&t); });
    return out;
  }
  template <class T = V>
  std::vector<T*> ViewsByTag(std::string_view tag, bool withHierarchy) const {
    std::vector<T*> out;
    ForEachViewByTag<T>(tag, withHierarchy, [&out](T& t) { out.push_back(&t); });
    return out;
  }
  // The direct children (iterating the view itself).
  std::vector<V*> GetEnumerator() const { return Views<V>(false); }

  // True when every waitable view of the whole hierarchy below is done.
  bool IsDoneHierarchy() const {
    bool done = true;
    ForEachView<IWaitable>(true, [&done](IWaitable& w) { return done = w.IsDone(); });
    return done;
  }

  const ViewRegistry<V>& Registry() const { return registry_; }

 private:
  ViewRegistry<V> registry_;
};

class View : public engine::ComponentOf<View, Ext::Quarn3D::ManagedComponent>, public ViewChildren<View> {
 public:
  using Payload = std::any;
  using Handler = EventTable<Payload>::Handler;

  View() = default;
  // A copy (an instantiated view) starts with no bindings and no children.
  View(const View& other) : engine::ComponentOf<View, Ext::Quarn3D::ManagedComponent>(other) {}

  template <class T, class F>
  void BindEvent(const T& key, F&& handler) {
    events_.Bind(EventKeyOf(key), EventTable<Payload>::Wrap(std::forward<F>(handler)));
  }
  template <class T>
  void DoEvent(const T& key, Payload payload = {}) const {
    events_.Do(EventKeyOf(key), std::move(payload));
  }
  // DoEvent that answers whether a handler was bound.
  template <class T>
  bool RaiseEvent(const T& key, Payload payload = {}) const {
    return events_.Do(EventKeyOf(key), std::move(payload));
  }
  template <class T>
  bool RemoveEvent(const T& key) {
    return events_.Remove(EventKeyOf(key));
  }
  template <class T>
  Handler FindEvent(const T& key) const {
    return events_.Find(EventKeyOf(key));
  }
  template <class T>
  bool IsBound(const T& key) const {
    return events_.IsBound(EventKeyOf(key));
  }
  const EventTable<Payload>::Map* Events() const { return events_.Events(); }
  void SetEvents(std::unique_ptr<EventTable<Payload>::Map> map) { events_.SetEvents(std::move(map)); }

  // Redraws the view; empty here.
  virtual void Refresh() {}

 private:
  EventTable<Payload> events_;
};

// The older base of the sprite-kit screens, a plain component with integer
// keys whose handlers get a scene object.
class NView : public engine::ComponentOf<NView>, public ViewChildren<NView> {
 public:
  using Payload = engine::GameObject*;
  using Handler = EventTable<Payload>::Handler;

  NView() = default;
  NView(const NView& other) : engine::ComponentOf<NView>(other) {}

  template <class F>
  void AddEvent(int32_t key, F&& handler) {
    events_.Bind(key, EventTable<Payload>::Wrap(std::forward<F>(handler)));
  }
  void DoEvent(int32_t key, Payload payload = nullptr) const { events_.Do(key, payload); }
  bool RaiseEvent(int32_t key, Payload payload = nullptr) const { return events_.Do(key, payload); }
  bool RemoveEvent(int32_t key) { return events_.Remove(key); }
  Handler FindEvent(int32_t key) const { return events_.Find(key); }
  bool IsBound(int32_t key) const { return events_.IsBound(key); }
  const EventTable<Payload>::Map* Events() const { return events_.Events(); }

  // The view's node, looked up on first use.
  engine::Transform* CachedTransform() const { return transform(); }

 private:
  EventTable<Payload> events_;
};

// The root view of a scene drawn on canvases.
class SceneView : public engine::ComponentOf<SceneView, View> {
 public:
  const std::vector<engine::Ref<engine::Canvas>>& Canvases() const { return canvases; }
  engine::Canvas* FirstCanvas() const;
  // Every canvas on the view's object and below that is active in the tree.
  void CollectCanvases();
  // Canvases with a group fader get alpha 1 and touches; others are enabled.
  void ShowCanvases();
  void HideCanvases();

  void VisitRefs(engine::RefVisitor& v) override { v(canvases); }

  std::vector<engine::Ref<engine::Canvas>> canvases;
};

// Places copies of templates under parents.
class SetupPrefab : public engine::ComponentOf<SetupPrefab, View> {
 public:
  struct Info {
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::GameObject> prefab;
    // A copy of the template under the parent, named `name` (the template's
    // name when empty) in place of the parent's child of that name, at
    // (position, 0) with scale one and no rotation.
    engine::GameObject* Setup(engine::Vector2 position, std::string_view name) const;
  };
  const Info* Item() const { return infos.empty() ? nullptr : &infos.front(); }
  std::vector<Info>& InfoItems() { return infos; }
  void VisitRefs(engine::RefVisitor& v) override {
    for (Info& i : infos) v(i.parent, i.prefab);
  }

  std::vector<Info> infos;
};

// Makes sure every view below it has run its creation handler: inactive
// objects holding views are switched on and at once off again.
class ForceAwakeView : public engine::ComponentOf<ForceAwakeView> {
 public:
  void Awake() override;
  virtual void OnAwake() {}
};

extern template class EventTable<std::any>;
extern template class EventTable<engine::GameObject*>;

}  // namespace gn
