#pragma once
// The account's keyed tables that the commands refill: the player's records
// (by musicID), cards (by objectID) and mails (by objectID), each the keyed
// table store's table of its record type. All three are opened under the
// dispose tag "Account", which logout disposes, so nothing of one account
// survives into the next.
//
// A table keeps its rows in the order they came; a row whose key is already
// present is logged and skipped by the table store (the first one stays).
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/model/grant_records.h"
#include "client/model/mail_records.h"
#include "client/model/play_records.h"
#include "data/storage/storage.h"

namespace gn {

inline constexpr const char* kAccountTag = "Account";

// One account table: the store's table of V, opened under the account's tag.
template <class K, class V>
class AccountTable {
 public:
  using Table = Storage<K, V>;
  using KeyOf = K (*)(const V&);

  explicit constexpr AccountTable(KeyOf keyOf) : keyOf_(keyOf) {}

  // Replaces the table with `rows`.
  void Open(std::vector<V> rows) const {
    typename Table::Rows shared;
    shared.reserve(rows.size());
    for (V& row : rows) shared.push_back(std::make_shared<V>(std::move(row)));
    Table::Open(shared, keyOf_, std::string(kAccountTag));
  }
  static bool IsOpened() { return Table::IsOpened(); }
  static size_t Count() { return static_cast<size_t>(Table::Count()); }
  // None when the key is absent or the table is closed.
  static std::shared_ptr<V> Find(const K& key) { return Table::IsOpened() ? Table::Find(key) : nullptr; }
  // The rows in their order.
  static std::vector<V> Rows() {
    std::vector<V> out;
    for (auto* n = Table::First(); n != nullptr; n = n->Next()) out.push_back(*n->Value);
    return out;
  }

 private:
  KeyOf keyOf_;
};

class AccountTables {
 public:
  static const AccountTable<int16_t, Record>& Records();
  static const AccountTable<int64_t, Card>& Cards();
  static const AccountTable<int64_t, Message>& Messages();
  // Disposes every table of the account's tag (logout, a change of account).
  static void Close();
};

}  // namespace gn
