// The weekly league's rows. A league week runs from Monday 00:00 to the next
// Monday 00:00 of the server's wall clock (UTC+9). Every player has a class
// (the lowest for a new player) and, in each week it asks, one group of its
// class of at most the master data's member count (setting 17, else 20): the
// first group of the class with room, else a new one. A member's week score
// is the sum of its five best song scores among the week's plays, and its
// update time the completion that last raised that sum. With the rival
// setting on, the sample rival accounts join the group of the first player
// who forms one in a week.
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "devserver/command_rows.h"
#include "devserver/league_commands.h"
#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/rankings.h"
#include "devserver/sql.h"

namespace gn::devserver {

using sql::Exec;
using sql::Prepare;
using sql::StepDone;
using namespace league;

namespace {
constexpr int64_t kServerZoneMs = 9LL * 3600 * 1000;
}  // namespace

// Runs before each rank answer and each rival mark, so it has to be harmless on existing tables.
// The primary key of league_member gives a player at most one group per week, and the index serves
// the searches by week, class and group.
void league::Schema(sqlite3* db) {
  Exec(db,
       "CREATE TABLE IF NOT EXISTS league_player (object_id INTEGER PRIMARY KEY, league_class INTEGER NOT NULL);"
       "CREATE TABLE IF NOT EXISTS league_member ("
       " week_start INTEGER NOT NULL, object_id INTEGER NOT NULL, league_class INTEGER NOT NULL,"
       " group_no INTEGER NOT NULL, PRIMARY KEY (week_start, object_id));"
       "CREATE INDEX IF NOT EXISTS league_group ON league_member (week_start, league_class, group_no);"
       "CREATE TABLE IF NOT EXISTS seed_rival (object_id INTEGER PRIMARY KEY)");
}

// The start of the league week holding `nowMs`: Monday 00:00 at UTC+9.
int64_t LeagueWeekStartMs(int64_t nowMs) {
  // Example: nowMs = 0 is Thursday 09:00 at UTC+9, so days is 0 and weekday is 3. The result is -3
  // days less 9 hours, -291600000, which is Monday 1969-12-29 00:00 at UTC+9. The zone is added to
  // find the day and taken off again, so the result is a plain UTC time.
  const int64_t wall = nowMs + kServerZoneMs;
  int64_t days = wall / kDayMs;
  // Integer division cuts toward zero, so times before 1970 need one day less: a wall time of -1
  // gives 0 here and belongs to day -1.
  if (wall % kDayMs < 0) --days;
  // The second + 7 and % 7 keep negative days in 0 to 6: day -4 gives -1 first and then 6, a
  // Sunday.
  const int64_t weekday = ((days + 3) % 7 + 7) % 7;  // 1970-01-01 was a Thursday; 0 is Monday
  return (days - weekday) * kDayMs - kServerZoneMs;
}

// The five best songs of the player's plays in [from, to), each song at its
// best score (its earliest play of that score).
WeekScore league::ScoreOf(sqlite3* db, int64_t objectId, int64_t from, int64_t to) {
  // The window function numbers the plays of each song from the best score down, and n = 1 keeps
  // one play per song. On equal scores the earlier play wins, so repeating a best score does not
  // move its time.
  auto stmt = Prepare(db,
                      "SELECT music_id, score, played_at FROM ("
                      " SELECT music_id, score, played_at, ROW_NUMBER() OVER ("
                      "  PARTITION BY music_id ORDER BY score DESC, played_at ASC) AS n"
                      " FROM play WHERE object_id = ? AND played_at >= ? AND played_at < ?)"
                      " WHERE n = 1 ORDER BY score DESC, played_at ASC, music_id ASC LIMIT 5");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  sqlite3_bind_int64(stmt.get(), 2, from);
  sqlite3_bind_int64(stmt.get(), 3, to);
  WeekScore week;
  // The loop bound keeps the writes inside the arrays even if the query's LIMIT and kSongsCounted
  // come to differ. With fewer songs played, the remaining slots keep the initial values of
  // WeekScore.
  for (int i = 0; i < kSongsCounted && sqlite3_step(stmt.get()) == SQLITE_ROW; ++i) {
    week.songs[i] = sqlite3_column_int(stmt.get(), 0);
    week.scores[i] = sqlite3_column_int(stmt.get(), 1);
    week.total += week.scores[i];
    // The latest time among the counted songs: best plays made at 100, 300 and 200 give 300.
    week.updatedAt = std::max<int64_t>(week.updatedAt, sqlite3_column_int64(stmt.get(), 2));
  }
  return week;
}

// Falls back to 20 when there is no master data, no such row, no integer in it, or a value of 0 or
// less. The result is thus at least 1, so a new group has room for the player who opens it.
int32_t league::MaxMembers(const MasterData* master) {
  const rapidjson::Value* row = master ? master->Find("GameConfigData", 17) : nullptr;
  if (row) {
    const auto value = row->FindMember("integerValue");
    if (value != row->MemberEnd() && value->value.IsInt() && value->value.GetInt() > 0) return value->value.GetInt();
  }
  return 20;
}

// Reading the class also creates it: an unknown player is stored with class 0. Callers therefore
// need a database they may write to.
int32_t league::ClassOf(sqlite3* db, int64_t objectId) {
  auto find = Prepare(db, "SELECT league_class FROM league_player WHERE object_id = ?");
  sqlite3_bind_int64(find.get(), 1, objectId);
  if (sqlite3_step(find.get()) == SQLITE_ROW) return sqlite3_column_int(find.get(), 0);
  auto insert = Prepare(db, "INSERT INTO league_player (object_id, league_class) VALUES (?, 0)");
  sqlite3_bind_int64(insert.get(), 1, objectId);
  StepDone(db, insert.get());
  return 0;
}

void league::SetClass(sqlite3* db, int64_t objectId, int32_t leagueClass) {
  // Called for its side effect: it makes sure the row exists, as the UPDATE would otherwise match
  // nothing for a new player. Memberships already written keep the class they were made with.
  ClassOf(db, objectId);
  auto stmt = Prepare(db, "UPDATE league_player SET league_class = ? WHERE object_id = ?");
  sqlite3_bind_int(stmt.get(), 1, leagueClass);
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  StepDone(db, stmt.get());
}

// Answers the class stored with the week's membership, which can differ from the current one in
// league_player after SetClass. No value means the player has no group that week.
std::optional<int32_t> league::MemberClass(sqlite3* db, int64_t weekStart, int64_t objectId) {
  auto stmt = Prepare(db, "SELECT league_class FROM league_member WHERE week_start = ? AND object_id = ?");
  sqlite3_bind_int64(stmt.get(), 1, weekStart);
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int(stmt.get(), 0);
}

std::optional<int32_t> league::GroupOf(sqlite3* db, int64_t weekStart, int64_t objectId) {
  auto stmt = Prepare(db, "SELECT group_no FROM league_member WHERE week_start = ? AND object_id = ?");
  sqlite3_bind_int64(stmt.get(), 1, weekStart);
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int(stmt.get(), 0);
}

namespace {

int32_t MemberCount(sqlite3* db, int64_t weekStart, int32_t leagueClass, int32_t group) {
  auto stmt = Prepare(db,
                      "SELECT COUNT(*) FROM league_member WHERE week_start = ? AND league_class = ? AND group_no = ?");
  sqlite3_bind_int64(stmt.get(), 1, weekStart);
  sqlite3_bind_int(stmt.get(), 2, leagueClass);
  sqlite3_bind_int(stmt.get(), 3, group);
  return sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int(stmt.get(), 0) : 0;
}

void Join(sqlite3* db, int64_t weekStart, int64_t objectId, int32_t leagueClass, int32_t group) {
  auto stmt = Prepare(db,
                      "INSERT INTO league_member (week_start, object_id, league_class, group_no) VALUES (?, ?, ?, ?)");
  sqlite3_bind_int64(stmt.get(), 1, weekStart);
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  sqlite3_bind_int(stmt.get(), 3, leagueClass);
  sqlite3_bind_int(stmt.get(), 4, group);
  StepDone(db, stmt.get());
}

// The player's group this week, formed on its first question of the week.
int32_t EnsureGroup(sqlite3* db, int64_t weekStart, int64_t objectId, int32_t leagueClass, int32_t maxMembers,
                    bool seedRivals) {
  // An existing membership is returned as it is, which makes repeated calls harmless; a second
  // insert for the same week would break the primary key.
  if (auto group = GroupOf(db, weekStart, objectId)) return *group;
  auto groups = Prepare(db,
                        "SELECT group_no, COUNT(*) FROM league_member WHERE week_start = ? AND league_class = ?"
                        " GROUP BY group_no ORDER BY group_no");
  sqlite3_bind_int64(groups.get(), 1, weekStart);
  sqlite3_bind_int(groups.get(), 2, leagueClass);
  std::optional<int32_t> room;
  int32_t last = -1;
  while (sqlite3_step(groups.get()) == SQLITE_ROW) {
    last = sqlite3_column_int(groups.get(), 0);
    // Keeps the lowest group with room while last runs on to the highest number. With a limit of
    // 20, groups 0, 1 and 2 of 20, 19 and 20 members give group 1; if all were full, the new group
    // would be 3. Without groups, last stays -1 and the first one is 0.
    if (!room && sqlite3_column_int(groups.get(), 1) < maxMembers) room = last;
  }
  const int32_t group = room.value_or(last + 1);
  Join(db, weekStart, objectId, leagueClass, group);
  if (seedRivals) {
    // The ids are collected first, so the inserts below do not run while this query is still being
    // stepped.
    std::vector<int64_t> rivals;
    auto list = Prepare(db, "SELECT object_id FROM seed_rival ORDER BY object_id");
    while (sqlite3_step(list.get()) == SQLITE_ROW) rivals.push_back(sqlite3_column_int64(list.get(), 0));
    for (int64_t rival : rivals) {
      // Skips the player itself and rivals already placed this week, so later joins do not move
      // them.
      if (rival == objectId || GroupOf(db, weekStart, rival)) continue;
      // Counted again for each rival, since every Join fills a place. Rivals left over stay
      // without a group until a later player's join offers them room.
      if (MemberCount(db, weekStart, leagueClass, group) >= maxMembers) break;
      // Gives the rival a class row if it has none. The membership itself takes the class of the
      // group, not the rival's own.
      ClassOf(db, rival);
      Join(db, weekStart, rival, leagueClass, group);
    }
  }
  return group;
}

}  // namespace

// Ordered by object id, not by score. WeekJson keeps the order it is given, so the ranking array
// of the answer is not sorted by score.
std::vector<int64_t> league::Members(sqlite3* db, int64_t weekStart, int32_t leagueClass, int32_t group) {
  auto stmt = Prepare(db,
                      "SELECT object_id FROM league_member WHERE week_start = ? AND league_class = ? AND group_no = ?"
                      " ORDER BY object_id");
  sqlite3_bind_int64(stmt.get(), 1, weekStart);
  sqlite3_bind_int(stmt.get(), 2, leagueClass);
  sqlite3_bind_int(stmt.get(), 3, group);
  std::vector<int64_t> out;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) out.push_back(sqlite3_column_int64(stmt.get(), 0));
  return out;
}

