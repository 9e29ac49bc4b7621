/*
 * Applies one grant by sending its kind down the first matching branch: headphones on the player
 * row, wallet counts, card packs, held tickets or profile pictures. Each branch writes its rows
 * through the database of the card module's player state and then builds the record from the same
 * arguments, with a context where there are cards, tickets or a picture to show. Packs are first
 * measured against the inventory room, and what does not fit becomes a mail plus a flag that
 * AddPushes turns into a push. Spending tickets draws on two tables, the granted ones and the
 * store's.
 */
#include "devserver/grant_module.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "devserver/card_module.h"
#include "devserver/json_text.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"
#include "devserver/wallet.h"

namespace gn::devserver {
namespace {

// The same number as the "material" case of PackKind; the two have to stay equal for a named
// material card to be handed out.
constexpr int32_t kMaterialPack = 15;

// The IF NOT EXISTS clauses let this run over tables that another user of the same database has
// already made. The primary keys matter to the grants: the ticket upsert and the INSERT OR IGNORE
// of pictures both rely on them to notice a duplicate.
void Schema(sqlite3* db) {
  sql::Exec(db,
            "CREATE TABLE IF NOT EXISTS held_item (owner INTEGER NOT NULL, kind INTEGER NOT NULL,"
            " code INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (owner, kind, code));"
            // The store's table of the tickets bought or won in collect events.
            "CREATE TABLE IF NOT EXISTS store_ticket (owner INTEGER NOT NULL, category INTEGER NOT NULL,"
            " code INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (owner, category, code));"
            // The profile pictures' table of the profile rows, which read it.
            "CREATE TABLE IF NOT EXISTS profile_owned ("
            " object_id INTEGER NOT NULL, code INTEGER NOT NULL, bought_at INTEGER NOT NULL,"
            " PRIMARY KEY (object_id, code))");
}

// The wallet kind a counted item kind adds to; none for the other kinds.
const char* WalletKind(int32_t kind) {
  // Kind 11 is absent on purpose of the lookup: Grant handles it before asking here, since its
  // count is not in the wallet. A null answer sends Grant on to its next branch.
  switch (kind) {
    case 3: return "cardInvenExpandCount";
    case 4: return "diamond";
    case 9: return "freeDiamond";
    case 5: return "rhythmPoint";
    case 10: return "freeRhythmPoint";
    case 6: return "headphone";
    case 7: return "nicknameChanger";
    case 12: return "vintreCoin";
    case 13: return "freeVintreCoin";
    case 14: return "themeChanger";
    default: return nullptr;
  }
}

// The card module's pack kind of a grant kind; none for kinds without cards.
const char* PackKind(int32_t kind) {
  switch (kind) {
    case 0: return "normal";
    // Special, event, arena and yearly packs draw as premium ones: the draw
    // keeps no grade table of their own. Yearly kinds run 18 to 21 and 39 to
    // 50, the numbers between 39 and 50 without a name included.
    case 1: case 2: case 8: case 29: case 30: case 31: case 38: return "premium";
    case 15: return "material";
    // Both ranges include their ends: 21 and 39 give "premium", 22 and 38 fall outside them, and
    // 38 is a pack only through its own case above.
    default: return (kind >= 18 && kind <= 21) || (kind >= 39 && kind <= 50) ? "premium" : nullptr;
  }
}

std::string Record(const std::string& tag, int32_t kind, int32_t quantity, const std::string& context) {
  JsonText j;
  j.w().StartObject();
  j.Key("tag");
  j.String(tag);
  j.Key("item");
  j.w().Int(kind);
  j.Key("quantity");
  j.w().Int(quantity);
  // The context is copied into the output as raw text, so callers must pass a complete JSON array.
  // An empty string leaves the key out altogether, which differs from an empty array.
  if (!context.empty()) {
    j.Key("context");
    j.w().RawValue(context.data(), context.size(), rapidjson::kArrayType);
  }
  j.w().EndObject();
  return j.Text();
}

int64_t OwnedCount(sqlite3* db, int64_t owner) {
  auto stmt = sql::Prepare(db, "SELECT COUNT(*) FROM card WHERE owner = ?");
  sqlite3_bind_int64(stmt.get(), 1, owner);
  return sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : 0;
}

}  // namespace

// Keeps a reference, so the card module must outlive this object. The tables are made here because
// the other methods prepare statements on them without checking.
GrantModule::GrantModule(CardModule& cards) : cards_(cards) { Schema(cards_.State().db()); }

bool GrantModule::DrawsCards(int32_t kind) { return PackKind(kind) != nullptr; }

// This is the total room, not the free part; PackGrant subtracts the owned cards itself. An
// unknown player has a base of 0. A grant of kind 3 raises the result, as it adds to the wallet
// count read here.
int32_t GrantModule::InventoryRoom(int64_t owner) const {
  const auto row = cards_.State().Find(owner);
  const int64_t base = row ? row->maxCardInvenCount : 0;
  return static_cast<int32_t>(base + Wallet(cards_.State().db()).Get(owner, "cardInvenExpandCount"));
}

int64_t GrantModule::HeldCount(int64_t owner, int32_t kind, int32_t code) const {
  auto stmt = sql::Prepare(cards_.State().db(), "SELECT count FROM held_item WHERE owner = ? AND kind = ? AND code = ?");
  sqlite3_bind_int64(stmt.get(), 1, owner);
  sqlite3_bind_int(stmt.get(), 2, kind);
  sqlite3_bind_int(stmt.get(), 3, code);
  return sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : 0;
}

int64_t GrantModule::HeldTickets(int64_t owner, int32_t kind, int32_t code) const {
  auto stmt = sql::Prepare(cards_.State().db(),
                           "SELECT count FROM store_ticket WHERE owner = ? AND category = ? AND code = ?");
  sqlite3_bind_int64(stmt.get(), 1, owner);
  sqlite3_bind_int(stmt.get(), 2, kind);
  sqlite3_bind_int(stmt.get(), 3, code);
  const int64_t bought = sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : 0;
  return HeldCount(owner, kind, code) + bought;
}

// Example: with 3 granted and 2 bought tickets, spending 4 takes min(4, 3) = 3 from held_item and
// 4 - 3 = 1 from store_ticket. The total is checked before the first update, which is why a false
// answer leaves both tables alone. The two updates land together only inside a transaction of the
// caller.
bool GrantModule::SpendTickets(int64_t owner, int32_t kind, int32_t code, int64_t count) {
  if (count <= 0) return true;
  if (HeldTickets(owner, kind, code) < count) return false;
  sqlite3* db = cards_.State().db();
  const int64_t granted = std::min(count, HeldCount(owner, kind, code));
  const std::pair<const char*, int64_t> takes[] = {
      {"UPDATE held_item SET count = count - ? WHERE owner = ? AND kind = ? AND code = ?", granted},
      {"UPDATE store_ticket SET count = count - ? WHERE owner = ? AND category = ? AND code = ?", count - granted}};
  for (const auto& [text, n] : takes) {
    if (n <= 0) continue;
    auto stmt = sql::Prepare(db, text);
    sqlite3_bind_int64(stmt.get(), 1, n);
    sqlite3_bind_int64(stmt.get(), 2, owner);
    sqlite3_bind_int(stmt.get(), 3, kind);
    sqlite3_bind_int(stmt.get(), 4, code);
    sql::StepDone(db, stmt.get());
  }
  return true;
}

std::string GrantModule::PackGrant(int64_t owner, const std::string& tag, int32_t kind, int32_t quantity,
                                   int32_t code, bool& mailed) {
  sqlite3* db = cards_.State().db();
  // Example: room 100, 96 cards owned and a quantity of 10 give 4 free places, so 4 cards are
  // added and 6 are mailed. A player over the limit has a negative free count, which the clamp
  // turns into 0, so the whole pack is mailed.
  const int64_t free = InventoryRoom(owner) - OwnedCount(db, owner);
  const int32_t fit = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(quantity, free)));
  std::vector<CardRow> cards;
  if (fit > 0 && kind == kMaterialPack && code > 0) {
    // Material cards of one named kind instead of a draw among them.
    for (int32_t i = 0; i < fit; ++i) {
      CardRow card;
      card.owner = owner;
      card.cardId = code;
      card.createdAt = cards_.NowMs();
      cards.push_back(cards_.Add(card));
    }
  } else if (fit > 0) {
    // PackKind cannot be null here, because Grant enters this method only after checking it. A
    // material pack with code 0 also ends up here.
    cards = cards_.GrantCardPack(owner, PackKind(kind), fit);
  }
  if (fit < quantity) {
    // The rest of the pack waits in one mail until the player takes it.
    auto insert = sql::Prepare(db,
                               "INSERT INTO mail (object_id, provide_item, quantity, sender, type, subject, description,"
                               " is_limited, expired_at) VALUES (?, ?, ?, '', 1, ?, '', 0, 0)");
    sqlite3_bind_int64(insert.get(), 1, owner);
    sqlite3_bind_int(insert.get(), 2, kind);
    sqlite3_bind_int(insert.get(), 3, quantity - fit);
    // SQLITE_STATIC makes SQLite use the text without copying it, which is fine for a string
    // literal that lives as long as the program.
    sqlite3_bind_text(insert.get(), 4, kInventoryFullSubject, -1, SQLITE_STATIC);
    sql::StepDone(db, insert.get());
    mailed = true;
  }
  // The record names the full quantity even when part of it was mailed; the context lists just the
  // cards added now, and is left out when there are none.
  return Record(tag, kind, quantity, cards.empty() ? std::string() : CardModule::CardListJson(cards));
}

