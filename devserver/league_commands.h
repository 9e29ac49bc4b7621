#pragma once
// What the weekly league's rows share with the week's end: the week's
// layout, the members of a group and their week scores.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gn::devserver {

class JsonText;
class MasterData;
class Rankings;
struct CommandCall;

namespace league {

inline constexpr int64_t kDayMs = 24LL * 3600 * 1000;
inline constexpr int64_t kWeekMs = 7 * kDayMs;
inline constexpr int32_t kClassCount = 15;
inline constexpr int32_t kSongsCounted = 5;

struct WeekScore {
  int32_t songs[kSongsCounted] = {-1, -1, -1, -1, -1};
  int32_t scores[kSongsCounted] = {0, 0, 0, 0, 0};
  int64_t total = 0;
  int64_t updatedAt = 0;
};

void Schema(sqlite3* db);
// The five best songs of the player's plays in [from, to).
WeekScore ScoreOf(sqlite3* db, int64_t objectId, int64_t from, int64_t to);
// The group size: setting 17 of the master data, else 20.
int32_t MaxMembers(const MasterData* master);
// The player's class (the lowest for a player without one, then kept).
int32_t ClassOf(sqlite3* db, int64_t objectId);
void SetClass(sqlite3* db, int64_t objectId, int32_t leagueClass);
std::optional<int32_t> GroupOf(sqlite3* db, int64_t weekStart, int64_t objectId);
// The player's class in that week; none when it was no member.
std::optional<int32_t> MemberClass(sqlite3* db, int64_t weekStart, int64_t objectId);
std::vector<int64_t> Members(sqlite3* db, int64_t weekStart, int32_t leagueClass, int32_t group);
// The getRank answer of a week's group.
// The person's fields of a ranking row (a user record): id, special-user code,
// nickname, profile, level and leader card.
void WriteUserFields(JsonText& j, const CommandCall& call, const Rankings& rankings, int64_t objectId);

std::string WeekJson(const CommandCall& call, const Rankings& rankings, int64_t weekStart, int32_t leagueClass,
                     const std::vector<int64_t>& members);

}  // namespace league
}  // namespace gn::devserver
