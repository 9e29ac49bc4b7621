/*
 * Keeps point gauges that pay out rewards, and the limited card choices some rewards and mails
 * lead to. A player's points are worked out on demand from store purchases, granted points and
 * past claims, and a claim spends one full gauge. A card choice is a row that moves from waiting
 * (0) to offered (1) to finished (2), and whatever offers a new one first retires the player's
 * earlier offer, so at most one stands at a time. GetPointReward and TakeLimitedChoice do their
 * checks and writes inside one Immediate transaction, so a refusal leaves nothing half done.
 * AddPointRewardCommands registers the handlers and wraps the PostBox one, which must therefore be
 * in the table beforehand.
 */
#include "devserver/point_reward_commands.h"

#include <rapidjson/document.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "devserver/card_module.h"
#include "devserver/cdn.h"
#include "devserver/grant_apply.h"
#include "devserver/grant_module.h"
#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"

namespace gn::devserver {
namespace {

// Serves twice: as the category in the settings file that makes a reward a card choice, and as the
// item kind of the grant that offers one.
constexpr int32_t kLimitedCardSelect = 62;
constexpr int32_t kLimitedCardSelectUse = 63;
constexpr int32_t kInventoryFull = -7010;
// Sent in the mail id's place to take the standing offer directly, without naming a mail.
constexpr int64_t kMailChoice = -1;

// Run by each entry point before it touches these tables, since nothing else here creates them; IF
// NOT EXISTS makes the repeats harmless. The (owner, code) primary keys are what the ON CONFLICT
// upserts rely on. AUTOINCREMENT never reuses an id, so ordering choices by id is ordering them by
// age, and a mail's stored choice id cannot come to mean a later choice.
void Schema(sqlite3* db) {
  sql::Exec(db,
            "CREATE TABLE IF NOT EXISTS store_point_claim ("
            " owner INTEGER NOT NULL, code INTEGER NOT NULL, claims INTEGER NOT NULL, PRIMARY KEY (owner, code));"
            "CREATE TABLE IF NOT EXISTS point_reward_point ("
            " owner INTEGER NOT NULL, code INTEGER NOT NULL, points INTEGER NOT NULL, PRIMARY KEY (owner, code));"
            // state 0: waiting for the next answer, 1: offered, 2: taken.
            "CREATE TABLE IF NOT EXISTS point_reward_choice ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT, owner INTEGER NOT NULL, grade INTEGER NOT NULL,"
            " themes TEXT NOT NULL, is_limited INTEGER NOT NULL, state INTEGER NOT NULL);"
            // The choices a mail's take offered, by the mail.
            "CREATE TABLE IF NOT EXISTS mail_card_choice (mail_id INTEGER PRIMARY KEY, choice INTEGER NOT NULL)");
}

// Runs the body in a transaction that takes SQLite's write lock at the start, so what the body
// reads cannot be changed by another connection before it writes. It must not be called with a
// transaction already open, because SQLite does not nest BEGIN.
template <class Body>
void Immediate(sqlite3* db, Body body) {
  sql::Exec(db, "BEGIN IMMEDIATE");
  try {
    body();
    sql::Exec(db, "COMMIT");
  } catch (...) {
    // Reached when the body throws or the COMMIT itself fails. The rethrow lets a CommandError
    // from the body reach the caller after its writes are undone.
    sql::Exec(db, "ROLLBACK");
    throw;
  }
}

// Gives no value for a missing or non-numeric field, so each caller picks its own default. A
// number that is not a 64-bit integer goes through double and loses its fraction: 2.9 becomes 2.
std::optional<int64_t> IntOf(const rapidjson::Value& row, const char* key) {
  auto it = row.FindMember(key);
  if (it == row.MemberEnd() || !it->value.IsNumber()) return std::nullopt;
  return it->value.IsInt64() ? it->value.GetInt64() : static_cast<int64_t>(it->value.GetDouble());
}

// Binds the optional text first and then both integers, so the SQL must have its placeholders in
// that order and number. No row gives 0, the same as a stored 0, which suits the counts and sums
// it is used for.
int64_t Scalar(sqlite3* db, const char* text, int64_t a, int64_t b, const char* store = nullptr) {
  auto s = sql::Prepare(db, text);
  int index = 1;
  if (store) sqlite3_bind_text(s.get(), index++, store, -1, SQLITE_STATIC);
  sqlite3_bind_int64(s.get(), index++, a);
  sqlite3_bind_int64(s.get(), index, b);
  return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
}

// The card choice of a reward, from the server's settings.
struct ChoiceSetting {
  // While this is false, grade and themes are ignored and the reward is paid as a plain grant of
  // the item.
  bool isChoice = false;
  int32_t grade = 0;
  std::vector<std::string> themes;
  int64_t item = 0;  // the grant kind of a reward without a card choice
};

// Reads the settings file afresh on each call, so an edit takes effect without a restart. No
// content folder, no file or no matching row all give the defaults, meaning no card choice and
// item 0; a file that is present but is not a JSON array throws instead.
ChoiceSetting SettingOf(const CommandCall& call, int64_t code) {
  ChoiceSetting out;
  if (call.content == nullptr || call.content->ContentFolder().empty()) return out;
  std::ifstream in(std::filesystem::path(call.content->ContentFolder()) / "server" / "point_rewards.json");
  if (!in) return out;
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document doc;
  doc.Parse(text.str().c_str());
  if (doc.HasParseError() || !doc.IsArray()) throw CommandError(kCodeExcept, "server/point_rewards.json is not a JSON array");
  for (const auto& row : doc.GetArray()) {
    // An empty optional differs from every number, so a row without a code is skipped here rather
    // than matched as 0.
    if (!row.IsObject() || IntOf(row, "code") != code) continue;
    out.item = IntOf(row, "item").value_or(0);
    out.isChoice = IntOf(row, "category") == kLimitedCardSelect;
    out.grade = static_cast<int32_t>(IntOf(row, "grade").value_or(0));
    auto themes = row.FindMember("themeList");
    if (themes != row.MemberEnd() && themes->value.IsArray())
      for (const auto& t : themes->value.GetArray())
        if (t.IsString()) out.themes.emplace_back(t.GetString(), t.GetStringLength());
  }
  return out;
}

// The points of a reward: the linked purchases and the granted points, less
// the claims.
int64_t RewardPoints(const CommandCall& call, int64_t owner, int64_t reward, int64_t maximum) {
  // Claims are stored as a count and priced at the current maximum, so points beyond a full gauge
  // carry over. With 3 purchases worth 40 each, 20 granted points, one claim and a maximum of 100,
  // the result is 120 + 20 - 100 = 40. Changing a reward's maximum also revalues the claims
  // already made. The master data must be present, which both callers make sure of first.
  sqlite3* db = call.state.db();
  int64_t points = 0;
  // The store's purchase rows exist once the store has answered anything.
  const bool purchases = Scalar(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? AND ? = ?", 0, 0,
                                "store_purchase") > 0;
  for (const rapidjson::Value* row : call.master->Rows("RecommendStoreData")) {
    if (!purchases) break;
    if (IntOf(*row, "pointReward") != reward) continue;
    // Purchases that name a receiver are left out of the count, so they add nothing to this
    // owner's gauge.
    points += IntOf(*row, "getPoint").value_or(0) *
              Scalar(db,
                     "SELECT COUNT(*) FROM store_purchase WHERE store = ? AND code = ? AND owner = ?"
                     " AND receiver IS NULL",
                     IntOf(*row, "code").value_or(0), owner, "recommend");
  }
  points += Scalar(db, "SELECT points FROM point_reward_point WHERE owner = ? AND code = ?", owner, reward);
  const int64_t claims = Scalar(db, "SELECT claims FROM store_point_claim WHERE owner = ? AND code = ?", owner, reward);
  return points - claims * maximum;
}

// Both ends are inclusive, and a missing bound leaves that side open. The bounds are compared
// directly with the server time in milliseconds, so they have to be in the same unit.
bool InWindow(const rapidjson::Value& row, int64_t now) {
  const auto start = IntOf(row, "saveStartAt");
  const auto end = IntOf(row, "saveEndAt");
  return !((start && now < *start) || (end && *end < now));
}

void WriteThemes(JsonText& j, const std::vector<std::string>& themes) {
  j.w().StartArray();
  for (const std::string& t : themes) j.String(t);
  j.w().EndArray();
}

// Builds the one object that goes both into the grant's context and into the limitedSelectCard
// push, so the two describe the same choice.
std::string ChoiceContext(int32_t grade, const std::vector<std::string>& themes, bool isLimited) {
  JsonText j;
  j.w().StartObject();
  j.Key("grade");
  j.w().Int(grade);
  j.Key("themeList");
  WriteThemes(j, themes);
  j.Key("isLimited");
  j.w().Bool(isLimited);
  j.w().EndObject();
  return j.Text();
}

// Reverses ThemesText for the stored column. Text that does not parse gives an empty list, and
// OfferedCard then refuses every card.
std::vector<std::string> ParseThemes(const std::string& text) {
  std::vector<std::string> out;
  rapidjson::Document doc;
  doc.Parse(text.c_str());
  if (!doc.HasParseError() && doc.IsArray())
    for (const auto& t : doc.GetArray())
      if (t.IsString()) out.emplace_back(t.GetString(), t.GetStringLength());
  return out;
}

std::string ThemesText(const std::vector<std::string>& themes) {
  JsonText j;
  WriteThemes(j, themes);
  return j.Text();
}

// A card of the offered themes; none for another card or a material card.
const rapidjson::Value* OfferedCard(const CommandCall& call, int64_t cardCode, const std::vector<std::string>& themes) {
  // Themes are kept as strings, so the card's numeric theme is turned into decimal text before the
  // search: theme 12 matches "12" but not "012". A card without a theme is looked up as "-1".
  const rapidjson::Value* card = call.master ? call.master->Find("CardData", cardCode) : nullptr;
  if (card == nullptr || IntOf(*card, "material").value_or(0) == 1) return nullptr;
  const std::string theme = std::to_string(IntOf(*card, "theme").value_or(-1));
  return std::find(themes.begin(), themes.end(), theme) != themes.end() ? card : nullptr;
}

int64_t OwnedCards(sqlite3* db, int64_t owner) {
  auto s = sql::Prepare(db, "SELECT COUNT(*) FROM card WHERE owner = ?");
  sqlite3_bind_int64(s.get(), 1, owner);
  return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
}

// The chosen card as a fresh card at the grade and level 1, with the lowest
// stats of that grade and level, answered as a kind-63 grant.
void GrantChosenCard(const CommandCall& call, CardModule& cards, int64_t owner, int64_t cardCode, int32_t grade,
                     const std::string& tag, JsonText& j) {
  // Both callers run this inside their transaction and after OfferedCard has accepted the card, so
  // the master data is known to be there and a failure while adding the card also undoes the claim
  // or the taken choice.
  CardRow row;
  row.owner = owner;
  row.cardId = static_cast<int32_t>(cardCode);
  row.grade = grade;
  row.level = 1;
  // The key works out to grade * 5, so grade 3 reads row 15. Without that row the card is still
  // made, with the score and energy CardRow starts with.
  if (const rapidjson::Value* stats = call.master->Find("CardBalanceData", 1 + grade * 5 - 1)) {
    row.score = static_cast<int32_t>(IntOf(*stats, "minScore").value_or(0));
    row.energy = static_cast<int32_t>(IntOf(*stats, "minEnergy").value_or(0));
  }
  row.createdAt = call.state.Now();
  const CardRow made = cards.Add(row);
  const std::string list = CardModule::CardListJson({made});
  j.w().StartObject();
  j.Key("tag");
  j.String(tag);
  j.Key("item");
  j.w().Int(kLimitedCardSelectUse);
  j.Key("quantity");
  j.w().Int(1);
  j.Key("context");
  // The list is already JSON text, so it is written raw; passing it as a string would quote and
  // escape it.
  j.w().RawValue(list.data(), list.size(), rapidjson::kArrayType);
  j.w().EndObject();
}

// Hands out the player's waiting limited choice, when there is one: its
// kind-62 grant in the answer's list and its push.
void OfferWaitingChoice(sqlite3* db, int64_t owner, const std::string& tag, JsonText& j, CommandAnswer& answer) {
  // The lowest id is the choice that has waited longest. Only one is handed out per call; later
  // ones stay at state 0 for a later call.
  auto s = sql::Prepare(db, "SELECT id, grade, themes, is_limited FROM point_reward_choice"
                            " WHERE owner = ? AND state = 0 ORDER BY id LIMIT 1");
  sqlite3_bind_int64(s.get(), 1, owner);
  if (sqlite3_step(s.get()) != SQLITE_ROW) return;
  const int64_t id = sqlite3_column_int64(s.get(), 0);
  const int32_t grade = sqlite3_column_int(s.get(), 1);
  const std::vector<std::string> themes = ParseThemes(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 2)));
  const bool isLimited = sqlite3_column_int(s.get(), 3) != 0;
  // Ends the read before the updates. The column text belongs to the statement, which is why the
  // themes were copied out by ParseThemes first.
  s.reset();
  // Any choice offered before and never taken gives way to this one.
  auto gone = sql::Prepare(db, "UPDATE point_reward_choice SET state = 2 WHERE owner = ? AND state = 1");
  sqlite3_bind_int64(gone.get(), 1, owner);
  sql::StepDone(db, gone.get());
  // Has to come after the update above: in the opposite order, that update would also retire the
  // row just set to 1.
  auto up = sql::Prepare(db, "UPDATE point_reward_choice SET state = 1 WHERE id = ?");
  sqlite3_bind_int64(up.get(), 1, id);
  sql::StepDone(db, up.get());
  const std::string context = ChoiceContext(grade, themes, isLimited);
  j.w().StartObject();
  j.Key("tag");
  j.String(tag);
  j.Key("item");
  j.w().Int(kLimitedCardSelect);
  j.Key("quantity");
  j.w().Int(1);
  j.Key("context");
  const std::string list = "[" + context + "]";
  j.w().RawValue(list.data(), list.size(), rapidjson::kArrayType);
  j.w().EndObject();
  // The push carries the same one-element array as the grant's context.
  answer.invoke.push_back({"limitedSelectCard", "[" + context + "]"});
}