GrantModule::Outcome GrantModule::Grant(int64_t owner, const std::string& tag, int32_t kind, int32_t quantity,
                                        int32_t code) {
  Outcome out;
  sqlite3* db = cards_.State().db();
  // Stops zero and negative quantities before any branch, so a grant cannot lower a balance or a
  // ticket count.
  if (quantity <= 0) {
    out.recentProvide = Record(tag, kind, quantity, "");
    return out;
  }
  if (kind == 11) {
    // Free headphones live on the player row with their charge time.
    if (const auto row = cards_.State().Find(owner))
      cards_.State().SetHeadphones(owner, row->freeHeadphone + quantity, row->lastHeadphoneCharge);
    out.recentProvide = Record(tag, kind, quantity, "");
    return out;
  }
  if (const char* wallet = WalletKind(kind)) {
    Wallet(db).Add(owner, wallet, quantity);
    out.recentProvide = Record(tag, kind, quantity, "");
    return out;
  }
  if (PackKind(kind)) {
    out.recentProvide = PackGrant(owner, tag, kind, quantity, code, out.sentToPostBox);
    return out;
  }
  if (kind == 16 || kind == 32 || kind == 33 || kind == 25) {
    auto up = sql::Prepare(db,
                           "INSERT INTO held_item (owner, kind, code, count) VALUES (?, ?, ?, ?)"
                           " ON CONFLICT(owner, kind, code) DO UPDATE SET count = count + excluded.count");
    sqlite3_bind_int64(up.get(), 1, owner);
    sqlite3_bind_int(up.get(), 2, kind);
    sqlite3_bind_int(up.get(), 3, code);
    sqlite3_bind_int(up.get(), 4, quantity);
    sql::StepDone(db, up.get());
    // Built after the upsert, so the count includes this grant. It covers granted tickets only,
    // not those in store_ticket.
    const std::string context = "[{\"category\":" + std::to_string(kind) + ",\"code\":" + std::to_string(code) +
                                ",\"count\":" + std::to_string(HeldCount(owner, kind, code)) + "}]";
    out.recentProvide = Record(tag, kind, quantity, context);
    return out;
  }
  if (kind == 27) {
    // An owned picture stays owned once; the grant still answers its record.
    auto own = sql::Prepare(db, "INSERT OR IGNORE INTO profile_owned (object_id, code, bought_at) VALUES (?, ?, ?)");
    sqlite3_bind_int64(own.get(), 1, owner);
    sqlite3_bind_int(own.get(), 2, code);
    sqlite3_bind_int64(own.get(), 3, cards_.NowMs());
    sql::StepDone(db, own.get());
    const std::string context = "[{\"objectID\":0,\"owner\":" + std::to_string(owner) +
                                ",\"profileCode\":" + std::to_string(code) + ",\"createdAt\":" +
                                std::to_string(cards_.NowMs()) + "}]";
    out.recentProvide = Record(tag, kind, quantity, context);
    return out;
  }
  out.recentProvide = Record(tag, kind, quantity, "");
  return out;
}

void GrantModule::AddPushes(CommandAnswer& answer, bool sentToPostBox) {
  // Callers can gather the flag over several grants and call this once, which gives the answer a
  // single push.
  if (sentToPostBox) answer.invoke.push_back({kPostBoxPush, "[]"});
}

}  // namespace gn::devserver
