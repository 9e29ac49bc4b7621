/*
 * Draws cards at random from the master data and keeps them in SQLite. A grant reads the card
 * master afresh, lets CardPackDraw pick cards, grades and stats, and stores each card through Add,
 * which hands out its object id. Grants run in a transaction, their own or one the caller has
 * open, so cards, the id counter and the tutorial mark change together. The JSON writers at the
 * end turn stored rows into answers for the commands.
 */
#include "devserver/card_module.h"

#include <openssl/rand.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "devserver/cdn.h"
#include "devserver/command_table.h"
#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/server_clock.h"
#include "devserver/sql.h"

namespace gn::devserver {
namespace {

using sql::Exec;
using sql::Prepare;
using sql::Statement;
using sql::StepDone;

// A file that cannot be opened gives nullopt, while an empty one gives an empty string.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A missing key and a value of another type both give the fallback; 3.0 and "3" are not integers
// here.
int64_t Int(const rapidjson::Value& row, const char* key, int64_t fallback = 0) {
  auto it = row.FindMember(key);
  return it != row.MemberEnd() && it->value.IsInt64() ? it->value.GetInt64() : fallback;
}

// Keeps a missing value apart from a real 0, which matters for the sale times: no value means no
// limit on that side.
std::optional<int64_t> OptionalInt(const rapidjson::Value& row, const char* key) {
  auto it = row.FindMember(key);
  if (it == row.MemberEnd() || !it->value.IsInt64()) return std::nullopt;
  return it->value.GetInt64();
}

// Throws when the random source fails, since going on would seed every such server with the same
// 0.
uint64_t SecureSeed() {
  uint64_t seed = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&seed), sizeof seed) != 1)
    throw std::runtime_error("devserver: no secure random source");
  return seed;
}

// Reads columns by position, so the SELECT lists in Cards and Find must keep exactly this order.
CardRow ReadRow(sqlite3_stmt* stmt) {
  CardRow c;
  c.objectId = sqlite3_column_int64(stmt, 0);
  c.owner = sqlite3_column_int64(stmt, 1);
  c.cardId = sqlite3_column_int(stmt, 2);
  c.grade = sqlite3_column_int(stmt, 3);
  c.level = sqlite3_column_int(stmt, 4);
  c.score = sqlite3_column_int(stmt, 5);
  c.energy = sqlite3_column_int(stmt, 6);
  c.isEquip = sqlite3_column_int(stmt, 7) != 0;
  c.isLock = sqlite3_column_int(stmt, 8) != 0;
  c.createdAt = sqlite3_column_int64(stmt, 9);
  return c;
}

// The owner and the creation time are left out of the JSON.
void WriteCard(JsonText& j, const CardRow& c) {
  auto& w = j.w();
  w.StartObject();
  j.Key("objectID");
  w.Int64(c.objectId);
  j.Key("energy");
  w.Int(c.energy);
  j.Key("score");
  w.Int(c.score);
  j.Key("level");
  w.Int(c.level);
  j.Key("cardID");
  w.Int(c.cardId);
  j.Key("grade");
  w.Int(c.grade);
  j.Key("isEquip");
  w.Bool(c.isEquip);
  j.Key("isLock");
  w.Bool(c.isLock);
  w.EndObject();
}

}  // namespace

