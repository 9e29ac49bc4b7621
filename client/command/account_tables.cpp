#include "client/command/account_tables.h"

#include "foundation/debug_x.h"

namespace gn {

namespace {

struct Tables {
  AccountTable<int16_t, Record> records{"Record", [](const Record& r) { return r.musicID; }};
  AccountTable<int64_t, Card> cards{"Card", [](const Card& c) { return c.objectID; }};
  AccountTable<int64_t, Message> messages{"Message", [](const Message& m) { return m.objectID; }};
};

Tables& T() {
  static Tables tables;
  return tables;
}

}  // namespace

void LogDuplicateRow(std::string_view table, const std::string& key) {
  Ext::DebugX::LogWarning("ACCOUNT_TABLE:" + std::string(table) + ": the key " + key +
                          " is repeated; the first row stays");
}

AccountTable<int16_t, Record>& AccountTables::Records() { return T().records; }
AccountTable<int64_t, Card>& AccountTables::Cards() { return T().cards; }
AccountTable<int64_t, Message>& AccountTables::Messages() { return T().messages; }

void AccountTables::Close() {
  T().records.Close();
  T().cards.Close();
  T().messages.Close();
}

}  // namespace gn
