// Rows of the calls the client makes after a login, each answered from the
// player's rows: a new player owns no cards, card-book entries, bought
// items, purchase-event counts or missions. Also the terms acceptance and the
// tutorial's step with its card pack.
#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <vector>

#include "devserver/card_module.h"
#include "devserver/command_rows.h"
#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"
#include "devserver/wallet.h"

namespace gn::devserver {

namespace {

using sql::Exec;
using sql::Prepare;
using sql::Statement;
using sql::StepDone;


CommandAnswer Answer(std::string json) {
  CommandAnswer answer;
  answer.resultJson = std::move(json);
  return answer;
}

// The user prefix alone; the answer is the empty list of what the player owns.
CommandAnswer EmptyList(const CommandCall& call) {
  call.ExpectCount(2);
  call.User();
  return Answer("[]");
}

// The card book: each card kind a player has registered, at the highest
// grade registered, with the time of its first registration.
void EnsureCardBook(sqlite3* db) {
  Exec(db,
       "CREATE TABLE IF NOT EXISTS card_book ("
       " owner INTEGER NOT NULL, card_id INTEGER NOT NULL, grade INTEGER NOT NULL, created_at INTEGER NOT NULL,"
       " PRIMARY KEY (owner, card_id))");
}

// [user, token, targetUser]: the target's card book.
CommandAnswer CardBookList(const CommandCall& call) {
  call.ExpectCount(3);
  call.User();
  const int64_t target = call.Int(2);
  if (!call.state.Find(target)) throw CommandError(kCodeNotExistUser);
  sqlite3* db = call.state.db();
  EnsureCardBook(db);
  Statement stmt =
      Prepare(db, "SELECT card_id, grade, created_at FROM card_book WHERE owner = ? ORDER BY card_id");
  sqlite3_bind_int64(stmt.get(), 1, target);
  JsonText j;
  auto& w = j.w();
  w.StartArray();
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    w.StartObject();
    j.Key("cardID");
    w.Int(sqlite3_column_int(stmt.get(), 0));
    j.Key("grade");
    w.Int(sqlite3_column_int(stmt.get(), 1));
    j.Key("createdAt");
    w.Int64(sqlite3_column_int64(stmt.get(), 2));
    w.EndObject();
  }
  w.EndArray();
  return Answer(j.Text());
}

// Whether a card kind belongs in a card book: catalogued and no material card.
// A server without a card catalogue takes every kind.
bool IsBookCard(const MasterData& master, int32_t cardId) {
  if (!master.Has("CardData")) return true;
  const rapidjson::Value* row = master.Find("CardData", cardId);
  if (!row) return false;
  const auto material = row->FindMember("material");
  return material == row->MemberEnd() || !material->value.IsInt() || material->value.GetInt() != 1;
}

// [user, token, cardObjectIDList]: the text of a JSON array of the player's
// card object ids; each card's kind enters the book, or its grade rises
// (stamped with the server's time either way). Material cards and kinds the
// catalogue lacks are passed over.
// A list that does not parse, or names a card the player does not own,
// registers nothing.
CommandAnswer CardBookRegist(const CommandCall& call, CardModule& cards) {
  call.ExpectCount(3);
  PlayerRow row = call.User();
  rapidjson::Document list;
  list.Parse(call.Text(2).c_str());
  if (list.HasParseError() || !list.IsArray()) throw CommandError(kCodeExcept, "the card list is no JSON array");
  std::map<int64_t, CardRow> owned;
  for (const CardRow& card : cards.Cards(row.objectId)) owned.emplace(card.objectId, card);
  std::vector<CardRow> named;
  for (const auto& id : list.GetArray()) {
    if (!id.IsInt64()) throw CommandError(kCodeExcept, "a card id is no number");
    const auto card = owned.find(id.GetInt64());
    if (card == owned.end()) throw CommandError(kCodeExcept, "a card the player does not own");
    if (IsBookCard(cards.Master(), card->second.cardId)) named.push_back(card->second);
  }
  sqlite3* db = call.state.db();
  EnsureCardBook(db);
  Exec(db, "BEGIN");
  try {
    Statement insert = Prepare(db,
                               "INSERT INTO card_book (owner, card_id, grade, created_at) VALUES (?, ?, ?, ?)"
                               " ON CONFLICT (owner, card_id) DO UPDATE SET grade = excluded.grade,"
                               " created_at = excluded.created_at WHERE excluded.grade > card_book.grade");
    for (const CardRow& card : named) {
      sqlite3_reset(insert.get());
      sqlite3_bind_int64(insert.get(), 1, row.objectId);
      sqlite3_bind_int(insert.get(), 2, card.cardId);
      sqlite3_bind_int(insert.get(), 3, card.grade);
      sqlite3_bind_int64(insert.get(), 4, call.state.Now());
      StepDone(db, insert.get());
    }
    Exec(db, "COMMIT");
  } catch (...) {
    Exec(db, "ROLLBACK");
    throw;
  }
  return CommandAnswer{};
}

// [user, token, agreedAt]: the terms acceptance time in Unix seconds.
CommandAnswer StoreUserAgreedAt(const CommandCall& call) {
  call.ExpectCount(3);
  PlayerRow row = call.User();
  const int64_t agreedAt = call.Int(2);
  if (agreedAt <= 0) throw CommandError(kCodeExcept, "no acceptance time");
  call.state.SetAgreedAt(row.objectId, agreedAt);
  return CommandAnswer{};
}

// [user, token, step]: the tutorial's step, kept in the player's row. Step 0
// follows nothing or step 0, step 1 follows step 0 or step 1 (the tutorial's
// Cancel reports it again); any other step or order is refused. The report
// of step 1 also grants the tutorial's card pack, once per player (a repeated
// report grants no cards). A repeated report of step 1 is the tutorial undone
// on the device: the game then asks the guest's nickname again and counts
// one nickname changer more, so the player holds at least one here too and
// that renaming is free.
CommandAnswer TutorialStepComplete(const CommandCall& call, CardModule& cards) {
  call.ExpectCount(3);
  PlayerRow row = call.User();
  const int64_t step = call.Int(2);
  const int32_t stored = row.tutorialStep;
  const bool inOrder = (step == 0 && (stored == -1 || stored == 0)) || (step == 1 && (stored == 0 || stored == 1));
  if (!inOrder) throw CommandError(kCodeExcept, "tutorial step out of order");
  call.state.SetTutorialStep(row.objectId, static_cast<int32_t>(step));
  if (step == 1 && stored == 1) {
    Wallet wallet(call.state.db());
    if (wallet.Get(row.objectId, "nicknameChanger") < 1) wallet.Set(row.objectId, "nicknameChanger", 1);
  }
  if (step == 1)
    if (const auto grant = cards.GrantTutorialCardPack(row.objectId)) return Answer("[" + *grant + "]");
  return Answer("[]");
}

}  // namespace

void AddLoginChainCommands(CommandTable& table) {
  table.Add("Mission", "getEventMissionList", EmptyList);
  table.Add("Mission", "getMissionList", EmptyList);
  table.Add("KelmaCmd", "storeUserAgreedAt", StoreUserAgreedAt);
}

void AddCardBookCommands(CommandTable& table, CardModule& cards) {
  table.Add("CardBook", "getList", CardBookList);
  table.Add("CardBook", "regist", [&cards](const CommandCall& call) { return CardBookRegist(call, cards); });
}

void AddTutorialCommands(CommandTable& table, CardModule& cards) {
  table.Add("Game", "tutorialStepComplete", [&cards](const CommandCall& call) { return TutorialStepComplete(call, cards); });
}

}  // namespace gn::devserver
