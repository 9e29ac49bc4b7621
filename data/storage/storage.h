#pragma once
// The in-memory store of keyed record tables. Storage<K, V> has one current
// table per record type V, reached through static operations, so that any
// feature finds a record by naming its type alone:
//
//   Storage<int16_t, MusicData>::Open(rows, [](const MusicData& m) { return m.code; }, "Asset");
//   std::shared_ptr<MusicData> song = Storage<int16_t, MusicData>::Find(1203);
//   for (auto* n = Storage<int16_t, MusicData>::First(); n != nullptr; n = n->Next()) use(*n->Value);
//
// A table keeps every record twice: in a hash map from key to entry, and in a
// doubly linked list of the entries in insertion order (the order of the rows
// of the table file or server answer). The entry is the list node, so a
// removal unlinks it without a search and a walk from First allocates nothing.
//
// Each table registers under its dispose tag with the DisposeMap; disposing
// the tag closes the table. Misuse (any look-up or change of a closed table)
// throws StorageError whose message names the table, the operation and the
// key, e.g. "Storage<Int16, MusicData>.Find(1203) FAILED: NOT OPENED".
// Main thread only; no lock.

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/storage/dispose_map.h"
#include "data/storage/storage_names.h"
#include "foundation/collection_exceptions.h"
#include "foundation/debug_x.h"
#include "foundation/json/json.h"

namespace gn {

// Misuse of a keyed table (closed table, duplicate key).
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {

template <class K>
std::string StorageKeyText(const K& key) {
  if constexpr (std::is_same_v<K, std::string>) {
    return key;
  } else if constexpr (std::is_same_v<K, bool>) {
    return key ? "True" : "False";
  } else {
    return std::to_string(key);
  }
}

// The record as indented JSON; "null" for an absent record. A type without a
// JSON binding writes as an empty object.
template <class V>
std::string StorageCompactJson(const std::shared_ptr<V>& value) {
  if (!value) return "null";
  if constexpr (gn::Json::detail::Record<V>) {
    return gn::Json::Write(*value);
  } else {
    return "{}";
  }
}

template <class V>
std::string StorageRecordText(const std::shared_ptr<V>& value) {
  return gn::Json::Indent(StorageCompactJson(value));
}

}  // namespace detail

template <class K, class V>
class Storage final : public IDisposable, public std::enable_shared_from_this<Storage<K, V>> {
 public:
  using ValuePtr = std::shared_ptr<V>;
  using Rows = std::vector<ValuePtr>;
  // Given a record, its key. Each table's opener supplies one.
  using GetKeyCallback = std::function<K(const V&)>;

  // One entry: the key, the record and its place in the insertion order.
  class Data {
   public:
    Data(K key, ValuePtr value) : Key(std::move(key)), Value(std::move(value)) {}
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    const K Key;
    const ValuePtr Value;
    // None at the ends.
    const Data* Next() const { return next_; }
    const Data* Previous() const { return prev_; }

   private:
    friend class Storage;
    Data* next_ = nullptr;
    Data* prev_ = nullptr;
  };
  using Node = Data;

  // A lazy walk of the table that is current when the walk begins.
  template <class Projection>
  class Sequence {
   public:
    class iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using difference_type = std::ptrdiff_t;
      using value_type = std::remove_cvref_t<decltype(Projection{}(std::declval<const Data&>()))>;

      iterator() = default;
      decltype(auto) operator*() const { return Projection{}(*node_); }
      iterator& operator++() {
        if (table_->version_ != version_)
          throw Ext::Collection::InvalidOperationException(
              "Collection was modified; enumeration operation may not execute.");
        node_ = node_->next_;
        return *this;
      }
      bool operator==(const iterator& other) const { return node_ == other.node_; }

     private:
      friend class Sequence;
      iterator(std::shared_ptr<Storage> table, const Data* node)
          : table_(std::move(table)), node_(node), version_(table_ ? table_->version_ : 0) {}
      std::shared_ptr<Storage> table_;
      const Data* node_ = nullptr;
      uint64_t version_ = 0;
    };
    iterator begin() const {
      std::shared_ptr<Storage> table = instance_;
      const Data* first = table ? table->first_ : nullptr;
      return iterator(std::move(table), first);
    }
    iterator end() const { return iterator(); }
  };
  struct ValueOf {
    const ValuePtr& operator()(const Data& d) const { return d.Value; }
  };
  struct KeyOf {
    const K& operator()(const Data& d) const { return d.Key; }
  };
  struct EntryOf {
    const Data& operator()(const Data& d) const { return d; }
  };