namespace {

// Last week's average week score of each class's members; 0 without members.
std::vector<int64_t> LastWeekAverages(sqlite3* db, int64_t weekStart) {
  // The previous week is the half-open span from here to weekStart, so a play exactly at weekStart
  // belongs to the new week.
  const int64_t from = weekStart - kWeekMs;
  std::vector<int64_t> sums(kClassCount, 0), counts(kClassCount, 0);
  auto stmt = Prepare(db, "SELECT object_id, league_class FROM league_member WHERE week_start = ?");
  sqlite3_bind_int64(stmt.get(), 1, from);
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    const int32_t c = sqlite3_column_int(stmt.get(), 1);
    // The class is used as an index, so a stored value outside the range is passed over instead of
    // reaching past the vectors.
    if (c < 0 || c >= kClassCount) continue;
    sums[static_cast<size_t>(c)] += ScoreOf(db, sqlite3_column_int64(stmt.get(), 0), from, weekStart).total;
    ++counts[static_cast<size_t>(c)];
  }
  // Members without plays add 0 to the sum but still count. The division drops the fraction:
  // totals of 100 and 51 give 75. The check on the count avoids dividing by zero for an empty
  // class.
  for (size_t c = 0; c < sums.size(); ++c) sums[c] = counts[c] > 0 ? sums[c] / counts[c] : 0;
  return sums;
}