// Joins two sources: cards and their stat ranges come from the master data, the grade weights from
// a file in the content folder. On failure it returns nullopt and writes the reason to error,
// which may be null.
std::optional<CardMaster> ReadCardMaster(const MasterData& source, const std::string& contentFolder,
                                         std::string* error) {
  CardMaster master;
  if (!source.Has("CardData") || !source.Has("CardBalanceData")) {
    if (error) *error = "no CardData or CardBalanceData in the master data";
    return std::nullopt;
  }
  for (const rapidjson::Value* r : source.Rows("CardData")) {
    const rapidjson::Value& row = *r;
    CardMaster::Card c;
    c.code = static_cast<int32_t>(Int(row, "code"));
    if (auto it = row.FindMember("percentage"); it != row.MemberEnd() && it->value.IsNumber())
      c.percentage = it->value.GetDouble();
    c.material = Int(row, "material") == 1;
    c.sellStartAt = OptionalInt(row, "sellStartAt");
    c.sellEndAt = OptionalInt(row, "sellEndAt");
    master.cards.push_back(c);
  }
  for (const rapidjson::Value* r : source.Rows("CardBalanceData")) {
    const rapidjson::Value& row = *r;
    // Rows are keyed by code, so a later row with the same code replaces the earlier one.
    master.balance[static_cast<int32_t>(Int(row, "code"))] = {
        static_cast<int32_t>(Int(row, "minScore")), static_cast<int32_t>(Int(row, "maxScore")),
        static_cast<int32_t>(Int(row, "minEnergy")), static_cast<int32_t>(Int(row, "maxEnergy"))};
  }
  auto rewards = ReadFile(contentFolder + "/master/card_pack_rewards.json");
  rapidjson::Document doc;
  if (rewards) doc.Parse(rewards->c_str(), rewards->size());
  if (!rewards || doc.HasParseError() || !doc.IsObject()) {
    if (error) *error = "card_pack_rewards.json: missing or not a JSON object";
    return std::nullopt;
  }
  for (const auto& pack : doc.GetObject()) {
    // An entry that is not a list is skipped, and Draw then rejects that pack kind as unknown.
    if (!pack.value.IsArray()) continue;
    std::vector<double>& weights = master.packGrades[pack.name.GetString()];
    // A weight that is not a number becomes 0 instead of being dropped, because the position in
    // the list is the grade and the later weights would otherwise shift.
    for (const auto& w : pack.value.GetArray()) weights.push_back(w.IsNumber() ? w.GetDouble() : 0.0);
  }
  return master;
}

// A given seed makes the sequence of draws repeatable; without one the seed comes from the
// system's random source.
CardPackDraw::CardPackDraw(std::optional<uint64_t> seed) : random_(seed ? *seed : SecureSeed()) {}

// The result can equal low but stays below high. It advances the same generator as Draw, so calls
// to either affect what the other yields next.
double CardPackDraw::Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

// Both ends can come up, and low must not exceed high.
int32_t CardPackDraw::Between(int32_t low, int32_t high) {
  return std::uniform_int_distribution<int32_t>(low, high)(random_);
}

// Builds the pool of cards on sale now, then picks card, grade, score and energy in that order for
// each card. All picks share one generator, so changing their order changes what a fixed seed
// yields. The rows come back without owner or object id, which DrawInto and Add fill in.
std::vector<CardRow> CardPackDraw::Draw(const CardMaster& master, const std::string& packKind, int32_t count,
                                        int64_t nowMs) {
  auto grades = master.packGrades.find(packKind);
  if (grades == master.packGrades.end()) throw std::runtime_error("devserver: unknown card pack " + packKind);
  const bool material = packKind == "material";
  std::vector<const CardMaster::Card*> pool;
  std::vector<double> weights;
  for (const auto& card : master.cards) {
    // The "material" pack draws from material cards alone and the other packs from the rest; a
    // card without a positive weight cannot be drawn.
    if (card.percentage <= 0 || card.material != material) continue;
    // Both ends of the sale period count as on sale, and a missing end leaves that side open.
    if (card.sellStartAt && nowMs < *card.sellStartAt) continue;
    if (card.sellEndAt && *card.sellEndAt < nowMs) continue;
    pool.push_back(&card);
    weights.push_back(card.percentage);
  }
  // This check must come before the draw: a distribution over no weights still yields index 0,
  // which would read past the empty pool.
  if (pool.empty()) throw std::runtime_error("devserver: no card to draw for " + packKind);
  // Weights are relative and need not add up to 100: cards weighted 1 and 3 come up in a quarter
  // and three quarters of the draws.
  std::discrete_distribution<size_t> pickCard(weights.begin(), weights.end());
  // The index drawn is the grade. With weights 60, 30, 9, 1, 0, grade 0 has a 60 percent chance
  // and grade 4 cannot come up.
  std::discrete_distribution<int32_t> pickGrade(grades->second.begin(), grades->second.end());
  std::vector<CardRow> out;
  for (int32_t i = 0; i < count; ++i) {
    CardRow c;
    c.cardId = pool[pickCard(random_)]->code;
    c.grade = pickGrade(random_);
    c.level = 1;
    // Balance codes run in blocks of five levels per grade, from 0. At level 1 grade 0 gives code
    // 0 and grade 3 gives 1 + 15 - 1 = 15.
    const auto row = master.balance.find(c.level + c.grade * 5 - 1);
    // Without a balance row the card is still drawn, with score and energy left at their defaults.
    if (row != master.balance.end()) {
      c.score = std::uniform_int_distribution<int32_t>(row->second.minScore, row->second.maxScore)(random_);
      c.energy = std::uniform_int_distribution<int32_t>(row->second.minEnergy, row->second.maxEnergy)(random_);
    }
    c.createdAt = nowMs;
    out.push_back(c);
  }
  return out;
}

