#pragma once
// A growable pool of linked-list nodes, each carrying one value. A node sits in
// the in-use list (in the callers' order) or in the free list, and keeps its
// identity as it moves between them; taking a node relinks the last free one,
// giving it back appends it to the free list. Nodes are made only when the free
// list runs dry (max(16, 2 x capacity) in all) or on `Reserve`, and live until
// `Purge`, so steady-state use only relinks.
//
// `CachedList<T>` is the same pool used as a list of values: its nodes are made
// empty and the add operations store the caller's value in a recycled node.
//
// Callers hold nodes as `Node*`; a node stays valid until `Purge` or the end of
// its pool.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "foundation/collection_exceptions.h"
#include "foundation/format.h"

namespace gn::Ext::Collection::AntiGC {

template <class T>
class CachedPool;

// A doubly linked list of pool nodes. The pool owns the nodes; a list only
// links them.
template <class T>
class CachedNodeList;

template <class T>
class CachedNode {
 public:
  T& Value() { return value_; }
  const T& Value() const { return value_; }
  void SetValue(T value) { value_ = std::move(value); }
  // The next and previous node in the node's list, or none at its ends.
  CachedNode* Next() const { return next_; }
  CachedNode* Previous() const { return previous_; }
  const CachedNodeList<T>* List() const { return list_; }

 private:
  friend class CachedNodeList<T>;
  friend class CachedPool<T>;
  explicit CachedNode(T value) : value_(std::move(value)) {}

  T value_;
  CachedNode* next_ = nullptr;
  CachedNode* previous_ = nullptr;
  CachedNodeList<T>* list_ = nullptr;
};

template <class T>
class CachedNodeList {
 public:
  using Node = CachedNode<T>;

  CachedNodeList() = default;
  CachedNodeList(const CachedNodeList&) = delete;
  CachedNodeList& operator=(const CachedNodeList&) = delete;

  Node* First() const { return first_; }
  Node* Last() const { return last_; }
  int32_t Count() const { return count_; }

 private:
  friend class CachedPool<T>;

  void LinkBetween(Node* node, Node* previous, Node* next) {
    node->previous_ = previous;
    node->next_ = next;
    node->list_ = this;
    (previous != nullptr ? previous->next_ : first_) = node;
    (next != nullptr ? next->previous_ : last_) = node;
    ++count_;
  }
  void AddFirst(Node* node) { LinkBetween(node, nullptr, first_); }
  void AddLast(Node* node) { LinkBetween(node, last_, nullptr); }
  void AddAfter(Node* at, Node* node) { LinkBetween(node, at, at->next_); }
  void AddBefore(Node* at, Node* node) { LinkBetween(node, at->previous_, at); }
  void Unlink(Node* node) {
    (node->previous_ != nullptr ? node->previous_->next_ : first_) = node->next_;
    (node->next_ != nullptr ? node->next_->previous_ : last_) = node->previous_;
    node->previous_ = node->next_ = nullptr;
    node->list_ = nullptr;
    --count_;
  }
  void Reset() {
    first_ = last_ = nullptr;
    count_ = 0;
  }

  Node* first_ = nullptr;
  Node* last_ = nullptr;
  int32_t count_ = 0;
};

template <class T>
class CachedPool {
 public:
  using Node = CachedNode<T>;
  using NodeList = CachedNodeList<T>;
  // Makes the value of a new node; it receives the pool itself.
  using TAllocator = std::function<T(CachedPool& pool)>;

  static constexpr int32_t DEFAULT_CAPACITY = 16;

  CachedPool() = default;
  explicit CachedPool(TAllocator allocator) : allocator_(std::move(allocator)) {}
  CachedPool(int32_t capacity, TAllocator allocator) : allocator_(std::move(allocator)) { Reserve(capacity); }
  // Nodes know their lists, so a pool stays where it was made.
  CachedPool(const CachedPool&) = delete;
  CachedPool& operator=(const CachedPool&) = delete;
  virtual ~CachedPool() = default;

  const NodeList& AccessCache() const { return cache_; }
  const NodeList& AccessPool() const { return pool_; }
  int32_t Capacity() const { return static_cast<int32_t>(nodes_.size()); }
  int32_t FreeCount() const { return cache_.Count(); }
  int32_t Count() const { return pool_.Count(); }
  const TAllocator& Allocator() const { return allocator_; }
  void SetAllocator(TAllocator allocator) { allocator_ = std::move(allocator); }
  Node* First() const { return pool_.First(); }
  Node* Last() const { return pool_.Last(); }

  // Makes nodes up to reserveCount in all, appended to the free list in order.
  void Reserve(int32_t reserveCount) {
    if (reserveCount <= Capacity()) return;
    if (!allocator_) throw NullReferenceException("ERROR: CachedPool.Reserve() failed. the allocator is null");
    nodes_.reserve(static_cast<size_t>(reserveCount));
    while (Capacity() < reserveCount) {
      nodes_.push_back(std::unique_ptr<Node>(new Node(allocator_(*this))));
      cache_.AddLast(nodes_.back().get());
    }
  }

  // Unlinks the last free node (growing when none is free); it belongs to no list.
  Node* PopCache() {
    if (cache_.Count() == 0) Reserve(std::max(DEFAULT_CAPACITY, 2 * Capacity()));
    Node* node = cache_.Last();
    cache_.Unlink(node);
    return node;
  }

