#pragma once
// The process-wide publish/subscribe bus. Each pair of key and payload types is
// a bus of its own with its own registry; a notice calls every receiver of its
// key, in the order they were added. Main thread only: no locks.
//
// A receiver is an object and one of its member functions (or a free
// function). Two receivers are equal when both are the same, so a receiver
// built afresh from the same object and method removes the one added earlier.
//
// Notify allocates nothing and copies no list. A receiver may send, add and
// remove during a notice: receivers added to the key being sent are called
// from the next notice on, and a receiver removed during a notice is not
// called by it; the others are each called once. Removed entries are cleared
// in place and swept when the outermost notice of the bus ends, so the list a
// notice walks never moves under it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace gn {

template <class V>
class BroadcastReceiver {
 public:
  BroadcastReceiver() = default;

  // target->*Method, called with the payload.
  template <auto Method, class T>
  static BroadcastReceiver Of(T* target) {
    BroadcastReceiver r;
    r.target_ = const_cast<void*>(static_cast<const void*>(target));
    r.call_ = &CallMember<T, Method>;
    return r;
  }
  // A free function.
  template <auto Function>
  static BroadcastReceiver Of() {
    BroadcastReceiver r;
    r.call_ = &CallFree<Function>;
    return r;
  }

  explicit operator bool() const { return call_ != nullptr; }
  void operator()(const V& payload) const { call_(target_, payload); }
  bool operator==(const BroadcastReceiver&) const = default;

 private:
  // One function per (type, method) pair: its address is the method's identity.
  template <class T, auto Method>
  static void CallMember(void* target, const V& payload) {
    std::invoke(Method, static_cast<T*>(target), payload);
  }
  template <auto Function>
  static void CallFree(void*, const V& payload) {
    std::invoke(Function, payload);
  }

  void* target_ = nullptr;
  void (*call_)(void*, const V&) = nullptr;
};

namespace detail {

struct TunnelStringHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

template <class K>
struct TunnelKey {
  using View = K;
  using Hash = std::hash<K>;
};
template <>
struct TunnelKey<std::string> {
  // Looked up by view, so that sending under a literal allocates nothing.
  using View = std::string_view;
  using Hash = TunnelStringHash;
};

}  // namespace detail

template <class K, class V>
class BroadcastTunnel {
 public:
  using Receiver = BroadcastReceiver<V>;
  using KeyView = typename detail::TunnelKey<K>::View;

  static void Notify(KeyView key, const V& payload) {
    auto& s = State();
    auto it = s.map.find(key);
    if (it == s.map.end()) return;
    // No key is erased while a notice runs, so the list stays where it is.
    std::vector<Receiver>& list = it->second;
    const size_t n = list.size();
    NoticeScope scope(s);
    for (size_t i = 0; i < n; ++i) {
      Receiver receiver = list[i];  // a copy: an Add may grow the list meanwhile
      if (receiver) receiver(payload);
    }
  }

  static void Add(KeyView key, Receiver receiver) { ListOf(key, 16).push_back(receiver); }

  static void Adds(KeyView key, std::span<const Receiver> receivers) {
    auto& list = ListOf(key, receivers.size());
    list.insert(list.end(), receivers.begin(), receivers.end());
  }

  // Removes the earliest receiver equal to the given one.
  static bool Remove(KeyView key, Receiver receiver) {
    auto& s = State();
    auto it = s.map.find(key);
    if (it == s.map.end() || !receiver) return false;
    auto& list = it->second;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] != receiver) continue;
      if (s.depth > 0) {
        list[i] = Receiver();
        s.dirty = true;
      } else {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (list.empty()) s.map.erase(it);
      }
      return true;
    }
    return false;
  }

  // Removes the key with all its receivers; answers whether it had any.
  static bool RemoveAllByKey(KeyView key) {
    auto& s = State();
    auto it = s.map.find(key);
    if (it == s.map.end()) return false;
    bool present = HasLive(it->second);
    if (s.depth > 0) {
      Clear(it->second);
      s.dirty = true;
    } else {
      s.map.erase(it);
    }
    return present;
  }

  // Drops every receiver of this bus (other buses keep theirs).
  static void RemoveAll() {
    auto& s = State();
    if (s.depth > 0) {
      for (auto& [key, list] : s.map) Clear(list);
      s.dirty = true;
    } else {
      s.map.clear();
    }
  }

 private:
  using Map = std::unordered_map<K, std::vector<Receiver>, typename detail::TunnelKey<K>::Hash, std::equal_to<>>;

  struct Registry {
    Map map;
    int depth = 0;       // notices of this bus running, nested ones included
    bool dirty = false;  // entries were cleared during a notice
  };

  static Registry& State() {
    static Registry registry;
    return registry;
  }

  // Counts a running notice and sweeps cleared entries when the outermost ends,
  // also when a receiver throws.
  class NoticeScope {
   public:
    explicit NoticeScope(Registry& s) : s_(s) { ++s_.depth; }
    ~NoticeScope() {
      if (--s_.depth == 0 && s_.dirty) Sweep(s_);
    }
    NoticeScope(const NoticeScope&) = delete;
    NoticeScope& operator=(const NoticeScope&) = delete;

   private:
    Registry& s_;
  };

  static void Sweep(Registry& s) {
    s.dirty = false;
    for (auto it = s.map.begin(); it != s.map.end();) {
      std::erase_if(it->second, [](const Receiver& r) { return !r; });
      it = it->second.empty() ? s.map.erase(it) : std::next(it);
    }
  }

  static bool HasLive(const std::vector<Receiver>& list) {
    for (const auto& r : list) {
      if (r) return true;
    }
    return false;
  }

  static void Clear(std::vector<Receiver>& list) {
    for (auto& r : list) r = Receiver();
  }

  static std::vector<Receiver>& ListOf(KeyView key, size_t room) {
    auto& s = State();
    auto it = s.map.find(key);
    if (it == s.map.end()) {
      it = s.map.emplace(K(key), std::vector<Receiver>()).first;
      it->second.reserve(room);
    }
    return it->second;
  }
};

// A key that already has a receiver.
class DuplicateKeyError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The single-receiver form: at most one receiver per key.
template <class K, class V>
class EventTunnel {
 public:
  using Receiver = BroadcastReceiver<V>;
  using KeyView = typename detail::TunnelKey<K>::View;

  static void Send(KeyView key, const V& payload) {
    auto& map = State();
    auto it = map.find(key);
    if (it == map.end()) return;
    Receiver receiver = it->second;  // a copy: the receiver may unregister itself
    receiver(payload);
  }

  // Fails with DuplicateKeyError when the key has a receiver; that one stays.
  static void Regist(KeyView key, Receiver receiver) {
    auto& map = State();
    if (map.find(key) != map.end()) throw DuplicateKeyError("EventTunnel: the key already has a receiver");
    map.emplace(K(key), receiver);
  }

  static bool Unregist(KeyView key) {
    auto& map = State();
    auto it = map.find(key);
    if (it == map.end()) return false;
    map.erase(it);
    return true;
  }

  static void UnregistAll() { State().clear(); }

 private:
  using Map = std::unordered_map<K, Receiver, typename detail::TunnelKey<K>::Hash, std::equal_to<>>;
  static Map& State() {
    static Map map;
    return map;
  }
};

}  // namespace gn
