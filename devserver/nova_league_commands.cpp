/*
 * Runs a weekly song league on SQLite tables: one shared draw of seven songs per week, overlaid
 * for each player with changed songs, best scores and play counts. PlayerWeek joins the two and
 * feeds both the commands and the functions that count plays and keep scores. No timer ends a
 * week: the rank and reward commands first run Settle, which ranks the players, grants the rewards
 * and stores the claims of finished weeks. Schema has to run before the first query, and WeekSongs
 * and Settle open transactions of their own, so neither may run inside another one.
 */
#include "devserver/nova_league_commands.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "devserver/command_rows.h"
#include "devserver/command_table.h"
#include "devserver/grant_module.h"
#include "devserver/json_text.h"
#include "devserver/league_commands.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/rankings.h"
#include "devserver/sql.h"
#include "devserver/wallet.h"

namespace gn::devserver {
namespace {

using sql::Exec;
using sql::Prepare;
using sql::StepDone;

constexpr int32_t kDays = 7;
// Compared inclusively in ChangeMusic: with exactly 30 minutes left the change is already refused.
constexpr int64_t kChangeClosingMs = 30LL * 60 * 1000;
constexpr int32_t kNotEnoughDiamond = -6001;
constexpr int32_t kNotRewardTiming = -11001;
constexpr int32_t kHaveReward = -11003;
// Common values: the change prices (their list) and how many of them count.
constexpr int64_t kChangeCost = 0;
// Code of a second CommonData row, whose first integer says how many prices of the kChangeCost row
// are in use.
constexpr int64_t kChangeCostNumber = 1;

// Safe to repeat on each call because of IF NOT EXISTS. nova_week holds the shared draw, nova_day
// only the days a player has changed or played, nova_settled one mark per finished week, and
// nova_claim the result each player can fetch once.
void Schema(sqlite3* db) {
  Exec(db,
       "CREATE TABLE IF NOT EXISTS nova_week ("
       " week_start INTEGER NOT NULL, day INTEGER NOT NULL, music INTEGER NOT NULL,"
       " PRIMARY KEY (week_start, day));"
       "CREATE TABLE IF NOT EXISTS nova_day ("
       " object_id INTEGER NOT NULL, week_start INTEGER NOT NULL, day INTEGER NOT NULL,"
       " music INTEGER NOT NULL, score INTEGER NOT NULL DEFAULT 0, play_count INTEGER NOT NULL DEFAULT 0,"
       " change_count INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (object_id, week_start, day));"
       "CREATE TABLE IF NOT EXISTS nova_settled (week_start INTEGER PRIMARY KEY, turn INTEGER NOT NULL);"
       "CREATE TABLE IF NOT EXISTS nova_claim (object_id INTEGER NOT NULL, week_start INTEGER NOT NULL,"
       " turn INTEGER NOT NULL, rank INTEGER NOT NULL, score INTEGER NOT NULL, rate REAL NOT NULL,"
       " leader_card TEXT NOT NULL, reward TEXT NOT NULL, taken INTEGER NOT NULL DEFAULT 0,"
       " PRIMARY KEY (object_id, week_start))");
}

// The playable songs of the catalogue, in code order: neither locked nor
// hidden (a hidden song, such as the timing calibration's, has no charts of
// the list and cannot be started from it).
std::vector<int32_t> Catalogue(const MasterData* master) {
  std::vector<int32_t> codes;
  if (!master) return codes;
  // A missing or non-boolean flag counts as false, so a row without the flag stays playable.
  auto flag = [](const rapidjson::Value* row, const char* name) {
    const auto it = row->FindMember(name);
    return it != row->MemberEnd() && it->value.IsBool() && it->value.GetBool();
  };
  for (const rapidjson::Value* row : master->Rows("MusicData")) {
    if (flag(row, "isLocked") || flag(row, "isHidden")) continue;
    codes.push_back((*row)["code"].GetInt());
  }
  // The seeded shuffle in WeekSongs permutes positions, so the same seed gives the same songs only
  // if the list starts in the same order, whatever the order of the master rows.
  std::sort(codes.begin(), codes.end());
  return codes;
}

// The week's songs: drawn once per week from the catalogue (seeded by the
// week so a lost table draws the same), then kept.
std::vector<int32_t> WeekSongs(const CommandCall& call, int64_t weekStart) {
  sqlite3* db = call.state.db();
  std::vector<int32_t> songs;
  auto read = Prepare(db, "SELECT music FROM nova_week WHERE week_start = ? ORDER BY day");
  sqlite3_bind_int64(read.get(), 1, weekStart);
  while (sqlite3_step(read.get()) == SQLITE_ROW) songs.push_back(sqlite3_column_int(read.get(), 0));
  // Only a complete week is accepted; with fewer than seven rows the week is drawn again and
  // replaced below.
  if (static_cast<int32_t>(songs.size()) == kDays) return songs;

  std::vector<int32_t> pool = Catalogue(call.master);
  if (static_cast<int32_t>(pool.size()) < kDays) throw CommandError(kCodeExcept, "too few songs for a nova week");
  // The redraw matches an earlier one only while the catalogue and the standard library's shuffle
  // stay the same, which is why the stored rows take precedence over the seed.
  std::mt19937_64 draw(static_cast<uint64_t>(weekStart));
  std::shuffle(pool.begin(), pool.end(), draw);
  songs.assign(pool.begin(), pool.begin() + kDays);
  // SQLite does not nest BEGIN, so the first use of a week must happen outside any open
  // transaction. ChangeMusic therefore reads the week before it begins its own.
  Exec(db, "BEGIN");
  try {
    // Removes what is left of an incomplete week, since the inserts below would otherwise collide
    // on the primary key (week_start, day).
    auto clear = Prepare(db, "DELETE FROM nova_week WHERE week_start = ?");
    sqlite3_bind_int64(clear.get(), 1, weekStart);
    StepDone(db, clear.get());
    for (int32_t day = 1; day <= kDays; ++day) {
      auto put = Prepare(db, "INSERT INTO nova_week (week_start, day, music) VALUES (?, ?, ?)");
      sqlite3_bind_int64(put.get(), 1, weekStart);
      sqlite3_bind_int(put.get(), 2, day);
      sqlite3_bind_int(put.get(), 3, songs[static_cast<size_t>(day - 1)]);
      StepDone(db, put.get());
    }
    Exec(db, "COMMIT");
  } catch (...) {
    Exec(db, "ROLLBACK");
    throw;
  }
  return songs;
}

// One day of a player's week. The day number is not stored: it is the position in the vector plus
// one, so day 3 sits at index 2.
struct Day {
  int32_t music = 0;
  // The best score of the day, as KeepNovaScore writes only higher ones.
  int64_t score = 0;
  int32_t count = 0;
  int32_t changeCount = 0;
};

// The player's week: the week's songs with the player's own changes and plays.
std::vector<Day> PlayerWeek(const CommandCall& call, int64_t objectId, int64_t weekStart) {
  const std::vector<int32_t> songs = WeekSongs(call, weekStart);
  std::vector<Day> days(songs.size());
  // Days without a nova_day row keep these defaults: the shared song and zero for score, plays and
  // changes.
  for (size_t i = 0; i < songs.size(); ++i) days[i].music = songs[i];
  auto read = Prepare(call.state.db(),
                      "SELECT day, music, score, play_count, change_count FROM nova_day"
                      " WHERE object_id = ? AND week_start = ?");
  sqlite3_bind_int64(read.get(), 1, objectId);
  sqlite3_bind_int64(read.get(), 2, weekStart);
  while (sqlite3_step(read.get()) == SQLITE_ROW) {
    const int32_t day = sqlite3_column_int(read.get(), 0);
    // The stored day becomes an index on the next line, so a value outside 1 to 7 is skipped
    // rather than read out of bounds.
    if (day < 1 || day > static_cast<int32_t>(days.size())) continue;
    Day& d = days[static_cast<size_t>(day - 1)];
    // The player's own row wins over the shared song, which is how a changed song stays private to
    // that player.
    d.music = sqlite3_column_int(read.get(), 1);
    d.score = sqlite3_column_int64(read.get(), 2);
    d.count = sqlite3_column_int(read.get(), 3);
    d.changeCount = sqlite3_column_int(read.get(), 4);
  }
  return days;
}

// Whole days since the week's start, counted from 1: two days and five hours in gives 2 + 1 = 3.
// The clamp keeps the result within 1 to 7, so callers can index the week with day - 1 without a
// check.
int32_t Today(int64_t now, int64_t weekStart) {
  return static_cast<int32_t>(std::clamp<int64_t>((now - weekStart) / league::kDayMs + 1, 1, kDays));
}

// ChangeMusic cuts off the first character to put its own field in front, so the text must begin
// with the brace and hold at least one field.
std::string DayJson(const Day& d) {
  return "{\"music\":" + std::to_string(d.music) + ",\"score\":" + std::to_string(d.score) +
         ",\"count\":" + std::to_string(d.count) + ",\"changeCount\":" + std::to_string(d.changeCount) + "}";
}

// The price of the next change after `changeCount` changes: the change
// prices' entry at min(changes, count - 1); free without a price list.
int32_t ChangePrice(const MasterData* master, int32_t changeCount) {
  // At most five prices are used, however many the row claims. With three prices of 50, 100 and
  // 150, a day with four changes reads index min(4, 2) = 2 and costs 150 again.
  const int32_t count = std::min(NovaCommonValue(master, kChangeCostNumber, 0), 5);
  if (count < 1) return 0;
  return NovaCommonValue(master, kChangeCost, std::min(changeCount, count - 1));
}

// [user, token]: the player's week and today's day.
CommandAnswer WeekPlayMusic(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow row = call.User();
  Schema(call.state.db());
  // The clock is read once, so the week and the day in the answer cannot fall on different sides
  // of a midnight.
  const int64_t now = call.state.Now();
  const int64_t weekStart = LeagueWeekStartMs(now);
  const std::vector<Day> days = PlayerWeek(call, row.objectId, weekStart);
  std::string list;
  for (const Day& d : days) list += (list.empty() ? "" : ",") + DayJson(d);
  CommandAnswer answer;
  answer.resultJson = "{\"curday\":" + std::to_string(Today(now, weekStart)) + ",\"musicList\":[" + list + "]}";
  return answer;
}

// [user, token]: today's song exchanged for a song not in the player's week,
// at the price of the day's change count in diamonds (free ones first).
// Refused in the week's last 30 minutes and when the diamonds fall short.
CommandAnswer ChangeMusic(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow row = call.User();
  sqlite3* db = call.state.db();
  Schema(db);
  const int64_t now = call.state.Now();
  const int64_t weekStart = LeagueWeekStartMs(now);
  // The time left is the week's end minus now: 20 minutes is refused, 31 minutes goes through. The
  // check comes before any draw or charge, so a refusal costs nothing.
  if (weekStart + league::kWeekMs - now <= kChangeClosingMs) throw CommandError(kCodeExcept, "the week is closing");
  const std::vector<Day> days = PlayerWeek(call, row.objectId, weekStart);
  const int32_t today = Today(now, weekStart);
  // A copy, changed inside the transaction and then used for the answer; `days` keeps the week as
  // it was read.
  Day day = days[static_cast<size_t>(today - 1)];

  std::vector<int32_t> pool;
  for (const int32_t code : Catalogue(call.master)) {
    // Compares with the player's current seven songs, today's included, so a change brings a
    // different song. A song changed away earlier is no longer among them and can be drawn again.
    const bool inWeek = std::any_of(days.begin(), days.end(), [code](const Day& d) { return d.music == code; });
    if (!inWeek) pool.push_back(code);
  }
  if (pool.empty()) throw CommandError(kCodeExcept, "no song left to change to");

  // Taken before the count goes up, so the first change of a day pays the first price.
  const int32_t price = ChangePrice(call.master, day.changeCount);
  Exec(db, "BEGIN");
  try {
    // Spending inside the transaction ties the charge to the new song: if the insert fails, the
    // rollback gives the diamonds back. A price of 0 skips the wallet.
    if (price > 0 && !Wallet(db).Spend(row.objectId, "freeDiamond", "diamond", price))
      throw CommandError(kNotEnoughDiamond, "not enough diamonds");
    std::mt19937_64 draw(static_cast<uint64_t>(now) ^ static_cast<uint64_t>(row.objectId));
    day.music = pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(draw)];
    ++day.changeCount;
    // When the row exists, only the song and the change count are updated; score and play count
    // stay as stored. The values bound for those two matter only for a first insert.
    auto put = Prepare(db,
                       "INSERT INTO nova_day (object_id, week_start, day, music, score, play_count, change_count)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (object_id, week_start, day) DO UPDATE SET"
                       " music = excluded.music, change_count = excluded.change_count");
    sqlite3_bind_int64(put.get(), 1, row.objectId);
    sqlite3_bind_int64(put.get(), 2, weekStart);
    sqlite3_bind_int(put.get(), 3, today);
    sqlite3_bind_int(put.get(), 4, day.music);
    sqlite3_bind_int64(put.get(), 5, day.score);
    sqlite3_bind_int(put.get(), 6, day.count);
    sqlite3_bind_int(put.get(), 7, day.changeCount);
    StepDone(db, put.get());
    Exec(db, "COMMIT");
  } catch (...) {
    Exec(db, "ROLLBACK");
    throw;
  }
  CommandAnswer answer;
  // Joins the day number to the day's fields by dropping the opening brace of DayJson, giving
  // {"day":3,"music":...}.
  answer.resultJson = "{\"day\":" + std::to_string(today) + "," + DayJson(day).substr(1);
  return answer;
}

// Writes a day of the player's week whole.
void PutDay(sqlite3* db, int64_t objectId, int64_t weekStart, int32_t day, const Day& d) {
  // Unlike the upsert in ChangeMusic this also overwrites score and play count, so callers pass a
  // Day freshly read through PlayerWeek with just one field altered.
  auto put = Prepare(db,
                     "INSERT INTO nova_day (object_id, week_start, day, music, score, play_count, change_count)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (object_id, week_start, day) DO UPDATE SET"
                     " music = excluded.music, score = excluded.score, play_count = excluded.play_count,"
                     " change_count = excluded.change_count");
  sqlite3_bind_int64(put.get(), 1, objectId);
  sqlite3_bind_int64(put.get(), 2, weekStart);
  sqlite3_bind_int(put.get(), 3, day);
  sqlite3_bind_int(put.get(), 4, d.music);
  sqlite3_bind_int64(put.get(), 5, d.score);
  sqlite3_bind_int(put.get(), 6, d.count);
  sqlite3_bind_int(put.get(), 7, d.changeCount);
  StepDone(db, put.get());
}

struct Total {
  int64_t objectId = 0;
  int64_t score = 0;
};

// The week's totals of every player who has played it, highest first (the
// object id breaks ties).
std::vector<Total> WeekTotals(sqlite3* db, int64_t weekStart) {
  std::vector<Total> totals;
  // The HAVING clause drops players whose rows come only from changing songs. They get no place,
  // and they do not enlarge the number of players the percentages are based on.
  auto read = Prepare(db,
                      "SELECT object_id, SUM(score) FROM nova_day WHERE week_start = ?"
                      " GROUP BY object_id HAVING SUM(play_count) > 0 ORDER BY SUM(score) DESC, object_id");
  sqlite3_bind_int64(read.get(), 1, weekStart);
  while (sqlite3_step(read.get()) == SQLITE_ROW)
    totals.push_back({sqlite3_column_int64(read.get(), 0), sqlite3_column_int64(read.get(), 1)});
  return totals;
}

// The place of a total (from 0): how many players scored more, so ties share it.
int64_t PlaceOf(const std::vector<Total>& totals, int64_t score) {
  // Totals of 90, 70, 70 and 50 give the places 0, 1, 1 and 3: a tie shares the better place and
  // the next one is skipped.
  return static_cast<int64_t>(
      std::count_if(totals.begin(), totals.end(), [score](const Total& t) { return t.score > score; }));
}

// The place as the top percentage of the players.
double RateOf(int64_t place, size_t players) {
  // Place 1 among 4 players gives 2 * 100 / 4 = 50.0, and the last place without a tie gives 100.
  // Zero players yields 0 instead of a division by zero.
  return players == 0 ? 0.0 : static_cast<double>(place + 1) * 100.0 / static_cast<double>(players);
}

// A missing key and a value that is not an integer, such as a string or 5.0, look the same to
// callers, which then apply their own default.
std::optional<int64_t> OptionalInt(const rapidjson::Value& row, const char* key) {
  const auto it = row.FindMember(key);
  if (it == row.MemberEnd() || !it->value.IsInt64()) return std::nullopt;
  return it->value.GetInt64();
}

struct RewardItem {
  int32_t kind = 0;
  int32_t quantity = 0;
};

// The grants of a reward row: its "rewardItem" text, a JSON array of
// {id, quantity, enable}; entries switched off or without a kind and a
// positive quantity are left out. A text that is no such array grants
// nothing, with a warning.
std::vector<RewardItem> RewardItemsOf(const rapidjson::Value& row) {
  std::vector<RewardItem> out;
  const auto text = row.FindMember("rewardItem");
  rapidjson::Document items;
  if (text != row.MemberEnd() && text->value.IsString()) items.Parse(text->value.GetString());
  // When the text is missing or not a string nothing was parsed, so these tests come before the
  // document is asked for its state.
  if (text == row.MemberEnd() || !text->value.IsString() || items.HasParseError() || !items.IsArray()) {
    std::clog << "glintnova-devserver: warning: VintreStageRewardData row " << OptionalInt(row, "code").value_or(-1)
              << " has no reward item array; it grants nothing\n";
    return out;
  }
  for (const auto& item : items.GetArray()) {
    if (!item.IsObject()) continue;
    const auto enable = item.FindMember("enable");
    // Only an explicit false switches an entry off; without the key the entry counts.
    if (enable != item.MemberEnd() && enable->value.IsBool() && !enable->value.GetBool()) continue;
    const auto kind = OptionalInt(item, "id");
    const auto quantity = OptionalInt(item, "quantity");
    // The upper bound on the quantity makes the narrowing to 32 bits below lossless.
    if (!kind || !quantity || *quantity <= 0 || *quantity > INT32_MAX) continue;
    out.push_back({static_cast<int32_t>(*kind), static_cast<int32_t>(*quantity)});
  }
  return out;
}

// Stored as text in the claim and later pasted unquoted into the reward answer, so it has to be
// valid JSON by itself, including the null for a player without a leader card.
std::string LeaderCardJson(const PlayerLook& look) {
  if (!look.leaderCardId) return "null";
  return "{\"c\":" + std::to_string(*look.leaderCardId) + ",\"g\":" + std::to_string(look.leaderGrade) +
         ",\"l\":" + std::to_string(look.leaderLevel) + "}";
}

// Every finished nova week not yet settled, each in one transaction: the
// players' places, rates and rewards (granted now) kept as their claims.
void Settle(const CommandCall& call, const Rankings& rankings, CardModule& cards) {
  sqlite3* db = call.state.db();
  Schema(db);
  const int64_t current = LeagueWeekStartMs(call.state.Now());
  // The weeks are collected first so that the query is closed before transactions start. Their
  // ascending order matters, because a week's turn is counted from the weeks settled before it.
  std::vector<int64_t> weeks;
  {
    auto stmt = Prepare(db,
                        "SELECT DISTINCT week_start FROM nova_day WHERE week_start < ? AND play_count > 0 AND"
                        " week_start NOT IN (SELECT week_start FROM nova_settled) ORDER BY week_start");
    sqlite3_bind_int64(stmt.get(), 1, current);
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) weeks.push_back(sqlite3_column_int64(stmt.get(), 0));
  }
  if (weeks.empty()) return;
  GrantModule grants(cards);
  // Each reward row's items are read once, so a broken row is reported once.
  std::map<const rapidjson::Value*, std::vector<RewardItem>> itemsOf;
  for (const int64_t week : weeks) {
    // IMMEDIATE takes the write lock before the check below, so two connections cannot both find
    // the week unsettled and grant its rewards twice.
    Exec(db, "BEGIN IMMEDIATE");
    try {
      // One query for two answers: how many weeks up to this one are settled, and whether this one
      // is among them. On an empty table the SUM is NULL, which reads as 0.
      auto settled = Prepare(db, "SELECT COUNT(*), SUM(week_start = ?) FROM nova_settled WHERE week_start <= ?");
      sqlite3_bind_int64(settled.get(), 1, week);
      sqlite3_bind_int64(settled.get(), 2, week);
      sqlite3_step(settled.get());
      const int64_t before = sqlite3_column_int64(settled.get(), 0);
      const bool done = sqlite3_column_int64(settled.get(), 1) > 0;
      settled.reset();
      if (done) {
        Exec(db, "COMMIT");
        continue;
      }
      // With two earlier weeks settled this is turn 3. Weeks nobody played never enter the list,
      // so they use up no number.
      const int64_t turn = before + 1;
      const std::vector<Total> totals = WeekTotals(db, week);
      for (const Total& t : totals) {
        const int64_t place = PlaceOf(totals, t.score);
        const double rate = RateOf(place, totals.size());
        std::string reward = "[";
        // May be null when no reward row fits; the player still gets a claim, with an empty reward
        // array.
        const rapidjson::Value* row = nova::RewardRowOf(call.master, place, rate);
        if (row && !itemsOf.count(row)) itemsOf[row] = RewardItemsOf(*row);
        if (row)
          for (const RewardItem& item : itemsOf[row]) {
            if (reward.size() > 1) reward += ",";
            // The grant happens here, not when the player claims. Its recentProvide text is kept
            // in the claim so that the later answer can show what was given.
            reward += grants.Grant(t.objectId, "", item.kind, item.quantity).recentProvide;
          }
        reward += "]";
        const std::string card = LeaderCardJson(rankings.Look(t.objectId));
        // The `taken` column is left out, so a new claim starts with its default of 0 and waits to
        // be fetched.
        auto put = Prepare(db,
                           "INSERT OR REPLACE INTO nova_claim (object_id, week_start, turn, rank, score, rate,"
                           " leader_card, reward) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        sqlite3_bind_int64(put.get(), 1, t.objectId);
        sqlite3_bind_int64(put.get(), 2, week);
        sqlite3_bind_int64(put.get(), 3, turn);
        sqlite3_bind_int64(put.get(), 4, place);
        sqlite3_bind_int64(put.get(), 5, t.score);
        sqlite3_bind_double(put.get(), 6, rate);
        sqlite3_bind_text(put.get(), 7, card.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(put.get(), 8, reward.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(db, put.get());
      }
      // This mark keeps later calls from settling the week again. It shares the transaction with
      // the claims, so neither can be stored without the other.
      auto mark = Prepare(db, "INSERT INTO nova_settled (week_start, turn) VALUES (?, ?)");
      sqlite3_bind_int64(mark.get(), 1, week);
      sqlite3_bind_int64(mark.get(), 2, turn);
      StepDone(db, mark.get());
      Exec(db, "COMMIT");
    } catch (...) {
      // The failing week stays unmarked and is tried again by the next rank or reward call; weeks
      // committed earlier in the loop remain settled.
      Exec(db, "ROLLBACK");
      throw;
    }
  }
}

// Whether the player's claim of the week just ended waits to be taken.
bool RewardWaiting(sqlite3* db, int64_t objectId, int64_t lastWeek) {
  auto stmt = Prepare(db, "SELECT 1 FROM nova_claim WHERE object_id = ? AND week_start = ? AND taken = 0");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  sqlite3_bind_int64(stmt.get(), 2, lastWeek);
  return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

// [user, token]: the player's place in the week by the summed day scores of
// all players who have played it (0 first, ties share a place), the place as
// a percentage of them, the total, and whether the reward of the week just
// ended waits to be claimed; no place (-1) before a first play. The rows
// list the leading players.
CommandAnswer NovaRank(const CommandCall& call, const Rankings& rankings, CardModule& cards) {
  call.ExpectCount(2);
  const PlayerRow me = call.User();
  sqlite3* db = call.state.db();
  // Must come before the queries: it creates the tables and writes last week's claim, which
  // isReceived below depends on.
  Settle(call, rankings, cards);
  const int64_t weekStart = LeagueWeekStartMs(call.state.Now());
  const std::vector<Total> totals = WeekTotals(db, weekStart);
  int64_t rank = -1;
  int64_t total = 0;
  double rate = 0;
  for (const Total& t : totals)
    if (t.objectId == me.objectId) {
      total = t.score;
      rank = PlaceOf(totals, t.score);
      rate = RateOf(rank, totals.size());
    }
  JsonText json;
  auto& w = json.w();
  w.StartObject();
  json.Key("rank");
  w.Int64(rank);
  json.Key("rate");
  w.Double(rate);
  json.Key("totalScore");
  w.Int64(total);
  json.Key("isReceived");
  // True while last week's claim exists and is untaken, false once it has been fetched or if there
  // is none.
  w.Bool(RewardWaiting(db, me.objectId, weekStart - league::kWeekMs));
  json.Key("rankList");
  w.StartArray();
  constexpr size_t kRows = 50;
  for (size_t i = 0; i < totals.size() && i < kRows; ++i) {
    const auto player = call.state.Find(totals[i].objectId);
    // A total whose player is not found is left out without a replacement, so the list can be
    // shorter than 50. The ranks of the others still count it.
    if (!player) continue;
    w.StartObject();
    json.Key("totalScore");
    w.Int64(totals[i].score);
    json.Key("rank");
    w.Int64(PlaceOf(totals, totals[i].score));
    json.Key("shardID");
    w.Int(0);
    json.Key("profileCode");
    w.Null();
    json.Key("objectID");
    w.Int64(player->objectId);
    json.Key("specialUserCode");
    w.Int(0);
    json.Key("nickname");
    json.String(player->nickname);
    json.Key("leaderCard");
    w.Null();
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  CommandAnswer answer;
  answer.resultJson = json.Text();
  return answer;
}

// [user, token]: the reward of the nova week just ended, once: its number,
// the player's place, total, rate, leader card and the grants given at the
// week's end. Before any claim of that week -11001, a second call -11003.
CommandAnswer VintreStageReward(const CommandCall& call, const Rankings& rankings, CardModule& cards) {
  call.ExpectCount(2);
  const PlayerRow me = call.User();
  sqlite3* db = call.state.db();
  // A player's first call after the week's end may be the one that settles it, so this has to run
  // before the claim is looked up.
  Settle(call, rankings, cards);
  const int64_t lastWeek = LeagueWeekStartMs(call.state.Now()) - league::kWeekMs;
  auto read = Prepare(db,
                      "SELECT turn, rank, score, rate, leader_card, reward, taken FROM nova_claim"
                      " WHERE object_id = ? AND week_start = ?");
  sqlite3_bind_int64(read.get(), 1, me.objectId);
  sqlite3_bind_int64(read.get(), 2, lastWeek);
  if (sqlite3_step(read.get()) != SQLITE_ROW) throw CommandError(kNotRewardTiming, "no nova reward of the week just ended");
  if (sqlite3_column_int(read.get(), 6) != 0) throw CommandError(kHaveReward, "the nova reward was taken");
  // Both text columns are declared NOT NULL and hold JSON written by Settle, so they go into the
  // answer without quoting or escaping.
  auto text = [&](int column) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(read.get(), column))); };
  const std::string result = "{\"turn\":" + std::to_string(sqlite3_column_int64(read.get(), 0)) +
                             ",\"rank\":" + std::to_string(sqlite3_column_int64(read.get(), 1)) +
                             ",\"score\":" + std::to_string(sqlite3_column_int64(read.get(), 2)) + ",\"rate\":" +
                             [&] {
                               JsonText r;
                               r.w().Double(sqlite3_column_double(read.get(), 3));
                               return r.Text();
                             }() +
                             ",\"leaderCard\":" + text(4) + ",\"reward\":" + text(5) + "}";
  // The answer is complete by now; column values can no longer be read once the statement is
  // released.
  read.reset();
  // The rewards were granted at settlement, so only the mark changes here. The taken = 0 condition
  // and the change count below let one of two simultaneous calls succeed, while the other gets
  // -11003.
  auto mark = Prepare(db, "UPDATE nova_claim SET taken = 1 WHERE object_id = ? AND week_start = ? AND taken = 0");
  sqlite3_bind_int64(mark.get(), 1, me.objectId);
  sqlite3_bind_int64(mark.get(), 2, lastWeek);
  StepDone(db, mark.get());
  if (sqlite3_changes(db) != 1) throw CommandError(kHaveReward, "the nova reward was taken");
  CommandAnswer answer;
  answer.resultJson = result;
  return answer;
}

}  // namespace

int32_t NovaCommonValue(const MasterData* master, int64_t code, int32_t index) {
  const rapidjson::Value* row = master ? master->Find("CommonData", code) : nullptr;
  if (!row) return 0;
  // Index 0 reads the field "iV01" and index 2 reads "iV03".
  const std::string key = "iV0" + std::to_string(index + 1);
  const auto it = row->FindMember(key.c_str());
  return it != row->MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

NovaToday NovaTodayOf(const CommandCall& call, int64_t objectId, int64_t at) {
  // Creates the tables for callers outside the command handlers. PlayerWeek may then draw the
  // week's songs in a transaction of its own, so none may be open here.
  Schema(call.state.db());
  NovaToday today;
  today.weekStart = LeagueWeekStartMs(at);
  today.day = Today(at, today.weekStart);
  const std::vector<Day> days = PlayerWeek(call, objectId, today.weekStart);
  const Day& d = days[static_cast<size_t>(today.day - 1)];
  today.music = d.music;
  today.count = d.count;
  return today;
}

void CountNovaPlay(const CommandCall& call, int64_t objectId, const NovaToday& today) {
  // Uses the week and day fixed in `today` instead of the clock, so a play is counted on the day
  // it was looked up for even past midnight. The row is read again to keep its latest score and
  // changes; today.count is left as it was. Schema is not called here, so the tables must exist
  // already, as they do after NovaTodayOf.
  Day d = PlayerWeek(call, objectId, today.weekStart)[static_cast<size_t>(today.day - 1)];
  ++d.count;
  PutDay(call.state.db(), objectId, today.weekStart, today.day, d);
}

void KeepNovaScore(const CommandCall& call, int64_t objectId, int64_t startedAt, int64_t score) {
  Schema(call.state.db());
  // The start time picks the week and day: a play begun before midnight and finished after it
  // still counts for the earlier day.
  const int64_t weekStart = LeagueWeekStartMs(startedAt);
  const int32_t day = Today(startedAt, weekStart);
  Day d = PlayerWeek(call, objectId, weekStart)[static_cast<size_t>(day - 1)];
  // An equal or lower score writes nothing, so a score of 0 on an untouched day creates no row.
  if (score <= d.score) return;
  d.score = score;
  PutDay(call.state.db(), objectId, weekStart, day, d);
}

const rapidjson::Value* nova::RewardRowOf(const MasterData* master, int64_t place, double rate) {
  if (!master) return nullptr;
  const rapidjson::Value* byRate = nullptr;
  int64_t byRateMax = 0;
  for (const rapidjson::Value* row : master->Rows("VintreStageRewardData")) {
    const int64_t gradeMax = OptionalInt(*row, "gradeMax").value_or(0);
    if (gradeMax >= 1) {
      // With gradeMin 1 and gradeMax 3 the row covers place + 1 = 2 and 3, that is places 1 and 2.
      // The first match returns at once and so beats any percentage row, wherever that stands in
      // the table.
      if (OptionalInt(*row, "gradeMin").value_or(0) < place + 1 && place + 1 <= gradeMax) return row;
      continue;
    }
    const int64_t rangeMax = OptionalInt(*row, "rangeMax").value_or(0);
    if (rangeMax <= 0 || rate > static_cast<double>(rangeMax)) continue;
    // For a rate of 12.5 and upper bounds of 10, 30 and 50, the first is skipped as too small and
    // 30 wins over 50. Of two rows with the same bound the earlier one stays.
    if (!byRate || rangeMax < byRateMax) {
      byRate = row;
      byRateMax = rangeMax;
    }
  }
  return byRate;
}

void AddNovaLeagueCommands(CommandTable& table, const Rankings& rankings, CardModule& cards) {
  table.Add("NovaLeague", "getWeekPlayMusic", WeekPlayMusic);
  table.Add("NovaLeague", "changeMusic", ChangeMusic);
  // The two lambdas hold references, so `rankings` and `cards` must live as long as the table can
  // still run these commands.
  table.Add("NovaLeague", "getRank",
            [&rankings, &cards](const CommandCall& call) { return NovaRank(call, rankings, cards); });
  table.Add("NovaLeague", "getVintreStageReword",
            [&rankings, &cards](const CommandCall& call) { return VintreStageReward(call, rankings, cards); });
}

}  // namespace gn::devserver
