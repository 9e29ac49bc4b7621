#include "devserver/nova_league_commands.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "devserver/command_rows.h"
#include "devserver/command_table.h"
#include "devserver/league_commands.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"
#include "devserver/wallet.h"

namespace gn::devserver {
namespace {

using sql::Exec;
using sql::Prepare;
using sql::StepDone;

constexpr int32_t kDays = 7;
constexpr int64_t kChangeClosingMs = 30LL * 60 * 1000;
constexpr int32_t kNotEnoughDiamond = -6001;
// Common values: the change prices (their list) and how many of them count.
constexpr int64_t kChangeCost = 0;
constexpr int64_t kChangeCostNumber = 1;

void Schema(sqlite3* db) {
  Exec(db,
       "CREATE TABLE IF NOT EXISTS nova_week ("
       " week_start INTEGER NOT NULL, day INTEGER NOT NULL, music INTEGER NOT NULL,"
       " PRIMARY KEY (week_start, day));"
       "CREATE TABLE IF NOT EXISTS nova_day ("
       " object_id INTEGER NOT NULL, week_start INTEGER NOT NULL, day INTEGER NOT NULL,"
       " music INTEGER NOT NULL, score INTEGER NOT NULL DEFAULT 0, play_count INTEGER NOT NULL DEFAULT 0,"
       " change_count INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (object_id, week_start, day))");
}

// The playable songs of the catalogue, in code order.
std::vector<int32_t> Catalogue(const MasterData* master) {
  std::vector<int32_t> codes;
  if (!master) return codes;
  for (const rapidjson::Value* row : master->Rows("MusicData")) {
    const auto locked = row->FindMember("isLocked");
    if (locked != row->MemberEnd() && locked->value.IsBool() && locked->value.GetBool()) continue;
    codes.push_back((*row)["code"].GetInt());
  }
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
  if (static_cast<int32_t>(songs.size()) == kDays) return songs;

  std::vector<int32_t> pool = Catalogue(call.master);
  if (static_cast<int32_t>(pool.size()) < kDays) throw CommandError(kCodeExcept, "too few songs for a nova week");
  std::mt19937_64 draw(static_cast<uint64_t>(weekStart));
  std::shuffle(pool.begin(), pool.end(), draw);
  songs.assign(pool.begin(), pool.begin() + kDays);
  Exec(db, "BEGIN");
  try {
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

struct Day {
  int32_t music = 0;
  int64_t score = 0;
  int32_t count = 0;
  int32_t changeCount = 0;
};

// The player's week: the week's songs with the player's own changes and plays.
std::vector<Day> PlayerWeek(const CommandCall& call, int64_t objectId, int64_t weekStart) {
  const std::vector<int32_t> songs = WeekSongs(call, weekStart);
  std::vector<Day> days(songs.size());
  for (size_t i = 0; i < songs.size(); ++i) days[i].music = songs[i];
  auto read = Prepare(call.state.db(),
                      "SELECT day, music, score, play_count, change_count FROM nova_day"
                      " WHERE object_id = ? AND week_start = ?");
  sqlite3_bind_int64(read.get(), 1, objectId);
  sqlite3_bind_int64(read.get(), 2, weekStart);
  while (sqlite3_step(read.get()) == SQLITE_ROW) {
    const int32_t day = sqlite3_column_int(read.get(), 0);
    if (day < 1 || day > static_cast<int32_t>(days.size())) continue;
    Day& d = days[static_cast<size_t>(day - 1)];
    d.music = sqlite3_column_int(read.get(), 1);
    d.score = sqlite3_column_int64(read.get(), 2);
    d.count = sqlite3_column_int(read.get(), 3);
    d.changeCount = sqlite3_column_int(read.get(), 4);
  }
  return days;
}

int32_t Today(int64_t now, int64_t weekStart) {
  return static_cast<int32_t>(std::clamp<int64_t>((now - weekStart) / league::kDayMs + 1, 1, kDays));
}

std::string DayJson(const Day& d) {
  return "{\"music\":" + std::to_string(d.music) + ",\"score\":" + std::to_string(d.score) +
         ",\"count\":" + std::to_string(d.count) + ",\"changeCount\":" + std::to_string(d.changeCount) + "}";
}

int32_t CommonValue(const MasterData* master, int64_t code, int32_t index) {
  const rapidjson::Value* row = master ? master->Find("CommonData", code) : nullptr;
  if (!row) return 0;
  const std::string key = "iV0" + std::to_string(index + 1);
  const auto it = row->FindMember(key.c_str());
  return it != row->MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

// The price of the next change after `changeCount` changes: the change
// prices' entry at min(changes, count - 1); free without a price list.
int32_t ChangePrice(const MasterData* master, int32_t changeCount) {
  const int32_t count = std::min(CommonValue(master, kChangeCostNumber, 0), 5);
  if (count < 1) return 0;
  return CommonValue(master, kChangeCost, std::min(changeCount, count - 1));
}

// [user, token]: the player's week and today's day.
CommandAnswer WeekPlayMusic(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow row = call.User();
  Schema(call.state.db());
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
  if (weekStart + league::kWeekMs - now <= kChangeClosingMs) throw CommandError(kCodeExcept, "the week is closing");
  const std::vector<Day> days = PlayerWeek(call, row.objectId, weekStart);
  const int32_t today = Today(now, weekStart);
  Day day = days[static_cast<size_t>(today - 1)];

  std::vector<int32_t> pool;
  for (const int32_t code : Catalogue(call.master)) {
    const bool inWeek = std::any_of(days.begin(), days.end(), [code](const Day& d) { return d.music == code; });
    if (!inWeek) pool.push_back(code);
  }
  if (pool.empty()) throw CommandError(kCodeExcept, "no song left to change to");

  const int32_t price = ChangePrice(call.master, day.changeCount);
  Exec(db, "BEGIN");
  try {
    if (price > 0 && !Wallet(db).Spend(row.objectId, "freeDiamond", "diamond", price))
      throw CommandError(kNotEnoughDiamond, "not enough diamonds");
    std::mt19937_64 draw(static_cast<uint64_t>(now) ^ static_cast<uint64_t>(row.objectId));
    day.music = pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(draw)];
    ++day.changeCount;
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
  answer.resultJson = "{\"day\":" + std::to_string(today) + "," + DayJson(day).substr(1);
  return answer;
}

}  // namespace

void AddNovaLeagueCommands(CommandTable& table) {
  table.Add("NovaLeague", "getWeekPlayMusic", WeekPlayMusic);
  table.Add("NovaLeague", "changeMusic", ChangeMusic);
}

}  // namespace gn::devserver
