// Rows "getCollectEventInfo" and "playGotcha" of the "Promotion" class, and
// the tickets a completed play earns. Server days are calendar dates of the
// server's wall time (UTC+9): the premium count goes back to 0 at each new
// date. Every opening is one row of collect_event_opening, written in the
// transaction that takes its price and applies its grants.
#include "devserver/collect_event_commands.h"

#include <rapidjson/document.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/card_module.h"
#include "devserver/cdn.h"
#include "devserver/command_table.h"
#include "devserver/grant_apply.h"
#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"
#include "devserver/wallet.h"

namespace gn::devserver {

namespace {

constexpr int32_t kExcept = -1000;
constexpr int32_t kNotEnoughDiamond = -6001;
constexpr int32_t kRewardTimeEnd = -9008;
constexpr int64_t kDayMs = 86'400'000;
constexpr int64_t kHourMs = 3'600'000;
constexpr int64_t kWallOffsetMs = 9 * kHourMs;
constexpr const char* kTag = "collectEventBox";

enum BoxType : int64_t { kGeneral = 5, kPremiumFree = 6, kPremiumTickets = 7, kPremiumDiamonds = 8 };

// The calendar day number of the server's wall time.
int64_t ServerDay(int64_t ms) {
  // Adding nine hours first puts the day boundary at 15:00 UTC: 54,000,000 ms gives day 1, one
  // millisecond less gives day 0.
  const int64_t t = ms + kWallOffsetMs;
  // Integer division cuts toward zero, so times before day 0 are rounded down by hand: t = -1
  // gives -((1 + 86,399,999) / 86,400,000) = -1, not 0.
  return t >= 0 ? t / kDayMs : -((-t + kDayMs - 1) / kDayMs);
}

// Answers nothing for a missing member and for one that is no 64-bit integer (text, null, 3.0), so
// each caller picks its own default. The row must be a JSON object.
std::optional<int64_t> IntOf(const rapidjson::Value& row, const char* key) {
  auto it = row.FindMember(key);
  if (it == row.MemberEnd() || !it->value.IsInt64()) return std::nullopt;
  return it->value.GetInt64();
}

// Run by every entry point before it touches the tables; IF NOT EXISTS makes the repeats harmless.
// A NULL in either last_at column means that no such box was opened yet.
void Schema(sqlite3* db) {
  sql::Exec(db,
            "CREATE TABLE IF NOT EXISTS collect_event_state (owner INTEGER NOT NULL, event INTEGER NOT NULL,"
            " tickets INTEGER NOT NULL DEFAULT 0, premium_day INTEGER NOT NULL DEFAULT 0,"
            " premium_count INTEGER NOT NULL DEFAULT 0, premium_last_at INTEGER, normal_last_at INTEGER,"
            " PRIMARY KEY (owner, event));"
            "CREATE TABLE IF NOT EXISTS collect_event_opening (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " owner INTEGER NOT NULL, event INTEGER NOT NULL, type INTEGER NOT NULL, tickets INTEGER NOT NULL,"
            " diamonds INTEGER NOT NULL, created_at INTEGER NOT NULL)");
}

// A COLLECT row of the registry with its collect-event row.
struct Event {
  int64_t code = 0;  // the collect event's code
  int64_t endAt = 0, itemEndAt = 0, startAt = 0;
  // Points into the master data and is not owned here; it is not null in the events that
  // CollectEvents answers.
  const rapidjson::Value* prices = nullptr;
};

// Start and ends are exclusive, and the later of the two ends counts. With start 100, end 200 and
// item end 300 the event runs from 101 to 299.
bool Runs(const Event& e, int64_t now) { return e.startAt < now && (now < e.endAt || now < e.itemEndAt); }

// Keeps the order of the registry rows and does not filter by time, because PlayGotcha has to tell
// an ended event from an unknown one. Callers apply Runs themselves.
std::vector<Event> CollectEvents(const CommandCall& call) {
  std::vector<Event> out;
  if (call.master == nullptr) return out;
  for (const rapidjson::Value* row : call.master->Rows("EventManagementData")) {
    if (IntOf(*row, "eventType").value_or(0) != 1) continue;
    Event e;
    e.code = IntOf(*row, "eventCode").value_or(0);
    e.startAt = IntOf(*row, "eventStartAt").value_or(0);
    e.endAt = IntOf(*row, "eventEndAt").value_or(0);
    e.itemEndAt = IntOf(*row, "eventItemEndAt").value_or(0);
    e.prices = call.master->Find("CollectEventData", e.code);
    // An event without a price row is dropped here, which is why PlayGotcha can dereference prices
    // without a check.
    if (e.prices != nullptr) out.push_back(e);
  }
  return out;
}

struct Held {
  int64_t tickets = 0;
  int64_t premiumCount = 0;  // of today
  std::optional<int64_t> premiumLastAt, normalLastAt;
};

// A player without a row gets the defaults: no tickets, no openings. Nothing is written by
// reading.
Held ReadHeld(sqlite3* db, int64_t owner, int64_t event, int64_t now) {
  Held h;
  auto s = sql::Prepare(db,
                        "SELECT tickets, premium_day, premium_count, premium_last_at, normal_last_at"
                        " FROM collect_event_state WHERE owner = ? AND event = ?");
  sqlite3_bind_int64(s.get(), 1, owner);
  sqlite3_bind_int64(s.get(), 2, event);
  if (sqlite3_step(s.get()) == SQLITE_ROW) {
    h.tickets = sqlite3_column_int64(s.get(), 0);
    // A count stored under another day is left at 0 in the answer only; the row itself changes at
    // the next WriteHeld.
    if (sqlite3_column_int64(s.get(), 1) == ServerDay(now)) h.premiumCount = sqlite3_column_int64(s.get(), 2);
    // SQLite reads a NULL column as 0, which would pass for an opening at time 0, so the column
    // type is checked first.
    if (sqlite3_column_type(s.get(), 3) != SQLITE_NULL) h.premiumLastAt = sqlite3_column_int64(s.get(), 3);
    if (sqlite3_column_type(s.get(), 4) != SQLITE_NULL) h.normalLastAt = sqlite3_column_int64(s.get(), 4);
  }
  return h;
}

// Stamps the count with the day of `now`, so `h` must come from ReadHeld with the same `now`.
// Otherwise an old day's count would be stored as today's.
void WriteHeld(sqlite3* db, int64_t owner, int64_t event, int64_t now, const Held& h) {
  auto s = sql::Prepare(db,
                        "INSERT INTO collect_event_state (owner, event, tickets, premium_day, premium_count,"
                        " premium_last_at, normal_last_at) VALUES (?, ?, ?, ?, ?, ?, ?)"
                        " ON CONFLICT (owner, event) DO UPDATE SET tickets = excluded.tickets,"
                        " premium_day = excluded.premium_day, premium_count = excluded.premium_count,"
                        " premium_last_at = excluded.premium_last_at, normal_last_at = excluded.normal_last_at");
  sqlite3_bind_int64(s.get(), 1, owner);
  sqlite3_bind_int64(s.get(), 2, event);
  sqlite3_bind_int64(s.get(), 3, h.tickets);
  sqlite3_bind_int64(s.get(), 4, ServerDay(now));
  sqlite3_bind_int64(s.get(), 5, h.premiumCount);
  // A parameter left unbound is NULL in SQLite. As the update copies every column, an empty time
  // here also clears a stored one.
  if (h.premiumLastAt) sqlite3_bind_int64(s.get(), 6, *h.premiumLastAt);
  if (h.normalLastAt) sqlite3_bind_int64(s.get(), 7, *h.normalLastAt);
  sql::StepDone(db, s.get());
}

// The free premium box, by the client's own rule: another calendar date
// than the last premium opening, or the cool-down passed with room under the cap.
bool FreeBoxAvailable(const Held& h, int64_t coolHours, int64_t maxCount, int64_t now) {
  // The first premium opening and the first of a new date skip the cool-down. The count needs no
  // check here, since it starts from 0 on a new date; only a cap of 0 keeps the box shut.
  if (!h.premiumLastAt || ServerDay(*h.premiumLastAt) != ServerDay(now)) return maxCount > 0;
  // premiumLastAt is set by paid premium openings too, so these delay the free box. With a
  // cool-down of 4 hours and a last opening at 11:00, the box is free again from 15:00 on, that
  // moment included.
  return now >= *h.premiumLastAt + coolHours * kHourMs && h.premiumCount < maxCount;
}

// One entry of a box pool: an item kind, its quantity, the ticket's code for
// a select-card ticket, and its draw weight.
struct BoxItem {
  Grant grant;
  int64_t weight = 1;
};
// An empty item list stands for a box that is not configured; PlayGotcha refuses it before
// anything is paid.
struct BoxPool {
  int64_t draws = 1;
  std::vector<BoxItem> items;
};

// Reads the file anew at each play, so a changed file counts from the next opening. A missing
// folder, file or box gives an empty pool, while text that does not parse to an array throws.
BoxPool ReadPool(const CommandCall& call, const char* name) {
  BoxPool pool;
  if (call.content == nullptr || call.content->ContentFolder().empty()) return pool;
  std::ifstream in(std::filesystem::path(call.content->ContentFolder()) / "server" / "collect_boxes.json");
  if (!in) return pool;
  std::stringstream text;
  text << in.rdbuf();
  // `box` points into this document, so the document has to live until the items are copied out.
  rapidjson::Document doc;
  doc.Parse(text.str().c_str());
  if (doc.HasParseError() || !doc.IsArray()) throw CommandError(kExcept, "server/collect_boxes.json is no array");
  // Rows: {"box": "normal" or "premium", "draws": n, "items": [...]}.
  const rapidjson::Value* box = nullptr;
  for (const auto& row : doc.GetArray()) {
    if (!row.IsObject()) continue;
    auto named = row.FindMember("box");
    // No break after a match: of several rows with the same name the last one counts.
    if (named != row.MemberEnd() && named->value.IsString() && std::string(named->value.GetString()) == name) box = &row;
  }
  if (box == nullptr) return pool;
  const auto it = box;
  pool.draws = std::max<int64_t>(1, IntOf(*it, "draws").value_or(1));
  auto items = it->FindMember("items");
  if (items == it->MemberEnd() || !items->value.IsArray()) return pool;
  for (const auto& row : items->value.GetArray()) {
    if (!row.IsObject()) continue;
    BoxItem item;
    item.grant.kind = IntOf(row, "item").value_or(-1);
    item.grant.quantity = IntOf(row, "quantity").value_or(0);
    item.grant.detail = IntOf(row, "detail").value_or(0);
    item.weight = IntOf(row, "weight").value_or(1);
    // Entries without a kind (read as -1), without a quantity or with a weight below 1 are
    // skipped. Each kept entry thus adds at least 1 to the total that DrawOne picks from.
    if (item.grant.kind >= 0 && item.grant.quantity > 0 && item.weight > 0) pool.items.push_back(item);
  }
  return pool;
}

// Needs a pool that is not empty, and answers a reference into it, so the pool must outlive the
// result.
const Grant& DrawOne(CardModule& cards, const BoxPool& pool) {
  int64_t total = 0;
  for (const BoxItem& i : pool.items) total += i.weight;
  int64_t pick = cards.Random().Between(0, static_cast<int32_t>(total - 1));
  // Walks the weights and takes each passed one off the pick. With weights 60, 30 and 10, a pick
  // of 75 passes the first, becomes 15 and lands in the second.
  for (const BoxItem& i : pool.items) {
    if (pick < i.weight) return i.grant;
    pick -= i.weight;
  }
  return pool.items.back().grant;
}

// A time that was never set is left out of the object instead of being written as null or 0.
void WriteHeldJson(JsonText& j, const Held& h) {
  auto& w = j.w();
  w.StartObject();
  j.Key("ticketCount");
  w.Int64(h.tickets);
  if (h.normalLastAt) {
    j.Key("normalCreatedAt");
    w.Int64(*h.normalLastAt);
  }
  if (h.premiumLastAt) {
    j.Key("premiumCreatedAt");
    w.Int64(*h.premiumLastAt);
  }
  j.Key("premiumTodayCount");
  w.Int64(h.premiumCount);
  w.EndObject();
}

// [object id, token, the event's code in 16 bits].
CommandAnswer GetCollectEventInfo(const CommandCall& call) {
  call.ExpectCount(3);
  const PlayerRow row = call.User();
  // Only the low 16 bits are compared, on both sides: 65557 & 0xFFFF is 21, so it finds event 21.
  // The first running event that matches is answered.
  const int64_t code16 = call.Int(2) & 0xFFFF;
  const int64_t now = call.state.Now();
  sqlite3* db = call.state.db();
  Schema(db);
  for (const Event& e : CollectEvents(call)) {
    if ((e.code & 0xFFFF) != code16 || !Runs(e, now)) continue;
    JsonText j;
    WriteHeldJson(j, ReadHeld(db, row.objectId, e.code, now));
    CommandAnswer answer;
    answer.resultJson = j.Text();
    return answer;
  }
  throw CommandError(kExcept, "no running collect event of that code");
}

// [object id, token, the event's code in 32 bits, the box's kind in 16 bits].
CommandAnswer PlayGotcha(const CommandCall& call, CardModule& cards) {
  call.ExpectCount(4);
  const PlayerRow row = call.User();
  const int64_t code = call.Int(2);
  const int64_t type = call.Int(3);
  if (type < kGeneral || type > kPremiumDiamonds) throw CommandError(kExcept, "an unknown box kind");
  const int64_t now = call.state.Now();
  sqlite3* db = call.state.db();
  Schema(db);
  const std::vector<Event> events = CollectEvents(call);
  // Here the full code has to match, unlike in GetCollectEventInfo.
  auto found = std::find_if(events.begin(), events.end(), [&](const Event& e) { return e.code == code; });
  // An event that has not started is refused like an unknown one. After this check Runs can fail
  // only because both ends have passed, which has its own code.
  if (found == events.end() || !(found->startAt < now)) throw CommandError(kExcept, "no such collect event");
  if (!Runs(*found, now)) throw CommandError(kRewardTimeEnd, "the collect event's item period has ended");
  const rapidjson::Value& prices = *found->prices;
  const int64_t normalTickets = IntOf(prices, "openItemValue1").value_or(0);
  const int64_t premiumTickets = IntOf(prices, "openItemValue2").value_or(0);
  const int64_t diamondPrice = IntOf(prices, "openItemValue3").value_or(0);
  const int64_t coolHours = IntOf(prices, "openItemCooltime2").value_or(0);
  // A missing cap reads as 0 and closes all three premium kinds.
  const int64_t maxCount = IntOf(prices, "openItemMaxcount").value_or(0);
  // The pool is read before the transaction, so an unusable box is refused before any price is
  // taken.
  const BoxPool pool = ReadPool(call, type == kGeneral ? "normal" : "premium");
  if (pool.items.empty()) throw CommandError(kExcept, "the box has no contents");

  CommandAnswer answer;
  cards.InOneTransaction([&] {
    // Read inside the transaction, so that the checks below and the later write work on the same
    // tickets and count.
    Held held = ReadHeld(db, row.objectId, code, now);
    int64_t ticketsSpent = 0, diamondsSpent = 0;
    switch (type) {
      case kGeneral:
        ticketsSpent = normalTickets;
        break;
      case kPremiumFree:
        if (!FreeBoxAvailable(held, coolHours, maxCount, now)) throw CommandError(kExcept, "no free box now");
        break;
      case kPremiumTickets:
        ticketsSpent = premiumTickets;
        // Paid premium boxes ignore the cool-down but share the daily cap with the free one.
        if (held.premiumCount >= maxCount) throw CommandError(kExcept, "today's premium boxes are all open");
        break;
      // Only kPremiumDiamonds gets here, as the range of `type` was checked above.
      default:
        diamondsSpent = diamondPrice;
        if (held.premiumCount >= maxCount) throw CommandError(kExcept, "today's premium boxes are all open");
        break;
    }
    if (held.tickets < ticketsSpent) throw CommandError(kExcept, "too few tickets");
    // The wallet is asked only for a price above 0, and after every other check of this play has
    // passed.
    if (diamondsSpent > 0 && !Wallet(db).Spend(row.objectId, "freeDiamond", "diamond", diamondsSpent))
      throw CommandError(kNotEnoughDiamond, "too few diamonds");
    held.tickets -= ticketsSpent;
    if (type == kGeneral) {
      held.normalLastAt = now;
    } else {
      // Each premium kind, free or paid, uses up one of the day's openings and restarts the
      // cool-down. A general box does neither.
      held.premiumCount += 1;
      held.premiumLastAt = now;
    }
    WriteHeld(db, row.objectId, code, now, held);
    auto s = sql::Prepare(db,
                          "INSERT INTO collect_event_opening (owner, event, type, tickets, diamonds, created_at)"
                          " VALUES (?, ?, ?, ?, ?, ?)");
    sqlite3_bind_int64(s.get(), 1, row.objectId);
    sqlite3_bind_int64(s.get(), 2, code);
    sqlite3_bind_int64(s.get(), 3, type);
    sqlite3_bind_int64(s.get(), 4, ticketsSpent);
    sqlite3_bind_int64(s.get(), 5, diamondsSpent);
    sqlite3_bind_int64(s.get(), 6, now);
    sql::StepDone(db, s.get());

    JsonText j;
    auto& w = j.w();
    w.StartObject();
    j.Key("receiveItem");
    w.StartArray();
    // Every draw works on the unchanged pool, so one opening can yield the same entry more than
    // once.
    for (int64_t i = 0; i < pool.draws; ++i) ApplyGrant(call, cards, row.objectId, DrawOne(cards, pool), kTag, j);
    w.EndArray();
    j.Key("ticketCount");
    w.Int64(held.tickets);
    w.EndObject();
    answer.resultJson = j.Text();
  });
  return answer;
}

}  // namespace

int64_t CollectTicketsAfterPlay(const CommandCall& call, int64_t owner, int64_t difficult, int64_t collected) {
  const int64_t now = call.state.Now();
  sqlite3* db = call.state.db();
  Schema(db);
  for (const Event& e : CollectEvents(call)) {
    if (!Runs(e, now)) continue;
    // Difficulties 0, 1 and 2 read rows 3001, 3002 and 3003; a value outside is moved to the
    // nearest, so 5 reads 3003. The master data is present here, since without it CollectEvents is
    // empty.
    const rapidjson::Value* config = call.master->Find("GameConfigData", 3001 + std::clamp<int64_t>(difficult, 0, 2));
    // A missing setting allows no tickets. The lower bound of 0 also keeps the limits of the clamp
    // below in order, which std::clamp requires.
    const int64_t notes = config ? std::max<int64_t>(0, IntOf(*config, "integerValue").value_or(0)) : 0;
    Held held = ReadHeld(db, owner, e.code, now);
    // With 30 configured notes, 45 collected add 30 and -3 add 0.
    held.tickets += std::clamp<int64_t>(collected, 0, notes);
    WriteHeld(db, owner, e.code, now, held);
    // Ends at the first running event in registry order, so one play never pays into two events.
    return held.tickets;
  }
  return 0;
}

void AddCollectEventCommands(CommandTable& table, CardModule& cards) {
  table.Add("Promotion", "getCollectEventInfo", GetCollectEventInfo);
  // The handler keeps a reference to the card module, which therefore has to outlive the table.
  table.Add("Promotion", "playGotcha", [&cards](const CommandCall& call) { return PlayGotcha(call, cards); });
}

}  // namespace gn::devserver
