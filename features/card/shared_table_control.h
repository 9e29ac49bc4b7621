#pragma once
// A master-data control whose entries are shared: owned cards and decks keep
// the entries they were made from, and those stay valid after the catalogue
// is closed or rebuilt (they are then no longer in the map). Otherwise the
// shape of TableControl: Open builds one entry per record in table order and
// registers each entry's DownloadPaths() for the bulk media download; Find
// answers none while closed or for a missing code. Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "data/asset/media_download.h"
#include "data/asset/table_control.h"

namespace gn {

template <class Self, class V, class D>
class SharedTableControl {
 public:
  using Record = V;
  using Key = AssetKey<V>;
  using Data = D;
  using Table = Storage<Key, V>;
  using Entry = std::shared_ptr<const D>;

  static void Open() {
    Self::Close();
    State& s = S();
    s.opened = true;
    if (!Table::IsOpened()) return;
    s.list.reserve(static_cast<size_t>(Table::Count()));
    s.index.reserve(static_cast<size_t>(Table::Count()));
    for (const auto* node = Table::First(); node != nullptr; node = node->Next()) {
      if (!node->Value) continue;
      auto entry = std::make_shared<const D>(node->Value);
      for (const auto& path : entry->DownloadPaths()) MediaDownload::AddDownloadPath(path);
      s.index.emplace(node->Key, s.list.size());
      s.list.push_back(std::move(entry));
    }
  }
  static void Close() {
    State& s = S();
    s.opened = false;
    s.list.clear();
    s.index.clear();
  }
  static bool IsOpened() { return S().opened; }
  static const D* Find(Key code) { return FindShared(code).get(); }
  static Entry FindShared(Key code) {
    const State& s = S();
    auto found = s.index.find(code);
    return found == s.index.end() ? nullptr : s.list[found->second];
  }
  // Every entry in table order.
  static const std::vector<Entry>& List() { return S().list; }
  static int32_t Count() { return static_cast<int32_t>(S().list.size()); }

 private:
  struct State {
    bool opened = false;
    std::vector<Entry> list;
    std::unordered_map<Key, size_t> index;
  };
  static State& S() {
    static State state;
    return state;
  }
};

}  // namespace gn