// [user, token, loginState]: one entry per reward in its window that the
// player has points in.
CommandAnswer GetStoreCardPackPoint(const CommandCall& call) {
  call.ExpectCount(3);
  const PlayerRow user = call.User();
  call.Flag(2);
  sqlite3* db = call.state.db();
  Schema(db);
  JsonText j;
  auto& w = j.w();
  w.StartArray();
  const int64_t now = call.state.Now();
  if (call.master)
    for (const rapidjson::Value* row : call.master->Rows("PointRewardData")) {
      if (!InWindow(*row, now)) continue;
      const int64_t code = IntOf(*row, "code").value_or(0);
      const int64_t maximum = IntOf(*row, "pointMaximum").value_or(0);
      const int64_t points = RewardPoints(call, user.objectId, code, maximum);
      // Also drops a negative balance, which can arise when a maximum is raised after claims were
      // made.
      if (points <= 0) continue;
      // Looked up only once the reward is known to have points, which spares a file read for each
      // of the others.
      const ChoiceSetting setting = SettingOf(call, code);
      w.StartObject();
      j.Key("pointDataCode");
      w.Int64(code);
      j.Key("point");
      w.Int64(points);
      j.Key("isAvailable");
      // A maximum of 0 or less never counts as full, matching the refusal in GetPointReward;
      // without that test any positive balance would be shown as ready.
      w.Bool(maximum > 0 && points >= maximum);
      j.Key("grade");
      w.Int(setting.isChoice ? setting.grade : 0);
      j.Key("themeList");
      WriteThemes(j, setting.isChoice ? setting.themes : std::vector<std::string>{});
      j.Key("category");
      w.Int(setting.isChoice ? kLimitedCardSelect : 0);
      w.EndObject();
    }
  w.EndArray();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}