CardModule::CardModule(PlayerState& state, const MasterData& master, const Cdn& content, const ServerClock& clock,
                       std::optional<uint64_t> seed)
    : state_(state), master_(master), content_(content), clock_(clock), draw_(seed) {
  sqlite3* db = state_.db();
  Exec(db,
       "CREATE TABLE IF NOT EXISTS card ("
       " object_id INTEGER PRIMARY KEY,"
       " owner INTEGER NOT NULL,"
       " card_id INTEGER NOT NULL,"
       " grade INTEGER NOT NULL,"
       " level INTEGER NOT NULL,"
       " score INTEGER NOT NULL,"
       " energy INTEGER NOT NULL,"
       " is_equip INTEGER NOT NULL DEFAULT 0,"
       " is_lock INTEGER NOT NULL DEFAULT 0,"
       " created_at INTEGER NOT NULL)");
  // The CHECK holds the table to a single row, the counter for the next object id.
  Exec(db, "CREATE TABLE IF NOT EXISTS card_sequence (id INTEGER PRIMARY KEY CHECK (id = 1), next INTEGER NOT NULL)");
  // Takes effect on a new database; later starts keep the number already reached.
  Exec(db, "INSERT OR IGNORE INTO card_sequence (id, next) VALUES (1, 1)");
  // The primary key allows one row per player and tag, which is what makes a marked grant payable
  // once.
  Exec(db,
       "CREATE TABLE IF NOT EXISTS card_grant ("
       " owner INTEGER NOT NULL, tag TEXT NOT NULL, PRIMARY KEY (owner, tag))");
}

std::vector<CardRow> CardModule::Cards(int64_t owner) const {
  Statement stmt = Prepare(state_.db(),
                           "SELECT object_id, owner, card_id, grade, level, score, energy, is_equip, is_lock,"
                           " created_at FROM card WHERE owner = ? ORDER BY object_id");
  sqlite3_bind_int64(stmt.get(), 1, owner);
  std::vector<CardRow> out;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) out.push_back(ReadRow(stmt.get()));
  return out;
}

