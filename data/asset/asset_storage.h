#pragma once
// Where the loader opens the master-data tables: one current keyed table per
// record type, under the dispose tag "Asset". The loader only opens (with rows
// or empty) and the loader's close disposes every table at once; readers find
// rows by key. This is the loader's seam onto the keyed table store: the
// operations below are all it needs of it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/debug_x.h"

namespace gn {

class AssetStorages {
 public:
  static constexpr const char* kTag = "Asset";
  // Registers the close of one record type's table.
  static void Register(const void* id, std::function<void()> close);
  // Closes every open table.
  static void DisposeAll();
  static int OpenCount();
};

template <class K, class V>
class AssetStorage {
 public:
  using Rows = std::vector<std::shared_ptr<V>>;
  using GetKey = std::function<K(const V&)>;

  // Replaces the current table with the rows (none: an empty table). A row
  // whose key is already present is logged and left out.
  static void Open(const Rows* rows, const GetKey& getKey) {
    auto table = std::make_shared<Table>();
    if (rows != nullptr) {
      table->rows.reserve(rows->size());
      for (const auto& row : *rows) {
        if (!row) continue;
        const K key = getKey(*row);
        if (!table->index.emplace(key, table->rows.size()).second) {
          Ext::DebugX::LogWarning("Storage<" + std::to_string(sizeof(K) * 8) + ">.Add(" + std::to_string(key) +
                                  ") FAILED: DUPLICATE");
          continue;
        }
        table->rows.push_back(row);
      }
    }
    Current() = std::move(table);
    AssetStorages::Register(&Current(), [] { Current().reset(); });
  }
  static bool IsOpened() { return Current() != nullptr; }
  static int32_t Count() { return Current() ? static_cast<int32_t>(Current()->rows.size()) : 0; }
  static std::shared_ptr<V> Find(const K& key) {
    if (!Current()) return nullptr;
    auto it = Current()->index.find(key);
    return it == Current()->index.end() ? nullptr : Current()->rows[it->second];
  }
  // The rows in the order of the table file.
  static const Rows& Values() {
    static const Rows none;
    return Current() ? Current()->rows : none;
  }

 private:
  struct Table {
    Rows rows;
    std::unordered_map<K, size_t> index;
  };
  static std::shared_ptr<Table>& Current() {
    static std::shared_ptr<Table> current;
    return current;
  }
};

}  // namespace gn