// [user, token, code, cardCode or null]: a full gauge's reward; a card-choice
// reward grants the chosen card, or without one keeps the choice for the
// player's next answer.
CommandAnswer GetPointReward(const CommandCall& call, CardModule& cards) {
  call.ExpectCount(4);
  const PlayerRow user = call.User();
  const int64_t code = call.Int(2);
  // Null means the player has not picked a card yet. A card code sent for a reward that is not a
  // choice has no effect.
  std::optional<int64_t> cardCode;
  if (!call.params[3].IsNull()) cardCode = call.Int(3);
  const rapidjson::Value* row = call.master ? call.master->Find("PointRewardData", code) : nullptr;
  if (row == nullptr || !InWindow(*row, call.state.Now())) throw CommandError(kCodeExcept, "no such point reward now");
  const int64_t maximum = IntOf(*row, "pointMaximum").value_or(0);
  const int64_t quantity = IntOf(*row, "quantity").value_or(1);
  const ChoiceSetting setting = SettingOf(call, code);
  sqlite3* db = call.state.db();
  Schema(db);
  JsonText j;
  CommandAnswer answer;
  Immediate(db, [&] {
    // Counted inside the transaction, together with the claim that spends the points, so the same
    // gauge cannot be paid out twice. One call spends one gauge: 250 points at a maximum of 100
    // leave 150.
    if (maximum <= 0 || RewardPoints(call, user.objectId, code, maximum) < maximum)
      throw CommandError(kCodeExcept, "the gauge is not full");
    if (setting.isChoice && cardCode) {
      if (!OfferedCard(call, *cardCode, setting.themes)) throw CommandError(kCodeExcept, "not an offered card");
      if (OwnedCards(db, user.objectId) + quantity > GrantModule(cards).InventoryRoom(user.objectId))
        throw CommandError(kInventoryFull, "the cards do not fit");
    }
    // The first claim inserts a count of 1 and later ones add to it. RewardPoints subtracts this
    // count times the maximum, so no purchase or point row has to be altered.
    auto claim = sql::Prepare(db,
                              "INSERT INTO store_point_claim (owner, code, claims) VALUES (?, ?, 1)"
                              " ON CONFLICT (owner, code) DO UPDATE SET claims = claims + 1");
    sqlite3_bind_int64(claim.get(), 1, user.objectId);
    sqlite3_bind_int64(claim.get(), 2, code);
    sql::StepDone(db, claim.get());
    j.w().StartArray();
    if (setting.isChoice && cardCode)
      GrantChosenCard(call, cards, user.objectId, *cardCode, setting.grade, "getPointReward", j);
    else if (setting.isChoice)
      QueueLimitedCardChoice(db, user.objectId, setting.grade, setting.themes, false);
    else
      ApplyGrant(call, cards, user.objectId, {setting.item, quantity, 0}, "getPointReward", j);
    // Runs after any of the three branches, so a choice queued just above goes out in this same
    // answer unless an older one is waiting, in which case the older one goes first. It adds to
    // the array still open in j, and so must come before EndArray.
    OfferWaitingChoice(db, user.objectId, "getPointReward", j, answer);
    j.w().EndArray();
  });
  answer.resultJson = j.Text();
  return answer;
}