  Node* AllocFirst() {
    Node* node = PopCache();
    pool_.AddFirst(node);
    return node;
  }
  Node* AllocLast() {
    Node* node = PopCache();
    pool_.AddLast(node);
    return node;
  }
  // `node` must be in use; it is checked before a free node is taken.
  Node* AllocAfter(Node* node) {
    CheckInUse(node);
    Node* added = PopCache();
    pool_.AddAfter(node, added);
    return added;
  }
  Node* AllocBefore(Node* node) {
    CheckInUse(node);
    Node* added = PopCache();
    pool_.AddBefore(node, added);
    return added;
  }

  // Gives the node back; it keeps its value.
  void Remove(Node* node) {
    CheckInUse(node);
    pool_.Unlink(node);
    cache_.AddLast(node);
  }
  bool Remove(const T& value) {
    Node* node = Find(value);
    if (node == nullptr) return false;
    Remove(node);
    return true;
  }
  void RemoveFirst() { Remove(EnsureNode(pool_.First())); }
  void RemoveLast() { Remove(EnsureNode(pool_.Last())); }

  // Every in-use node, first to last, goes to the end of the free list.
  void Clear() {
    while (Node* node = pool_.First()) {
      pool_.Unlink(node);
      cache_.AddLast(node);
    }
  }

  // Drops every node and its value.
  void Purge() {
    pool_.Reset();
    cache_.Reset();
    nodes_.clear();
  }

  Node* Find(const T& value) const {
    for (Node* node = pool_.First(); node != nullptr; node = node->Next())
      if (node->Value() == value) return node;
    return nullptr;
  }
  Node* FindLast(const T& value) const {
    for (Node* node = pool_.Last(); node != nullptr; node = node->Previous())
      if (node->Value() == value) return node;
    return nullptr;
  }
  template <class Match>
    requires std::predicate<Match&, const T&>
  Node* Find(Match&& match) const {
    for (Node* node = pool_.First(); node != nullptr; node = node->Next())
      if (match(node->Value())) return node;
    return nullptr;
  }
  template <class Match>
    requires std::predicate<Match&, const T&>
  Node* FindLast(Match&& match) const {
    for (Node* node = pool_.Last(); node != nullptr; node = node->Previous())
      if (match(node->Value())) return node;
    return nullptr;
  }
  bool Contains(const T& value) const { return Find(value) != nullptr; }

 protected:
  void CheckInUse(const Node* node) const {
    if (node == nullptr) throw ArgumentNullException("ERROR: CachedPool failed. node is null");
    if (node->list_ != &pool_) throw InvalidOperationException("ERROR: CachedPool failed. the node is not in use in this pool");
  }
  static Node* EnsureNode(Node* node) {
    if (node == nullptr) throw InvalidOperationException("ERROR: CachedPool failed. the list is empty");
    return node;
  }

 private:
  NodeList cache_;
  NodeList pool_;
  std::vector<std::unique_ptr<Node>> nodes_;
  TAllocator allocator_;
};

// A linked list of values that recycles its nodes. Removal keeps the node's
// value until the node is handed out again.
template <class T>
class CachedList : public CachedPool<T> {
 public:
  using Node = typename CachedPool<T>::Node;

  CachedList() : CachedPool<T>(EmptyValue) {}
  explicit CachedList(int32_t capacity) : CachedPool<T>(capacity, EmptyValue) {}

  Node* AddFirst(T value) { return Store(this->AllocFirst(), std::move(value)); }
  Node* AddLast(T value) { return Store(this->AllocLast(), std::move(value)); }
  Node* AddAfter(Node* node, T value) { return Store(this->AllocAfter(node), std::move(value)); }
  Node* AddBefore(Node* node, T value) { return Store(this->AllocBefore(node), std::move(value)); }

  // A new list of the same capacity holding the same values in order.
  static std::unique_ptr<CachedList> Copy(const CachedList& src) {
    auto copy = std::make_unique<CachedList>(src.Capacity());
    for (Node* node = src.First(); node != nullptr; node = node->Next()) copy->AddLast(node->Value());
    return copy;
  }
  std::unique_ptr<CachedList> Clone() const { return Copy(*this); }

  // Writes the values, first to last, to array[index ..]; nothing is written
  // when they do not fit.
  void CopyTo(std::span<T> array, int32_t index) const {
    const int64_t end = int64_t{index} + this->Count();
    if (index < 0 || static_cast<int64_t>(array.size()) < end)
      throw ArgumentOutOfRangeException(
          Format("ERROR: CachedPool.CopyTo() failed. out of range(dst len = {0}, end idx = {1})", array.size(), end));
    for (Node* node = this->First(); node != nullptr; node = node->Next()) array[static_cast<size_t>(index++)] = node->Value();
  }

  // Moves the values of buffer to the end of this list; buffer's nodes go back
  // to buffer's own free list.
  void Poll(CachedList* buffer) {
    if (buffer == nullptr) return;
    if (buffer == this) throw ArgumentException("ERROR: CachedPool.Poll() failed. the buffer is this list");
    for (Node* node = buffer->First(); node != nullptr; node = node->Next()) AddLast(node->Value());
    buffer->Clear();
  }

 private:
  static T EmptyValue(CachedPool<T>&) { return T{}; }
  static Node* Store(Node* node, T value) {
    node->SetValue(std::move(value));
    return node;
  }
};

}  // namespace gn::Ext::Collection::AntiGC
