#pragma once
// The state of a control over one master-data table: whether it is open and
// a map from each record's key to the control's wrapper of it, built in table
// order (the first record of a key wins). Opening over a closed table gives
// an open, empty control.

#include <map>
#include <memory>

#include "data/storage/storage.h"

namespace gn {

template <class K, class Record, class Data>
class ControlMap {
 public:
  // Closes, marks opened, then wraps every record of the table; `keyOf`
  // gives a record's key.
  template <class KeyOf>
  void Open(KeyOf keyOf) {
    Close();
    opened_ = true;
    using Table = Storage<K, Record>;
    if (!Table::IsOpened()) return;
    for (const auto& value : Table::Values())
      if (value) map_.try_emplace(keyOf(*value), value);
  }
  void Close() {
    if (!opened_) return;
    opened_ = false;
    map_.clear();
  }
  bool IsOpened() const { return opened_; }
  const std::map<K, Data>& Map() const { return map_; }
  // None while closed or for a missing key.
  const Data* Find(const K& key) const {
    if (!opened_) return nullptr;
    auto found = map_.find(key);
    return found == map_.end() ? nullptr : &found->second;
  }

 private:
  bool opened_ = false;
  std::map<K, Data> map_;
};

}  // namespace gn
