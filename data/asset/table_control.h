#pragma once
// The shape every control over one master-data table shares: Open builds a
// map from code to a Data wrapper of each record, in table order; Close drops
// it. A named control derives from TableControl<Itself, Record> and adds only
// what it does beyond that; its static state is its own instantiation's.
//
//   class ThemeControl : public TableControl<ThemeControl, ThemeData> {};
//   if (const ThemeControl::Data* theme = ThemeControl::Find(3)) use(theme->model->...);
//
// A control that keeps only some rows defines `static bool Keep(const Record&)`;
// one whose entries carry more than the record names its own Data type,
// derived from TableData<Record>. An entry whose Data lists DownloadPaths()
// has them registered for the bulk media download, entry by entry in table
// order. Main thread only.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/asset/media_download.h"
#include "data/asset/records/asset_base.h"
#include "data/storage/storage.h"

namespace gn {

// The key of a record type's table: the width of its key base.
template <class V>
using AssetKey = std::conditional_t<std::is_base_of_v<IAsset64, V>, int64_t,
                                    std::conditional_t<std::is_base_of_v<IAsset32, V>, int32_t, int16_t>>;

template <class V>
AssetKey<V> AssetCode(const V& record) {
  if constexpr (std::is_base_of_v<IAsset64, V>) {
    return record.code64;
  } else if constexpr (std::is_base_of_v<IAsset32, V>) {
    return record.code32;
  } else {
    return record.code;
  }
}

// One entry of a table control: the record as the table store holds it.
template <class V>
class TableData {
 public:
  explicit TableData(std::shared_ptr<V> record) : model(std::move(record)) {}
  AssetKey<V> Code() const { return AssetCode(*model); }
  std::shared_ptr<V> model;
};

template <class Self, class V, class D = TableData<V>>
class TableControl {
 public:
  using Record = V;
  using Key = AssetKey<V>;
  using Data = D;
  using Table = Storage<Key, V>;

  // Closes, then one entry per record of the table in its order; a closed
  // table leaves the map empty.
  static void Open() {
    Self::Close();
    State& s = S();
    s.opened = true;
    if (!Table::IsOpened()) return;
    s.list.reserve(static_cast<size_t>(Table::Count()));
    s.index.reserve(static_cast<size_t>(Table::Count()));
    for (const auto* node = Table::First(); node != nullptr; node = node->Next()) {
      if (!node->Value) continue;
      if constexpr (requires { Self::Keep(*node->Value); }) {
        if (!Self::Keep(*node->Value)) continue;
      }
      const Data& entry = s.list.emplace_back(node->Value);
      s.index.emplace(node->Key, s.list.size() - 1);
      if constexpr (requires { entry.DownloadPaths(); }) {
        for (const auto& path : entry.DownloadPaths()) MediaDownload::AddDownloadPath(path);
      }
    }
  }
  static void Close() {
    State& s = S();
    s.opened = false;
    s.list.clear();
    s.index.clear();
  }
  static bool IsOpened() { return S().opened; }
  // None while closed or when the code is not in the map.
  static const Data* Find(Key code) {
    const State& s = S();
    auto found = s.index.find(code);
    return found == s.index.end() ? nullptr : &s.list[found->second];
  }
  // Every entry in table order.
  static const std::vector<Data>& List() { return S().list; }
  static int32_t Count() { return static_cast<int32_t>(S().list.size()); }

 protected:
  // For a control that completes its entries at Open; the map stays valid.
  static std::vector<Data>& MutableList() { return S().list; }

 private:
  struct State {
    bool opened = false;
    std::vector<Data> list;
    std::unordered_map<Key, size_t> index;
  };
  static State& S() {
    static State state;
    return state;
  }
};

// A control that opens over no table: Open marks it opened, Close clears it.
template <class Self>
class FlagControl {
 public:
  static void Open() {
    Self::Close();
    Opened() = true;
  }
  static void Close() { Opened() = false; }
  static bool IsOpened() { return Opened(); }

 private:
  static bool& Opened() {
    static bool opened = false;
    return opened;
  }
};

}  // namespace gn
