#pragma once
// An ordered map in which one key carries several values: keys in sorted order
// (by the comparer given at construction, else the key type's ordering), the
// values of a key in the order they were added.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <ranges>
#include <utility>
#include <vector>

namespace gn::Ext::Collection {

template <class Key, class Value, class Compare = std::less<Key>>
class MultiSortedDictionary {
 public:
  using List = std::vector<Value>;
  using Map = std::map<Key, List, Compare>;

  MultiSortedDictionary() = default;
  explicit MultiSortedDictionary(Compare comparer) : dict_(std::move(comparer)) {}

  // Appends the value to the key's list, creating the key when absent (one
  // search of the tree).
  void Add(const Key& key, Value value) {
    auto it = dict_.lower_bound(key);
    if (it == dict_.end() || dict_.key_comp()(key, it->first)) it = dict_.emplace_hint(it, key, List{});
    it->second.push_back(std::move(value));
  }

  bool Remove(const Key& key) { return dict_.erase(key) > 0; }
  void Clear() { dict_.clear(); }
  // The number of keys, not of values.
  int32_t Count() const { return static_cast<int32_t>(dict_.size()); }
  bool ContainsKey(const Key& key) const { return dict_.find(key) != dict_.end(); }
  bool ContainsValue(const Value& value) const {
    for (const Value& stored : Values())
      if (stored == value) return true;
    return false;
  }

  // The key's list itself; an absent key is inserted with an empty list.
  List& operator[](const Key& key) { return dict_[key]; }

  // Every value in key order, each key's values in their list order; lazy and
  // walkable any number of times.
  auto Keys() const { return std::views::keys(dict_); }
  auto Values() const { return std::views::join(std::views::values(dict_)); }
  const Map& Elements() const { return dict_; }

  // One (key, value) pair per value: keys ascending, each key's values in order.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::pair<const Key&, const Value&>;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    value_type operator*() const { return {key_->first, key_->second[index_]}; }
    Iterator& operator++() {
      ++index_;
      SkipExhausted();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(const Iterator& other) const { return key_ == other.key_ && index_ == other.index_; }

   private:
    friend class MultiSortedDictionary;
    using MapIterator = typename Map::const_iterator;
    Iterator(MapIterator key, MapIterator end) : key_(key), end_(end) { SkipExhausted(); }
    void SkipExhausted() {
      while (key_ != end_ && index_ >= key_->second.size()) {
        ++key_;
        index_ = 0;
      }
    }
    MapIterator key_;
    MapIterator end_;
    size_t index_ = 0;
  };
  Iterator begin() const { return Iterator(dict_.begin(), dict_.end()); }
  Iterator end() const { return Iterator(dict_.end(), dict_.end()); }

 private:
  Map dict_;
};

}  // namespace gn::Ext::Collection
