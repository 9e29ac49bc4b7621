/*
 * Binds each account table to the member that serves as its key and hands out the shared table
 * objects. These hold only the key function; the rows live in the table store, where Close
 * disposes them by tag.
 */
#include "client/command/account_tables.h"

#include "data/storage/dispose_map.h"

namespace gn {

namespace {

int16_t RecordKey(const Record& r) { return r.musicID; }
int64_t CardKey(const Card& c) { return c.objectID; }
int64_t MessageKey(const Message& m) { return m.objectID; }

constexpr AccountTable<int16_t, Record> kRecords{RecordKey};
constexpr AccountTable<int64_t, Card> kCards{CardKey};
constexpr AccountTable<int64_t, Message> kMessages{MessageKey};

}  // namespace

const AccountTable<int16_t, Record>& AccountTables::Records() { return kRecords; }
const AccountTable<int64_t, Card>& AccountTables::Cards() { return kCards; }
const AccountTable<int64_t, Message>& AccountTables::Messages() { return kMessages; }

void AccountTables::Close() { DisposeMap::DisposeAllByTag(kAccountTag); }

}  // namespace gn