// The choice offered by the take of a mail, when the mail is one of the
// player's awaiting its card.
std::optional<int64_t> MailChoice(sqlite3* db, int64_t owner, int64_t mailId) {
  // The join ties the mail to its owner, so another player's mail id finds nothing. A mail in any
  // state but 3 finds nothing either, and the registered handler then passes the call to the
  // earlier mail command.
  auto s = sql::Prepare(db,
                        "SELECT c.choice FROM mail_card_choice c JOIN mail m ON m.mail_id = c.mail_id"
                        " WHERE c.mail_id = ? AND m.object_id = ? AND m.state = 3");
  sqlite3_bind_int64(s.get(), 1, mailId);
  sqlite3_bind_int64(s.get(), 2, owner);
  if (sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(s.get(), 0);
}

// [user, token, -1 or a mail id, cardCode, isLimited]: the offered limited
// choice (for a mail id, the one its take offered), once; the card must be
// of its themes, granted at its grade; the mail is taken with it.
CommandAnswer TakeLimitedChoice(const CommandCall& call, CardModule& cards) {
  const PlayerRow user = call.User();
  const int64_t mailId = call.Int(2);
  const int64_t cardCode = call.Int(3);
  call.Flag(4);
  sqlite3* db = call.state.db();
  Schema(db);
  JsonText j;
  Immediate(db, [&] {
    // With a mail, the exact choice its take created is required, and it must still be at state 1.
    // If a newer offer has since retired it, the command is refused rather than given the newer
    // choice.
    const std::optional<int64_t> bound = mailId == kMailChoice ? std::nullopt : MailChoice(db, user.objectId, mailId);
    auto s = sql::Prepare(db, bound ? "SELECT id, grade, themes FROM point_reward_choice WHERE owner = ? AND state = 1"
                                      " AND id = ?"
                                    : "SELECT id, grade, themes FROM point_reward_choice WHERE owner = ? AND state = 1"
                                      " ORDER BY id LIMIT 1");
    sqlite3_bind_int64(s.get(), 1, user.objectId);
    // Only the query for a bound choice has a second placeholder.
    if (bound) sqlite3_bind_int64(s.get(), 2, *bound);
    if (sqlite3_step(s.get()) != SQLITE_ROW) throw CommandError(kCodeExcept, "no card choice offered");
    const int64_t id = sqlite3_column_int64(s.get(), 0);
    const int32_t grade = sqlite3_column_int(s.get(), 1);
    const auto themes = ParseThemes(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 2)));
    s.reset();
    if (!OfferedCard(call, cardCode, themes)) throw CommandError(kCodeExcept, "not an offered card");
    // Filling the last place is allowed: with room for 200, a player owning 199 passes (199 + 1 =
    // 200) and one owning 200 is refused.
    if (OwnedCards(db, user.objectId) + 1 > GrantModule(cards).InventoryRoom(user.objectId)) throw CommandError(kInventoryFull, "no room");
    // Finishing the choice in the same transaction as the grant makes it usable once, while an
    // error in the grant puts it back to offered.
    auto up = sql::Prepare(db, "UPDATE point_reward_choice SET state = 2 WHERE id = ?");
    sqlite3_bind_int64(up.get(), 1, id);
    sql::StepDone(db, up.get());
    if (bound) {
      auto taken = sql::Prepare(db, "UPDATE mail SET state = 1 WHERE mail_id = ?");
      sqlite3_bind_int64(taken.get(), 1, mailId);
      sql::StepDone(db, taken.get());
    }
    j.w().StartArray();
    GrantChosenCard(call, cards, user.objectId, cardCode, grade, "takeAttachmentSelectItem", j);
    j.w().EndArray();
  });
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}

}  // namespace

