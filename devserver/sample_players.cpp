/*
 * Creates the members listed in a JSON file, once per database. It looks for a mark in the seed
 * table, parses the file, and then writes every player, their tickets, cards and leader look in
 * one transaction that ends by setting the mark. The checks run while the writes are under way, so
 * a bad record relies on that transaction to undo the players before it.
 */
#include "devserver/sample_players.h"

#include <rapidjson/document.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "devserver/card_module.h"
#include "devserver/command_table.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/rankings.h"
#include "devserver/sql.h"
#include "devserver/wallet.h"

namespace gn::devserver {

namespace {

constexpr const char* kSeedName = "sample_players";

// Creates the table on first use, so the query and the later insert of the mark can count on it.
// The name is a constant that outlives the statement, which is what SQLITE_STATIC requires.
bool Seeded(sqlite3* db) {
  sql::Exec(db, "CREATE TABLE IF NOT EXISTS seed (name TEXT PRIMARY KEY)");
  auto done = sql::Prepare(db, "SELECT 1 FROM seed WHERE name = ?");
  sqlite3_bind_text(done.get(), 1, kSeedName, -1, SQLITE_STATIC);
  return sqlite3_step(done.get()) == SQLITE_ROW;
}

// The pointer leads into the parsed document and is valid only while that document lives. The
// value passed in must be an object.
const rapidjson::Value* Member(const rapidjson::Value& object, const char* name) {
  const auto it = object.FindMember(name);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

// A missing member and one that is no string both give an empty text, which the caller refuses for
// the required fields.
std::string Text(const rapidjson::Value& object, const char* name) {
  const rapidjson::Value* v = Member(object, name);
  return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

bool IsCatalogueCard(const MasterData& master, int32_t code) {
  const std::vector<const rapidjson::Value*> rows = master.Rows("CardData");
  if (rows.empty()) return true;  // no master data: the cards are taken as written
  for (const rapidjson::Value* row : rows)
    if (row->IsObject() && row->HasMember("code") && (*row)["code"].IsInt() && (*row)["code"].GetInt() == code)
      return true;
  return false;
}

}  // namespace

void SeedSamplePlayers(CardModule& cards, Rankings& rankings, const std::string& path) {
  PlayerState& state = cards.State();
  sqlite3* db = state.db();
  if (Seeded(db)) return;
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  // Always throws, and the code after each call depends on it: no check below has a return of its
  // own.
  const auto fail = [&](const std::string& why) { throw std::runtime_error("sample players " + path + ": " + why); };
  if (!in || doc.HasParseError() || !doc.IsArray()) fail("not a JSON array");
  cards.InOneTransaction([&] {
    for (const auto& player : doc.GetArray()) {
      if (!player.IsObject()) fail("a player that is no object");
      const std::string nickname = Text(player, "nickname");
      const std::string email = Text(player, "email");
      const std::string password = Text(player, "password");
      if (nickname.empty() || email.empty() || password.empty())
        fail("a player without a nickname, an address or a password");
      // Runs after the earlier players of the file were written, so it also finds an address
      // listed twice.
      if (state.FindByUserId(email)) fail("the address " + email + " is taken");
      const rapidjson::Value* language = Member(player, "language");
      const PlayerRow row = state.CreatePlayer();
      // A language that is missing or no integer becomes 0 and is not an error.
      state.MakeAccount(row.objectId, nickname, language && language->IsInt() ? language->GetInt() : 0);
      state.ChangeCredential(row.objectId, kProviderMembership, email, password);
      // The sign-up's grants belong to a guest turning member; a seeded member had none.
      state.MarkSignUpGranted(row.objectId);
      state.SetTutorialStep(row.objectId, 1);
      if (const rapidjson::Value* tickets = Member(player, "nicknameChanger")) {
        if (!tickets->IsInt() || tickets->GetInt() < 0) fail(nickname + ": a nickname ticket count that is no count");
        Wallet(db).Set(row.objectId, "nicknameChanger", tickets->GetInt());
      }
      const rapidjson::Value* list = Member(player, "cards");
      // A player without cards is complete at this point; a step meant for every player has to
      // stand above this line.
      if (!list) continue;
      if (!list->IsArray()) fail(nickname + ": cards that are no array");
      for (const auto& c : list->GetArray()) {
        // An absent member takes the fallback, but one of the wrong type is an error, so a level
        // of "1" in quotes fails. A card that gives only its code gets grade 0, level 1, score 0
        // and energy 0.
        const auto number = [&](const char* name, int32_t fallback) {
          const rapidjson::Value* v = c.IsObject() ? Member(c, name) : nullptr;
          if (!v) return fallback;
          if (!v->IsInt()) fail(nickname + ": a card whose " + name + " is no integer");
          return v->GetInt();
        };
        CardRow card;
        card.owner = row.objectId;
        card.cardId = number("card", 0);
        card.grade = number("grade", 0);
        card.level = number("level", 1);
        card.score = number("score", 0);
        card.energy = number("energy", 0);
        if (!IsCatalogueCard(cards.Master(), card.cardId) || card.grade < 0 || card.grade > 4 || card.level < 1)
          fail(nickname + ": card " + std::to_string(card.cardId) + " is no catalogue card at a grade and level");
        const rapidjson::Value* equip = Member(c, "equip");
        // Only a JSON true sets the flag; a number or a text counts as false.
        card.isEquip = equip && equip->IsBool() && equip->GetBool();
        const rapidjson::Value* lock = Member(c, "lock");
        card.isLock = lock && lock->IsBool() && lock->GetBool();
        card.createdAt = cards.NowMs();
        cards.Add(card);
        if (const rapidjson::Value* leader = Member(c, "leader"); leader && leader->IsBool() && leader->GetBool()) {
          // The look is read, changed and written back, so its other fields keep their values. If
          // several cards are marked as leader, the last one stays.
          PlayerLook look = rankings.Look(row.objectId);
          look.leaderCardId = card.cardId;
          look.leaderGrade = card.grade;
          look.leaderLevel = card.level;
          rankings.SetLook(row.objectId, look);
        }
      }
    }
    // The mark is written in the same transaction as the players, so a failed seed leaves no mark
    // and the next start tries again.
    auto mark = sql::Prepare(db, "INSERT INTO seed (name) VALUES (?)");
    sqlite3_bind_text(mark.get(), 1, kSeedName, -1, SQLITE_STATIC);
    sql::StepDone(db, mark.get());
  });
}

}  // namespace gn::devserver
