#pragma once
// The shape the store's catalogues share: Open walks one master-data table in
// its stored order, keeps the rows a catalogue takes, wraps each row and
// files it under its key; Close drops everything. A row that cannot be
// wrapped (a key met twice, a link list that is no array of numbers, an image
// list too short for the chosen language) stops the opening at that row with
// one log line: the rows read so far stay, the display lists stay empty.
//
// A catalogue derives from StoreCatalogue<Itself, Record, Data, Key> and may
// define `static bool Keep(const Record&)`, `static Key KeyOf(const Record&)`
// and `static void AfterOpen()` (list building). Wrappers live behind shared
// pointers so the display lists can hold them without pointing into the map.
// Main thread only.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/asset/media_download.h"
#include "data/asset/table_control.h"
#include "data/storage/storage.h"
#include "foundation/debug_x.h"

namespace gn {

// A catalogue row that the catalogue cannot take.
class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class Self, class V, class D, class K = AssetKey<V>>
class StoreCatalogue {
 public:
  using Record = V;
  using Data = D;
  using Key = K;
  using DataPtr = std::shared_ptr<D>;

  static void Open() {
    Self::Close();
    State& s = S();
    s.opened = true;
    using Table = Storage<AssetKey<V>, V>;
    if (Table::IsOpened()) {
      s.map.reserve(static_cast<size_t>(Table::Count()));
      for (const auto* node = Table::First(); node != nullptr; node = node->Next()) {
        if (!node->Value) continue;
        if constexpr (requires { Self::Keep(*node->Value); }) {
          if (!Self::Keep(*node->Value)) continue;
        }
        try {
          Key key;
          if constexpr (requires { Self::KeyOf(*node->Value); }) {
            key = Self::KeyOf(*node->Value);
          } else {
            key = static_cast<Key>(AssetCode(*node->Value));
          }
          if (s.index.count(key) != 0) throw CatalogueError("the key " + std::to_string(key) + " is met twice");
          auto entry = std::make_shared<D>(node->Value);
          entry->RegisterDownloads();
          s.index.emplace(key, s.map.size());
          s.map.push_back(std::move(entry));
        } catch (const std::exception& e) {
          Ext::DebugX::LogError(std::string(Self::CLASSNAME) + ".Open: stopped at row " +
                                std::to_string(AssetCode(*node->Value)) + ": " + e.what());
          return;
        }
      }
    }
    if constexpr (requires { Self::AfterOpen(); }) Self::AfterOpen();
  }
  static void Close() {
    State& s = S();
    s.opened = false;
    s.map.clear();
    s.index.clear();
  }
  static bool IsOpened() { return S().opened; }
  // None while closed or when the key is not in the map.
  static D* Find(Key key) {
    State& s = S();
    auto found = s.index.find(key);
    return found == s.index.end() ? nullptr : s.map[found->second].get();
  }
  // Every wrapper in map order.
  static const std::vector<DataPtr>& Map() { return S().map; }
  static int32_t Count() { return static_cast<int32_t>(S().map.size()); }

 private:
  struct State {
    bool opened = false;
    std::vector<DataPtr> map;
    std::unordered_map<Key, size_t> index;
  };
  static State& S() {
    static State state;
    return state;
  }
};

}  // namespace gn
