#pragma once
// The client's listener registries. A registration answers an id; the same
// callable registered twice is two listeners and is called twice. A
// notification calls the listeners registered when it began, in order; an
// error thrown by one listener is logged and the others still run.

#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/debug_x.h"

namespace gn {

using ListenerId = uint64_t;

namespace detail {

ListenerId NextListenerId();

template <class V>
void CallGuarded(const std::function<void(V)>& listener, V value, const char* what) {
  try {
    listener(value);
  } catch (const std::exception& e) {
    Ext::DebugX::LogError(std::string(what) + ": " + e.what());
  } catch (...) {
    Ext::DebugX::LogError(std::string(what) + ": unknown error");
  }
}

}  // namespace detail

template <class V>
class ClientObserverSimple {
 public:
  using Listener = std::function<void(V)>;

  ListenerId regist(Listener listener) {
    ListenerId id = detail::NextListenerId();
    list.emplace_back(id, std::move(listener));
    return id;
  }
  bool unregist(ListenerId id) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->first == id) {
        list.erase(it);
        return true;
      }
    }
    return false;
  }
  void unregistAll() { list.clear(); }
  void notifyAll(V value) const {
    std::vector<Listener> snapshot;
    for (const auto& entry : list) snapshot.push_back(entry.second);
    for (const Listener& l : snapshot) detail::CallGuarded<V>(l, value, "a client listener failed");
  }
  size_t count() const { return list.size(); }

 private:
  std::list<std::pair<ListenerId, Listener>> list;
};

template <class K, class V>
class ClientObserver {
 public:
  using Listener = std::function<void(V)>;

  ListenerId regist(const K& key, Listener listener) { return table[key].regist(std::move(listener)); }
  // Removes the listener; the key goes with its last listener.
  bool unregist(const K& key, ListenerId id) {
    auto it = table.find(key);
    if (it == table.end() || !it->second.unregist(id)) return false;
    if (it->second.count() == 0) table.erase(it);
    return true;
  }
  bool unregistAllByKey(const K& key) { return table.erase(key) > 0; }
  void unregistAll() { table.clear(); }
  void notify(const K& key, V value) const {
    auto it = table.find(key);
    if (it != table.end()) {
      ClientObserverSimple<V> copy = it->second;
      copy.notifyAll(value);
    }
  }
  void notifyAll(V value) const {
    std::vector<ClientObserverSimple<V>> snapshot;
    for (const auto& entry : table) snapshot.push_back(entry.second);
    for (const auto& listeners : snapshot) listeners.notifyAll(value);
  }
  bool contains(const K& key) const { return table.count(key) > 0; }

 private:
  std::unordered_map<K, ClientObserverSimple<V>> table;
};

}  // namespace gn
