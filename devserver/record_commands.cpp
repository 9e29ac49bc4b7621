// Game.getMyRecords and Game.getMyWorldRecords, computed from the plays kept.
#include <ctime>

#include "devserver/command_rows.h"
#include "devserver/json_text.h"
#include "devserver/player_state.h"
#include "devserver/rankings.h"
#include "devserver/sql.h"

namespace gn::devserver {

namespace {

// Added before a time is split into calendar fields and taken off again when a month start is
// turned back into Unix time. YearMonthOf and MonthStartMs must use the same offset, or a play
// near midnight would be listed under one month and labelled with another.
constexpr int64_t kWallOffsetMs = 9LL * 3600 * 1000;  // the server's wall clock is UTC+9

// "yyyyMM" of a time on the server's wall clock.
int32_t YearMonthOf(int64_t ms) {
  // Shifting the time first and then reading it as UTC gives the wall-clock date whatever time
  // zone the host is set to. For example 2024-01-31 15:00 UTC becomes 2024-02-01 00:00.
  const std::time_t seconds = static_cast<std::time_t>((ms + kWallOffsetMs) / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  // tm_year counts from 1900 and tm_mon from 0, so February 2024 gives (124 + 1900) * 100 + 1 + 1
  // = 202402.
  return (parts.tm_year + 1900) * 100 + parts.tm_mon + 1;
}

// The first instant of a wall-clock month, Unix ms.
int64_t MonthStartMs(int32_t year, int32_t month) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = 1;
  // timegm reads the fields as UTC, so the offset is subtracted to reach the real instant:
  // February 2024 starts at 2024-01-31 15:00 UTC.
  return static_cast<int64_t>(timegm(&parts)) * 1000 - kWallOffsetMs;
}

// What Fold makes of a list of plays and WriteRecord sends. The score, time and month come from
// one play, while the grades may come from others; an empty grade means no graded play at that
// difficulty.
struct MonthBest {
  int32_t yearMonth = 0;
  int32_t highscore = 0;
  int64_t updatedAt = 0;
  std::optional<int32_t> grades[3];
};

void WriteRecord(JsonText& j, int32_t musicId, const MonthBest& best) {
  auto& w = j.w();
  w.StartObject();
  j.Key("musicID");
  w.Int(musicId);
  j.Key("highscore");
  w.Int(best.highscore);
  const char* keys[3] = {"easyScoreGrade", "normalScoreGrade", "hardScoreGrade"};
  for (int d = 0; d < 3; ++d) {
    j.Key(keys[d]);
    // A difficulty without a grade is written as null, so the three grade keys are present in
    // every record.
    if (best.grades[d]) {
      w.Int(*best.grades[d]);
    } else {
      w.Null();
    }
  }
  j.Key("updatedAt");
  w.Int64(best.updatedAt);
  j.Key("yearMonth");
  j.String(std::to_string(best.yearMonth));
  w.EndObject();
}

// The player's plays of a song in [from, to], best first.
std::vector<PlayRow> PlaysOf(PlayerState& state, int64_t objectId, int32_t musicId, int64_t from, int64_t to) {
  // Both ends of the range are included, so callers pass the last millisecond they want. Fold
  // relies on this order: the best score comes first and, among equal scores, the earliest play.
  auto stmt = sql::Prepare(state.db(),
                           "SELECT difficult, score, grade, played_at FROM play WHERE object_id = ? AND music_id = ?"
                           " AND played_at >= ? AND played_at <= ? ORDER BY score DESC, played_at ASC");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  sqlite3_bind_int(stmt.get(), 2, musicId);
  sqlite3_bind_int64(stmt.get(), 3, from);
  sqlite3_bind_int64(stmt.get(), 4, to);
  std::vector<PlayRow> out;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    PlayRow p;
    p.difficult = sqlite3_column_int(stmt.get(), 0);
    p.score = sqlite3_column_int(stmt.get(), 1);
    // sqlite3_column_int reads NULL as 0, which would pass for a real grade, so the type is
    // checked first.
    if (sqlite3_column_type(stmt.get(), 2) != SQLITE_NULL) p.grade = sqlite3_column_int(stmt.get(), 2);
    p.playedAt = sqlite3_column_int64(stmt.get(), 3);
    out.push_back(p);
  }
  return out;
}

// The best play of the list, with the highest grade reached at each difficulty.
MonthBest Fold(const std::vector<PlayRow>& plays) {
  MonthBest best;
  if (plays.empty()) return best;
  // The first row is the best play over all difficulties together. With 900 points at time 5 and
  // again at time 9, updatedAt is 5.
  best.highscore = plays.front().score;
  best.updatedAt = plays.front().playedAt;
  best.yearMonth = YearMonthOf(plays.front().playedAt);
  for (const PlayRow& p : plays) {
    // A play without a grade still counts for the highscore above. The range check keeps the index
    // inside the three slots.
    if (!p.grade || p.difficult < 0 || p.difficult > 2) continue;
    auto& slot = best.grades[p.difficult];
    // Grades 2 and then 4 at one difficulty leave 4, even if the play with grade 2 scored more.
    if (!slot || *slot < *p.grade) slot = p.grade;
  }
  return best;
}

// [user, token, musicID, year "yyyy"]: the best of each month of the year.
CommandAnswer GetMyRecords(const CommandCall& call) {
  call.ExpectCount(4);
  const PlayerRow row = call.User();
  const int32_t musicId = static_cast<int32_t>(call.Int(2));
  const std::string year = call.Text(3);
  // With exactly four digits std::stoi cannot throw, and the year stays within 0 to 9999.
  if (year.size() != 4 || year.find_first_not_of("0123456789") != std::string::npos)
    throw CommandError(-1000, "the year is not four digits");
  const int32_t y = std::stoi(year);
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  j.Key("myRecordList");
  w.StartArray();
  for (int32_t month = 1; month <= 12; ++month) {
    const int64_t from = MonthStartMs(y, month);
    // One millisecond before the next month starts, because PlaysOf includes its upper end;
    // without the - 1 a play at exactly midnight on the 1st would count in two months. December
    // ends at January of the next year.
    const int64_t to = (month == 12 ? MonthStartMs(y + 1, 1) : MonthStartMs(y, month + 1)) - 1;
    const auto plays = PlaysOf(call.state, row.objectId, musicId, from, to);
    // Months without plays are left out, so the list holds 0 to 12 records in calendar order.
    if (!plays.empty()) WriteRecord(j, musicId, Fold(plays));
  }
  w.EndArray();
  w.EndObject();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}

// [user, token, musicID, worldRecordCode]: the player's best in the event,
// its 0-based rank (-1 without a play) and the number of players ranked.
CommandAnswer GetMyWorldRecords(const CommandCall& call, const Rankings& rankings) {
  call.ExpectCount(4);
  const PlayerRow row = call.User();
  const int32_t musicId = static_cast<int32_t>(call.Int(2));
  const int32_t eventCode = static_cast<int32_t>(call.Int(3));
  const auto window = rankings.EventWindow(eventCode);
  std::vector<BestPlay> best;
  // Without a window for the event the list stays empty, and the answer is no record, rank -1 and
  // a count of 0.
  if (window) best = rankings.Best(musicId, *window);
  int32_t rank = -1;
  for (size_t i = 0; i < best.size(); ++i)
    if (best[i].objectId == row.objectId) rank = static_cast<int32_t>(i);
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  j.Key("myRecordList");
  w.StartArray();
  // A rank of 0 or more needs a row in `best`, which is filled only when the window exists, so
  // `window` can be dereferenced here. The plays are read over that same window.
  if (rank >= 0) WriteRecord(j, musicId, Fold(PlaysOf(call.state, row.objectId, musicId, window->from, window->to)));
  w.EndArray();
  j.Key("rank");
  w.Int(rank);
  j.Key("musicPlayCount");
  w.Int(static_cast<int>(best.size()));
  w.EndObject();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}

}  // namespace

void AddRecordCommands(CommandTable& table, Rankings& rankings) {
  table.Add("Game", "getMyRecords", GetMyRecords);
  // The handler keeps a reference to `rankings`, which must therefore outlive the table's use of
  // it.
  table.Add("Game", "getMyWorldRecords",
            [&rankings](const CommandCall& call) { return GetMyWorldRecords(call, rankings); });
}

}  // namespace gn::devserver