  // Steps over the pairs of the table current when it was made.
  class Enumerator {
   public:
    explicit Enumerator(std::shared_ptr<Storage> table) : table_(std::move(table)), version_(table_->version_) {}
    bool MoveNext() {
      if (table_->version_ != version_)
        throw Ext::Collection::InvalidOperationException(
            "Collection was modified; enumeration operation may not execute.");
      current_ = started_ ? (current_ != nullptr ? current_->next_ : nullptr) : table_->first_;
      started_ = true;
      return current_ != nullptr;
    }
    const Data& Current() const { return *current_; }

   private:
    std::shared_ptr<Storage> table_;
    uint64_t version_;
    const Data* current_ = nullptr;
    bool started_ = false;
  };

  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  static bool IsOpened() { return instance_ != nullptr; }
  static int32_t Count() { return instance_ ? static_cast<int32_t>(instance_->map_.size()) : 0; }
  static const Data* First() { return instance_ ? instance_->first_ : nullptr; }
  static const Data* Last() { return instance_ ? instance_->last_ : nullptr; }
  static Sequence<ValueOf> Values() { return {}; }
  static Sequence<KeyOf> Keys() { return {}; }
  static Sequence<EntryOf> KeyValues() { return {}; }
  static std::optional<Enumerator> GetEnumerator() {
    if (!instance_) return std::nullopt;
    return Enumerator(instance_);
  }
  // The current table's dispose tag; none while closed.
  static std::optional<std::string> CurrentDisposeTag() {
    if (!instance_) return std::nullopt;
    return instance_->DisposeTag;
  }

  // Replaces the current table with a new one holding the rows that could be
  // added (failed rows are logged and skipped), registered under `tag`
  // ("Storage" when none).
  static void Open(const Rows& rows, GetKeyCallback getKey, std::optional<std::string> tag = std::nullopt) {
    OpenFrom(&rows, std::move(getKey), std::move(tag));
  }
  static void Open(std::nullptr_t, GetKeyCallback getKey, std::optional<std::string> tag = std::nullopt) {
    OpenFrom(nullptr, std::move(getKey), std::move(tag));
  }

  // Unregisters the current table and drops it; its contents stay as they are
  // for anyone still walking it.
  static void Close() {
    if (!instance_) return;
    std::shared_ptr<Storage> table = std::move(instance_);
    instance_.reset();
    DisposeMap::RemoveObject(table->DisposeTag, table.get());
  }

  // Empties the current table; it stays open and registered.
  static void Clear() {
    if (!instance_) return;
    instance_->map_.clear();
    instance_->first_ = instance_->last_ = nullptr;
    ++instance_->version_;
  }

  static ValuePtr Find(const K& key) {
    Storage& table = Opened([&] { return ">.Find(" + detail::StorageKeyText(key) + ") FAILED: NOT OPENED"; });
    auto it = table.map_.find(key);
    return it == table.map_.end() ? nullptr : it->second.Value;
  }

  static bool Contains(const K& key) {
    Storage& table = Opened([&] { return ">.Contains(" + detail::StorageKeyText(key) + ") FAILED: NOT OPENED"; });
    return table.map_.find(key) != table.map_.end();
  }

  static void Add(const K& key, ValuePtr value) {
    auto head = [&] {
      return ">.Add(" + detail::StorageKeyText(key) + ", " + detail::StorageRecordText(value) + ") FAILED: ";
    };
    Storage& table = Opened([&] { return head() + "NOT OPENED"; });
    auto it = table.map_.find(key);
    if (it != table.map_.end()) {
      const std::string stored = gn::Json::Indent("{\"Key\":" + gn::Json::Write(it->second.Key) +
                                                  ",\"Value\":" + detail::StorageCompactJson(it->second.Value) + "}");
      throw StorageError(ClassName() + head() + "DUPLICATE:" + stored);
    }
    table.Append(key, std::move(value));
  }

