// Rows of the "Account" class for profile pictures: the pictures a player
// has bought, buying one at the price of the profile table, and putting one
// on. The owned pictures and the one worn are kept in SQLite; a price comes
// only from the master data, never from the client.
#include <cstdint>
#include <optional>
#include <string>

#include <rapidjson/document.h>

#include "devserver/command_rows.h"
#include "devserver/command_table.h"
#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"
#include "devserver/wallet.h"

namespace gn::devserver {
namespace {

using sql::Exec;
using sql::Prepare;
using sql::StepDone;

constexpr int32_t kNotEnoughDiamond = -6001;
constexpr int32_t kNotEnoughRhythmPoint = -6004;
constexpr int32_t kNotAvailableProduct = -6007;
constexpr int64_t kPaymentRhythmPoint = 3;

void Schema(sqlite3* db) {
  Exec(db,
       "CREATE TABLE IF NOT EXISTS profile_owned ("
       " object_id INTEGER NOT NULL, code INTEGER NOT NULL, bought_at INTEGER NOT NULL,"
       " PRIMARY KEY (object_id, code));"
       "CREATE TABLE IF NOT EXISTS profile_worn ("
       " object_id INTEGER PRIMARY KEY, code INTEGER NOT NULL)");
}

int64_t IntOf(const rapidjson::Value& row, const char* key, int64_t fallback = 0) {
  const auto it = row.FindMember(key);
  return it != row.MemberEnd() && it->value.IsInt64() ? it->value.GetInt64() : fallback;
}

bool Owns(sqlite3* db, int64_t owner, int64_t code) {
  auto stmt = Prepare(db, "SELECT 1 FROM profile_owned WHERE object_id = ? AND code = ?");
  sqlite3_bind_int64(stmt.get(), 1, owner);
  sqlite3_bind_int64(stmt.get(), 2, code);
  return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

// The sale window as the game reads it: always without an end, else
// strictly after the start and strictly before the end.
bool WithinWindow(const rapidjson::Value& row, int64_t now) {
  const int64_t end = IntOf(row, "endAt");
  if (end == 0) return true;
  return IntOf(row, "startAt") < now && now < end;
}

const rapidjson::Value* ProfileRow(const CommandCall& call, int64_t code) {
  return call.master ? call.master->Find("ProfileData", code) : nullptr;
}

// [user, token]: the codes bought, in code order.
CommandAnswer GetBuyProfileImage(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow row = call.User();
  sqlite3* db = call.state.db();
  Schema(db);
  JsonText j;
  j.w().StartArray();
  auto stmt = Prepare(db, "SELECT code FROM profile_owned WHERE object_id = ? ORDER BY code");
  sqlite3_bind_int64(stmt.get(), 1, row.objectId);
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) j.w().Int64(sqlite3_column_int64(stmt.get(), 0));
  j.w().EndArray();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}

// [user, token, code]: a picture on sale now, not owned, at its table price
// in its table currency (free units first). The check, the charge and the
// ownership are one transaction, so a request sent twice buys once.
CommandAnswer BuyProfileImage(const CommandCall& call) {
  call.ExpectCount(3);
  const PlayerRow player = call.User();
  const int64_t code = call.Int(2);
  sqlite3* db = call.state.db();
  Schema(db);
  const rapidjson::Value* row = ProfileRow(call, code);
  if (!row || IntOf(*row, "purchase") != 1 || IntOf(*row, "eventType") > 0 || !WithinWindow(*row, call.state.Now()))
    throw CommandError(kNotAvailableProduct, "not on sale");
  const int64_t price = IntOf(*row, "price");
  if (price < 0) throw CommandError(kNotAvailableProduct, "no price");
  const bool rhythmPoint = IntOf(*row, "paymentType") == kPaymentRhythmPoint;
  Exec(db, "BEGIN IMMEDIATE");
  try {
    if (Owns(db, player.objectId, code)) throw CommandError(kNotAvailableProduct, "already owned");
    Wallet wallet(db);
    const bool paid = rhythmPoint ? wallet.Spend(player.objectId, "freeRhythmPoint", "rhythmPoint", price)
                                  : wallet.Spend(player.objectId, "freeDiamond", "diamond", price);
    if (!paid) throw CommandError(rhythmPoint ? kNotEnoughRhythmPoint : kNotEnoughDiamond, "short");
    auto stmt = Prepare(db, "INSERT INTO profile_owned (object_id, code, bought_at) VALUES (?, ?, ?)");
    sqlite3_bind_int64(stmt.get(), 1, player.objectId);
    sqlite3_bind_int64(stmt.get(), 2, code);
    sqlite3_bind_int64(stmt.get(), 3, call.state.Now());
    StepDone(db, stmt.get());
    Exec(db, "COMMIT");
  } catch (...) {
    Exec(db, "ROLLBACK");
    throw;
  }
  return CommandAnswer{};
}

// [user, token, code]: an owned picture, or a picture given to everyone (no
// sale, no event) within its window.
CommandAnswer ChangeProfileImage(const CommandCall& call) {
  call.ExpectCount(3);
  const PlayerRow player = call.User();
  const int64_t code = call.Int(2);
  sqlite3* db = call.state.db();
  Schema(db);
  const rapidjson::Value* row = ProfileRow(call, code);
  if (!row) throw CommandError(kCodeExcept, "unknown picture");
  const bool free = IntOf(*row, "purchase") != 1 && IntOf(*row, "eventType") <= 0 && WithinWindow(*row, call.state.Now());
  if (!free && !Owns(db, player.objectId, code)) throw CommandError(kCodeExcept, "picture not owned");
  auto stmt = Prepare(db, "INSERT OR REPLACE INTO profile_worn (object_id, code) VALUES (?, ?)");
  sqlite3_bind_int64(stmt.get(), 1, player.objectId);
  sqlite3_bind_int64(stmt.get(), 2, code);
  StepDone(db, stmt.get());
  return CommandAnswer{};
}

}  // namespace

std::optional<int32_t> WornProfileCode(sqlite3* db, int64_t owner) {
  Schema(db);
  auto stmt = Prepare(db, "SELECT code FROM profile_worn WHERE object_id = ?");
  sqlite3_bind_int64(stmt.get(), 1, owner);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  return static_cast<int32_t>(sqlite3_column_int64(stmt.get(), 0));
}

void AddProfileCommands(CommandTable& table) {
  table.Add("Account", "getBuyProfileImage", GetBuyProfileImage);
  table.Add("Account", "buyProfileImage", BuyProfileImage);
  table.Add("Account", "changeProfileImage", ChangeProfileImage);
}

}  // namespace gn::devserver