// Overwrites any object id the caller set and returns the card with the stored one. The counter
// and the card are written by separate statements, so call it inside a transaction if they must
// stand or fall together.
CardRow CardModule::Add(CardRow card) {
  sqlite3* db = state_.db();
  {
    Statement next = Prepare(db, "SELECT next FROM card_sequence WHERE id = 1");
    if (sqlite3_step(next.get()) != SQLITE_ROW) throw std::runtime_error("devserver: no card sequence");
    card.objectId = sqlite3_column_int64(next.get(), 0);
  }
  // The counter is kept apart from the cards, so removing the newest card does not free its id:
  // after cards 1 to 3, with 3 removed, the next is still 4.
  Statement bump = Prepare(db, "UPDATE card_sequence SET next = ? WHERE id = 1");
  sqlite3_bind_int64(bump.get(), 1, card.objectId + 1);
  StepDone(db, bump.get());
  Statement insert = Prepare(db,
                             "INSERT INTO card (object_id, owner, card_id, grade, level, score, energy, is_equip,"
                             " is_lock, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  sqlite3_bind_int64(insert.get(), 1, card.objectId);
  sqlite3_bind_int64(insert.get(), 2, card.owner);
  sqlite3_bind_int(insert.get(), 3, card.cardId);
  sqlite3_bind_int(insert.get(), 4, card.grade);
  sqlite3_bind_int(insert.get(), 5, card.level);
  sqlite3_bind_int(insert.get(), 6, card.score);
  sqlite3_bind_int(insert.get(), 7, card.energy);
  sqlite3_bind_int(insert.get(), 8, card.isEquip ? 1 : 0);
  sqlite3_bind_int(insert.get(), 9, card.isLock ? 1 : 0);
  sqlite3_bind_int64(insert.get(), 10, card.createdAt);
  StepDone(db, insert.get());
  return card;
}

// The owner is part of the condition, so another player's card looks the same as one that does not
// exist.
std::optional<CardRow> CardModule::Find(int64_t owner, int64_t objectId) const {
  Statement stmt = Prepare(state_.db(),
                           "SELECT object_id, owner, card_id, grade, level, score, energy, is_equip, is_lock,"
                           " created_at FROM card WHERE owner = ? AND object_id = ?");
  sqlite3_bind_int64(stmt.get(), 1, owner);
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  return ReadRow(stmt.get());
}

// Owner and creation time are not written back. The row is matched by object id alone, so a caller
// acting for a player should get the card through Find first; an id without a row changes nothing.
void CardModule::Update(const CardRow& card) {
  Statement stmt = Prepare(state_.db(),
                           "UPDATE card SET card_id = ?, grade = ?, level = ?, score = ?, energy = ?, is_equip = ?,"
                           " is_lock = ? WHERE object_id = ?");
  sqlite3_bind_int(stmt.get(), 1, card.cardId);
  sqlite3_bind_int(stmt.get(), 2, card.grade);
  sqlite3_bind_int(stmt.get(), 3, card.level);
  sqlite3_bind_int(stmt.get(), 4, card.score);
  sqlite3_bind_int(stmt.get(), 5, card.energy);
  sqlite3_bind_int(stmt.get(), 6, card.isEquip ? 1 : 0);
  sqlite3_bind_int(stmt.get(), 7, card.isLock ? 1 : 0);
  sqlite3_bind_int64(stmt.get(), 8, card.objectId);
  StepDone(state_.db(), stmt.get());
}

// Like Update, this does not look at the owner.
void CardModule::Remove(int64_t objectId) {
  Statement stmt = Prepare(state_.db(), "DELETE FROM card WHERE object_id = ?");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  StepDone(state_.db(), stmt.get());
}

int64_t CardModule::NowMs() const { return clock_.NowMs(); }

void CardModule::SetNextObjectId(int64_t next) {
  // MAX lets the counter move forward but not back, so ids already handed out are not given again:
  // at 40, a request for 25 leaves 40 and one for 100 sets 100.
  Statement stmt = Prepare(state_.db(), "UPDATE card_sequence SET next = MAX(next, ?) WHERE id = 1");
  sqlite3_bind_int64(stmt.get(), 1, next);
  StepDone(state_.db(), stmt.get());
}

// Opens no transaction itself; the grant methods wrap it. The master data is read on each call, so
// a changed weights file counts from the next draw.
std::vector<CardRow> CardModule::DrawInto(int64_t owner, const std::string& packKind, int32_t count) {
  std::string error;
  auto master = ReadCardMaster(master_, content_.ContentFolder(), &error);
  if (!master) throw std::runtime_error("devserver: card master data: " + error);
  std::vector<CardRow> stored;
  // Draw finishes the whole list before the first Add, so an unknown pack or an empty pool throws
  // with nothing stored.
  for (CardRow card : draw_.Draw(*master, packKind, count, clock_.NowMs())) {
    card.owner = owner;
    stored.push_back(Add(card));
  }
  return stored;
}

namespace {

// One transaction: either every card of a grant is stored (and its mark
// set) or none.
template <class Body>
auto InTransaction(sqlite3* db, Body body) {
  // Inside a caller's transaction (a store buy) the caller commits or rolls back.
  if (sqlite3_get_autocommit(db) == 0) return body();
  // Reached when no transaction is open, as SQLite does not allow a BEGIN inside another.
  Exec(db, "BEGIN");
  try {
    auto result = body();
    Exec(db, "COMMIT");
    return result;
  } catch (...) {
    // Undoes the body's writes and passes the exception on. Inside a caller's transaction nothing
    // is rolled back here, so that caller must not swallow the exception and commit.
    Exec(db, "ROLLBACK");
    throw;
  }
}

}  // namespace

void CardModule::InOneTransaction(const std::function<void()>& body) {
  InTransaction(state_.db(), [&] {
    body();
    // InTransaction keeps the body's result in a variable, which a void body could not provide, so
    // a dummy value is returned.
    return 0;
  });
}

// Sets no mark, so each call pays again; a caller that must pay once has to keep its own record.
std::vector<CardRow> CardModule::GrantCardPack(int64_t owner, const std::string& packKind, int32_t count) {
  return InTransaction(state_.db(), [&] { return DrawInto(owner, packKind, count); });
}

// Pays at most once per player and returns nullopt when it was paid before. The mark and the 30
// cards share a transaction, so if the draw fails the mark is undone with it and the grant can be
// tried again.
std::optional<std::string> CardModule::GrantTutorialCardPack(int64_t owner) {
  const auto cards = InTransaction(state_.db(), [&]() -> std::optional<std::vector<CardRow>> {
    Statement mark = Prepare(state_.db(), "INSERT OR IGNORE INTO card_grant (owner, tag) VALUES (?, ?)");
    sqlite3_bind_int64(mark.get(), 1, owner);
    sqlite3_bind_text(mark.get(), 2, kTutorialTag, -1, SQLITE_STATIC);
    StepDone(state_.db(), mark.get());
    // No changed row means the mark was already there. The count belongs to the latest write on
    // the connection, so it must be read before anything else is written.
    if (sqlite3_changes(state_.db()) == 0) return std::nullopt;
    return DrawInto(owner, "normal", 30);
  });
  if (!cards) return std::nullopt;
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  j.Key("tag");
  j.String(kTutorialTag);
  j.Key("item");
  w.Int(0);  // the normal card pack
  j.Key("quantity");
  // Must match the count passed to DrawInto above.
  w.Int(30);
  j.Key("context");
  w.StartArray();
  for (const CardRow& c : *cards) WriteCard(j, c);
  w.EndArray();
  w.EndObject();
  return j.Text();
}

std::string CardModule::CardJson(const CardRow& card) {
  JsonText j;
  WriteCard(j, card);
  return j.Text();
}

// A player without cards gets an empty array.
std::string CardModule::CardListJson(const std::vector<CardRow>& cards) {
  JsonText j;
  j.w().StartArray();
  for (const CardRow& c : cards) WriteCard(j, c);
  j.w().EndArray();
  return j.Text();
}

void AddCardCommands(CommandTable& table, CardModule& cards) {
  // The handler holds the module by reference, so the module must outlive the table.
  table.Add("CardInventory", "getCardList", [&cards](const CommandCall& call) {
    call.ExpectCount(2);
    const PlayerRow user = call.User();
    CommandAnswer answer;
    // The list is chosen by the id of the player the call resolves to, not by a raw parameter.
    answer.resultJson = CardModule::CardListJson(cards.Cards(user.objectId));
    return answer;
  });
  AddCardOperationCommands(table, cards);
}

}  // namespace gn::devserver