// Adds to what the player already has for this reward, so repeated grants add up: 30 and then 20
// leave 50. The total is never reduced by a claim, which is counted separately.
void AddPointRewardPoints(sqlite3* db, int64_t owner, int64_t code, int64_t points) {
  Schema(db);
  auto s = sql::Prepare(db,
                        "INSERT INTO point_reward_point (owner, code, points) VALUES (?, ?, ?)"
                        " ON CONFLICT (owner, code) DO UPDATE SET points = points + excluded.points");
  sqlite3_bind_int64(s.get(), 1, owner);
  sqlite3_bind_int64(s.get(), 2, code);
  sqlite3_bind_int64(s.get(), 3, points);
  sql::StepDone(db, s.get());
}

// Only stores the choice at state 0; the player sees nothing until OfferWaitingChoice picks it up.
// It opens no transaction of its own, which lets GetPointReward call it inside Immediate.
void QueueLimitedCardChoice(sqlite3* db, int64_t owner, int32_t grade, const std::vector<std::string>& themes,
                            bool isLimited) {
  Schema(db);
  const std::string text = ThemesText(themes);
  auto s = sql::Prepare(db,
                        "INSERT INTO point_reward_choice (owner, grade, themes, is_limited, state) VALUES (?, ?, ?, ?, 0)");
  sqlite3_bind_int64(s.get(), 1, owner);
  sqlite3_bind_int(s.get(), 2, grade);
  sqlite3_bind_text(s.get(), 3, text.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(s.get(), 4, isLimited ? 1 : 0);
  sql::StepDone(db, s.get());
}

// Answers false, with nothing written, when the reward is not a card choice. Otherwise the choice
// is stored as offered straight away, skipping the waiting state, and is tied to the mail. The
// several writes are not wrapped in a transaction here, and the mail's own state is left alone,
// though MailChoice finds the tie only while that state is 3.
bool OfferMailCardChoice(const CommandCall& call, int64_t owner, int64_t mailId, int64_t rewardCode, bool isLimited,
                         CommandAnswer& answer) {
  const ChoiceSetting setting = SettingOf(call, rewardCode);
  if (!setting.isChoice) return false;
  sqlite3* db = call.state.db();
  Schema(db);
  // Any choice offered before and never taken gives way to this one.
  auto gone = sql::Prepare(db, "UPDATE point_reward_choice SET state = 2 WHERE owner = ? AND state = 1");
  sqlite3_bind_int64(gone.get(), 1, owner);
  sql::StepDone(db, gone.get());
  const std::string themes = ThemesText(setting.themes);
  auto put = sql::Prepare(db,
                          "INSERT INTO point_reward_choice (owner, grade, themes, is_limited, state) VALUES (?, ?, ?, ?, 1)");
  sqlite3_bind_int64(put.get(), 1, owner);
  sqlite3_bind_int(put.get(), 2, setting.grade);
  sqlite3_bind_text(put.get(), 3, themes.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(put.get(), 4, isLimited ? 1 : 0);
  sql::StepDone(db, put.get());
  // Replaces an earlier tie, so a mail offered again points to its newest choice.
  auto bind = sql::Prepare(db, "INSERT OR REPLACE INTO mail_card_choice (mail_id, choice) VALUES (?, ?)");
  sqlite3_bind_int64(bind.get(), 1, mailId);
  // Must be read before any other insert on this connection, since it names the latest one: the
  // choice row just written.
  sqlite3_bind_int64(bind.get(), 2, sqlite3_last_insert_rowid(db));
  sql::StepDone(db, bind.get());
  answer.invoke.push_back({"limitedSelectCard", "[" + ChoiceContext(setting.grade, setting.themes, isLimited) + "]"});
  return true;
}

// The lambdas hold the card module by reference, so it has to outlive the command table.
void AddPointRewardCommands(CommandTable& table, CardModule& cards) {
  table.Add("Store", "getStoreCardPackPoint", GetStoreCardPackPoint);
  table.Add("Store", "getPointReward", [&cards](const CommandCall& c) { return GetPointReward(c, cards); });
  CommandTable::Handler mail;
  // The handler is copied out before the Add below registers the same name, so the wrapper keeps
  // the earlier one to fall back on. If none was registered by now, mails without a card choice
  // are answered with an error.
  if (const CommandTable::Handler* found = table.Find("PostBox", "takeAttachmentSelectItem")) mail = *found;
  table.Add("PostBox", "takeAttachmentSelectItem", [&cards, mail](const CommandCall& c) {
    c.ExpectCount(5);
    if (c.Int(2) == kMailChoice) return TakeLimitedChoice(c, cards);
    {
      sqlite3* db = c.state.db();
      Schema(db);
      // Only a mail tied to a card choice is handled here; every other mail id goes on to the
      // earlier handler unchanged.
      if (MailChoice(db, c.User().objectId, c.Int(2))) return TakeLimitedChoice(c, cards);
    }
    if (!mail) throw CommandError(kCodeExcept, "no mail command");
    return mail(c);
  });
}

}  // namespace gn::devserver