  static void AddArray(const Rows& rows, const GetKeyCallback& getKey) { AddArrayFrom(&rows, getKey); }
  static void AddArray(std::nullptr_t, const GetKeyCallback& getKey) { AddArrayFrom(nullptr, getKey); }

  static bool Remove(const K& key) {
    Storage& table = Opened([&] { return ">.Remove(" + detail::StorageKeyText(key) + ") FAILED: NOT OPENED"; });
    auto it = table.map_.find(key);
    if (it == table.map_.end()) return false;
    table.Unlink(it->second);
    table.map_.erase(it);
    ++table.version_;
    return true;
  }

  // The dispose map's call: closes the record type when this is its table.
  void Dispose() override {
    if (instance_.get() == this) Close();
  }

  // "Storage<Int16, MusicData>"; messages follow it with ".Operation(...)".
  static std::string ClassName() {
    return "Storage<" + StorageTypeName<K>::Get() + ", " + StorageTypeName<V>::Get();
  }
  static std::string CLASSNAME() { return ClassName() + ">"; }

  std::string DisposeTag = "Storage";

 private:
  Storage() = default;

  template <class Tail>
  static Storage& Opened(const Tail& tail) {
    if (!instance_) throw StorageError(ClassName() + tail());
    return *instance_;
  }

  static std::string RowsTypeText(const Rows* rows) { return rows ? StorageTypeName<V>::Get() + "[]" : ""; }
  static std::string KeyFunctionText() { return "GetKeyCallback"; }

  static void OpenFrom(const Rows* rows, GetKeyCallback getKey, std::optional<std::string> tag) {
    Close();
    instance_ = std::shared_ptr<Storage>(new Storage());
    std::shared_ptr<Storage> table = instance_;
    AddArrayFrom(rows, getKey);
    if (tag) table->DisposeTag = std::move(*tag);
    DisposeMap::AddObject(table->DisposeTag, table);
  }

  static void AddArrayFrom(const Rows* rows, const GetKeyCallback& getKey) {
    Storage& table = Opened([&] {
      return ">.AddArray(" + RowsTypeText(rows) + ", " + KeyFunctionText() + ") FAILED: NOT OPENED";
    });
    if (rows == nullptr || rows->empty()) return;
    for (size_t i = 0; i < rows->size(); ++i) {
      const ValuePtr& row = (*rows)[i];
      auto rowFailed = [&](const std::string& why) {
        Ext::DebugX::LogWarning(std::string_view(ClassName() + ">.AddArray(" + RowsTypeText(rows) + ", " +
                                                 KeyFunctionText() + ") FAILED: EXCEPTION, IDX:" + std::to_string(i)));
        Ext::DebugX::LogError(std::string_view(why));
      };
      std::optional<K> key;
      try {
        if (!row) throw Ext::Collection::NullReferenceException("Object reference not set to an instance of an object.");
        if (!getKey) throw Ext::Collection::NullReferenceException("The key function is none.");
        key = getKey(*row);
      } catch (const std::exception& e) {
        rowFailed(e.what());
        continue;
      }
      if (table.map_.find(*key) != table.map_.end()) {
        rowFailed("An item with the same key has already been added. Key: " + detail::StorageKeyText(*key));
        Ext::DebugX::LogWarning(
            std::string_view("K:" + detail::StorageKeyText(*key) + ", V:" + detail::StorageRecordText(row)));
        continue;
      }
      table.Append(*key, row);
    }
  }

  void Append(const K& key, ValuePtr value) {
    auto [it, inserted] = map_.try_emplace(key, key, std::move(value));
    Data& node = it->second;
    node.prev_ = last_;
    (last_ != nullptr ? last_->next_ : first_) = &node;
    last_ = &node;
    ++version_;
  }

  void Unlink(Data& node) {
    (node.prev_ != nullptr ? node.prev_->next_ : first_) = node.next_;
    (node.next_ != nullptr ? node.next_->prev_ : last_) = node.prev_;
    node.prev_ = node.next_ = nullptr;
  }

  inline static std::shared_ptr<Storage> instance_;

  std::unordered_map<K, Data> map_;  // node-based: an entry never moves
  Data* first_ = nullptr;
  Data* last_ = nullptr;
  uint64_t version_ = 0;  // raised by every change, so that a walk notices one
};

}  // namespace gn