void WriteMember(JsonText& j, const CommandCall& call, const Rankings& rankings, int64_t objectId,
                 const WeekScore& week) {
  auto& w = j.w();
  w.StartObject();
  league::WriteUserFields(j, call, rankings, objectId);
  j.Key("updatedAt");
  w.Int64(week.updatedAt);
  // Both name lists are indexed up to kSongsCounted, so raising that constant needs more names
  // here and a larger LIMIT in ScoreOf. Every pair is written, also for songs not played.
  static const char* const kMusic[] = {"music1ID", "music2ID", "music3ID", "music4ID", "music5ID"};
  static const char* const kScore[] = {"score1", "score2", "score3", "score4", "score5"};
  for (int i = 0; i < kSongsCounted; ++i) {
    j.Key(kMusic[i]);
    w.Int(week.songs[i]);
    j.Key(kScore[i]);
    w.Int(week.scores[i]);
  }
  j.Key("isArenaMember");
  w.Bool(false);
  w.EndObject();
}

CommandAnswer LeagueRank(const CommandCall& call, const Rankings& rankings, bool seedRivals) {
  call.ExpectCount(2);
  PlayerRow row = call.User();
  sqlite3* db = call.state.db();
  Schema(db);
  const int64_t weekStart = LeagueWeekStartMs(call.state.Now());
  // The class row, the player's place and the rivals' places are written in one transaction, so a
  // failure cannot leave a group half formed. EnsureGroup and its helpers open none of their own.
  Exec(db, "BEGIN");
  int32_t leagueClass = 0;
  std::vector<int64_t> members;
  try {
    leagueClass = ClassOf(db, row.objectId);
    const int32_t group = EnsureGroup(db, weekStart, row.objectId, leagueClass, MaxMembers(call.master), seedRivals);
    members = Members(db, weekStart, leagueClass, group);
    Exec(db, "COMMIT");
  } catch (...) {
    // Undone before the error travels on; otherwise the connection would stay inside the
    // transaction and the next BEGIN would fail.
    Exec(db, "ROLLBACK");
    throw;
  }
  CommandAnswer answer;
  // Scores and averages are read after the commit, so this slower, read-only part does not hold
  // the transaction open.
  answer.resultJson = WeekJson(call, rankings, weekStart, leagueClass, members);
  return answer;
}

}  // namespace

