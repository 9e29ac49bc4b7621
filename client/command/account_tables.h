#pragma once
// The account's keyed tables that the commands refill: the player's records
// (by musicID), cards (by objectID) and mails (by objectID). They belong to
// the account: all three are in the group "Account", which logout closes, so
// nothing of one account survives into the next.
//
// A table keeps its rows in the order they came; a row whose key is already
// present is logged and skipped (the first one stays). Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/model/grant_records.h"
#include "client/model/mail_records.h"
#include "client/model/play_records.h"

namespace gn {

template <class K, class V>
class AccountTable {
 public:
  using KeyOf = K (*)(const V&);

  explicit AccountTable(std::string_view name, KeyOf keyOf) : name_(name), keyOf_(keyOf) {}

  // Replaces the contents with `rows`; answers the number of skipped duplicates.
  size_t Open(std::vector<V> rows);
  void Close() {
    rows_.clear();
    index_.clear();
    opened_ = false;
  }
  bool IsOpened() const { return opened_; }
  size_t Count() const { return rows_.size(); }
  const std::vector<V>& Rows() const { return rows_; }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &rows_[it->second];
  }

 private:
  std::string_view name_;
  KeyOf keyOf_;
  std::vector<V> rows_;
  std::map<K, size_t> index_;
  bool opened_ = false;
};

class AccountTables {
 public:
  static constexpr std::string_view kTag = "Account";

  static AccountTable<int16_t, Record>& Records();
  static AccountTable<int64_t, Card>& Cards();
  static AccountTable<int64_t, Message>& Messages();
  // Closes every table of the group (logout, and a change of account).
  static void Close();
};

// Logs a row skipped for a repeated key.
void LogDuplicateRow(std::string_view table, const std::string& key);

template <class K, class V>
size_t AccountTable<K, V>::Open(std::vector<V> rows) {
  Close();
  opened_ = true;
  size_t skipped = 0;
  rows_.reserve(rows.size());
  for (V& row : rows) {
    const K key = keyOf_(row);
    if (index_.count(key) != 0) {
      ++skipped;
      LogDuplicateRow(name_, std::to_string(key));
      continue;
    }
    index_.emplace(key, rows_.size());
    rows_.push_back(std::move(row));
  }
  return skipped;
}

}  // namespace gn
