#include "devserver/nova_league_commands.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "devserver/command_rows.h"
#include "devserver/command_table.h"
#include "devserver/json_text.h"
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

// The price of the next change after `changeCount` changes: the change
// prices' entry at min(changes, count - 1); free without a price list.
int32_t ChangePrice(const MasterData* master, int32_t changeCount) {
  const int32_t count = std::min(NovaCommonValue(master, kChangeCostNumber, 0), 5);
  if (count < 1) return 0;
  return NovaCommonValue(master, kChangeCost, std::min(changeCount, count - 1));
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

// Writes a day of the player's week whole.
void PutDay(sqlite3* db, int64_t objectId, int64_t weekStart, int32_t day, const Day& d) {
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

// [user, token]: the player's place in the week by the summed day scores of
// all players who have played it (0 first, ties share a place), the place as
// a percentage of them, and the total; no place (-1) before a first play.
// The rows list the leading players.
CommandAnswer NovaRank(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow me = call.User();
  sqlite3* db = call.state.db();
  Schema(db);
  const int64_t weekStart = LeagueWeekStartMs(call.state.Now());
  struct Total {
    int64_t objectId = 0;
    int64_t score = 0;
  };
  std::vector<Total> totals;
  auto read = Prepare(db,
                      "SELECT object_id, SUM(score) FROM nova_day WHERE week_start = ?"
                      " GROUP BY object_id HAVING SUM(play_count) > 0 ORDER BY SUM(score) DESC, object_id");
  sqlite3_bind_int64(read.get(), 1, weekStart);
  while (sqlite3_step(read.get()) == SQLITE_ROW)
    totals.push_back({sqlite3_column_int64(read.get(), 0), sqlite3_column_int64(read.get(), 1)});
  // The place of a total: how many players scored more.
  auto placeOf = [&totals](int64_t score) {
    return static_cast<int64_t>(
        std::count_if(totals.begin(), totals.end(), [score](const Total& t) { return t.score > score; }));
  };
  int64_t rank = -1;
  int64_t total = 0;
  double rate = 0;
  for (const Total& t : totals)
    if (t.objectId == me.objectId) {
      total = t.score;
      rank = placeOf(t.score);
      rate = static_cast<double>(rank + 1) * 100.0 / static_cast<double>(totals.size());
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
  w.Bool(false);
  json.Key("rankList");
  w.StartArray();
  constexpr size_t kRows = 50;
  for (size_t i = 0; i < totals.size() && i < kRows; ++i) {
    const auto player = call.state.Find(totals[i].objectId);
    if (!player) continue;
    w.StartObject();
    json.Key("totalScore");
    w.Int64(totals[i].score);
    json.Key("rank");
    w.Int64(placeOf(totals[i].score));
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

}  // namespace

int32_t NovaCommonValue(const MasterData* master, int64_t code, int32_t index) {
  const rapidjson::Value* row = master ? master->Find("CommonData", code) : nullptr;
  if (!row) return 0;
  const std::string key = "iV0" + std::to_string(index + 1);
  const auto it = row->FindMember(key.c_str());
  return it != row->MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

NovaToday NovaTodayOf(const CommandCall& call, int64_t objectId, int64_t at) {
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
  Day d = PlayerWeek(call, objectId, today.weekStart)[static_cast<size_t>(today.day - 1)];
  ++d.count;
  PutDay(call.state.db(), objectId, today.weekStart, today.day, d);
}

void KeepNovaScore(const CommandCall& call, int64_t objectId, int64_t startedAt, int64_t score) {
  Schema(call.state.db());
  const int64_t weekStart = LeagueWeekStartMs(startedAt);
  const int32_t day = Today(startedAt, weekStart);
  Day d = PlayerWeek(call, objectId, weekStart)[static_cast<size_t>(day - 1)];
  if (score <= d.score) return;
  d.score = score;
  PutDay(call.state.db(), objectId, weekStart, day, d);
}

void AddNovaLeagueCommands(CommandTable& table) {
  table.Add("NovaLeague", "getWeekPlayMusic", WeekPlayMusic);
  table.Add("NovaLeague", "changeMusic", ChangeMusic);
  table.Add("NovaLeague", "getRank", NovaRank);
}

}  // namespace gn::devserver