// Writes keys into an object the caller has already started and will end. A missing player gives
// an empty nickname, and a missing picture or leader card is written as null, so the keys are
// present either way.
void league::WriteUserFields(JsonText& j, const CommandCall& call, const Rankings& rankings, int64_t objectId) {
  auto& w = j.w();
  const auto player = call.state.Find(objectId);
  const PlayerLook look = rankings.Look(objectId);
  j.Key("objectID");
  w.Int64(objectId);
  j.Key("specialUserCode");
  w.Int(look.specialUserCode);
  j.Key("nickname");
  j.String(player ? player->nickname : std::string());
  j.Key("profileImage");
  if (look.profileCode) {
    w.Int(*look.profileCode);
  } else {
    w.Null();
  }
  j.Key("level");
  w.Int(1);
  j.Key("leaderCard");
  if (look.leaderCardId) {
    w.StartObject();
    j.Key("c");
    w.Int(*look.leaderCardId);
    j.Key("g");
    w.Int(look.leaderGrade);
    j.Key("l");
    w.Int(look.leaderLevel);
    w.EndObject();
  } else {
    w.Null();
  }
}

std::string league::WeekJson(const CommandCall& call, const Rankings& rankings, int64_t weekStart, int32_t leagueClass,
                             const std::vector<int64_t>& members) {
  sqlite3* db = call.state.db();
  const int64_t weekEnd = weekStart + kWeekMs;
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  j.Key("leagueClass");
  w.Int(leagueClass);
  j.Key("lastWeekAverage");
  w.StartArray();
  // Averages are 64-bit and are capped at INT32_MAX before the cast, which would otherwise change
  // larger values.
  for (int64_t average : LastWeekAverages(db, weekStart)) w.Int(static_cast<int32_t>(std::min<int64_t>(average, INT32_MAX)));
  w.EndArray();
  j.Key("endAt");
  w.Int64(weekEnd);
  j.Key("ranking");
  w.StartArray();
  for (int64_t member : members) WriteMember(j, call, rankings, member, ScoreOf(db, member, weekStart, weekEnd));
  w.EndArray();
  w.EndObject();
  return j.Text();
}

// Creates the tables itself, so a rival can be marked before any rank was asked for. Marking one
// twice has no further effect. The mark alone gives no group; that happens in EnsureGroup.
void MarkLeagueRival(sqlite3* db, int64_t objectId) {
  Schema(db);
  auto stmt = Prepare(db, "INSERT OR IGNORE INTO seed_rival (object_id) VALUES (?)");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  StepDone(db, stmt.get());
}

// The handler keeps a reference to rankings, which must outlive the table, and its own copy of
// seedRivals, so the setting is fixed once the command is added.
void AddLeagueCommands(CommandTable& table, const Rankings& rankings, bool seedRivals) {
  table.Add("LeagueWeekly", "getRank",
            [&rankings, seedRivals](const CommandCall& call) { return LeagueRank(call, rankings, seedRivals); });
}

}  // namespace gn::devserver
