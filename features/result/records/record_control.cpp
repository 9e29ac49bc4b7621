/*
 * Holds the month that the stored high scores belong to and compares it with the clock whenever
 * the achievement count is needed. When the two differ, the scores are reset before they are
 * counted, so last month's results do not count for this month. LoadStageStatus sets the month and
 * takes the first count; later reads reuse that count until the month changes. The requests at the
 * end go through Game, and a failed answer reports a code without changing the stored months.
 */
#include "features/result/records/record_control.h"

#include "app/shell/time_control.h"
#include "client/command/game.h"
#include "client/network_handler.h"
#include "client/response_code.h"
#include "features/account/login/login_control.h"
#include "features/result/records/my_record_control.h"
#include "features/result/records/world_record_control.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

// One state shared by all the static methods. A count of -1 means that nothing has been counted
// since Open, and the minimum date means that no month is known.
struct RecordState {
  bool opened = false;
  int32_t achievementMusicCount = -1;
  DateTime receiveTime = DateTime::MinValue;
  std::vector<RecordControl::MyRecordInfo> myRecords;
};

RecordState& S() {
  static RecordState state;
  return state;
}

// The year counts as well: January 2025 and January 2026 are different record months.
bool SameMonth(const DateTime& a, const DateTime& b) { return a.Year() == b.Year() && a.Month() == b.Month(); }

}  // namespace

// Afterwards the month matches no real clock time, so a count made now would reset the scores.
// LoadStageStatus therefore sets a month before it counts.
void RecordControl::Open() {
  Close();
  S().opened = true;
  S().achievementMusicCount = -1;
  S().receiveTime = DateTime::MinValue;
}

// Clears the flag alone; the count and the month stay until the next Open, and the fetched months
// until the next successful fetch.
void RecordControl::Close() { S().opened = false; }
bool RecordControl::IsOpened() { return S().opened; }

int32_t RecordControl::AchievementMusicCount() {
  // While the month matches, the stored count is returned without walking the table. Otherwise the
  // reset has to come first, because the count reads the high scores.
  if (!EqualsDataTime()) {
    GameControl::RecordScoreAllReset();
    CheckMonthlyAchievementMusic();
  }
  return S().achievementMusicCount;
}

bool RecordControl::EqualsDataTime() { return SameMonth(TimeControl::CurrentTime(), S().receiveTime); }

void RecordControl::CheckMonthlyAchievementMusic() {
  // With the table closed this returns before any reset, and the earlier count stays as it was.
  if (!GameControl::RecordTable::IsOpened()) return;
  if (!EqualsDataTime()) GameControl::RecordScoreAllReset();
  int32_t count = 0;
  for (auto* entry = GameControl::RecordTable::First(); entry != nullptr; entry = entry->Next()) {
    // An entry without a value is skipped before it is dereferenced.
    if (entry->Value && CheckAchievement(TimeControl::CurrentTime(), *entry->Value,
                                         MusicControl::GetData(entry->Value->musicID)))
      ++count;
  }
  S().achievementMusicCount = count;
}

bool RecordControl::CheckAchievement(DateTime /*time*/, const Record& rec, const MusicControl::Data* md) {
  // A record of a song the catalogue lacks has no qualifying score to reach.
  return md != nullptr && EqualsDataTime() && rec.highscore >= md->model().myrecordQualifyingScore;
}

void RecordControl::CheckMonthlyAchievementTime() {
  if (!GameControl::RecordTable::IsOpened() || EqualsDataTime()) return;
  GameControl::RecordScoreAllReset();
  CheckMonthlyAchievementMusic();
}

bool RecordControl::IsAchievement(int16_t musicCode) {
  if (!GameControl::RecordTable::IsOpened()) return false;
  auto record = GameControl::GetRecord(musicCode);
  // In a month that has passed this answers false but leaves the scores alone; the reset belongs
  // to the counting methods.
  return record && CheckAchievement(TimeControl::CurrentTime(), *record, MusicControl::GetData(musicCode));
}

const DateTime& RecordControl::MyRecordReceiveTime() { return S().receiveTime; }

void RecordControl::SetMyRecordReceiveTime(int32_t value) {
  const DateTime month = TimeControl::IntConvertToDate(value);
  // An unreadable month would make the next count wipe every high score.
  if (month == DateTime::MinValue) {
    Ext::DebugX::LogWarning(Format("[{0}] unreadable record month {1}; keeping {2}", CLASSNAME, value,
                                   S().receiveTime.ToString("yyyyMM")));
    return;
  }
  S().receiveTime = month;
}

void RecordControl::LoadStageStatus(int32_t yearMonth) {
  // The held month is saved because Open overwrites it. It is put back before the server's value
  // is tried, so that an unreadable value, which changes nothing, leaves a usable month for the
  // count.
  const DateTime before = S().receiveTime;
  Open();
  S().receiveTime = before == DateTime::MinValue ? TimeControl::CurrentTime().Date() : before;
  SetMyRecordReceiveTime(yearMonth);
  CheckMonthlyAchievementMusic();
}

void RecordControl::SetMyRecordReceiveTimeClient() {
  // Within the same month the stored date is kept, day included.
  if (EqualsDataTime()) return;
  S().receiveTime = TimeControl::CurrentTime().Date();
}

std::vector<std::string> RecordControl::GetYears() {
  // Entry 1 of the monthly records sets the earliest year; when it is missing, that limit is
  // dropped.
  const MyRecordControl::Data* first = MyRecordControl::Find(1);
  return GetYears(TimeControl::CurrentTime().Year(),
                  first ? std::optional<int32_t>(first->StartAt().Year()) : std::nullopt,
                  LoginControl::CreatedAt().Year());
}

std::vector<std::string> RecordControl::GetYears(int32_t currentYear, std::optional<int32_t> entryYear,
                                                 int32_t createdYear) {
  std::vector<std::string> years;
  // For 2026 and a maximum of 3 the loop runs over 2024, 2025 and 2026.
  for (int32_t year = currentYear + 1 - MaxRecrodYear; year <= currentYear; ++year) {
    // Without an entry year, value_or compares the year with itself, which holds for every year.
    // An entry year of 2024 and an account from 2025 leave 2025 and 2026.
    if (year >= entryYear.value_or(year) && year >= createdYear) years.push_back(std::to_string(year));
  }
  return years;
}

int16_t RecordControl::GetCurrentWorldRecordCode() { return WorldRecordControl::GetCurrentWorldRecordCode(); }

const std::vector<RecordControl::MyRecordInfo>& RecordControl::MyRecords() { return S().myRecords; }

void RecordControl::SetMyRecordYear(const std::vector<MyRecord>& records) {
  std::vector<MyRecordInfo> months;
  months.reserve(12);
  // Month 1 lands at index 0, so a month's index is its number minus one, whatever the order of
  // the records.
  for (int32_t month = 1; month <= 12; ++month) months.push_back(SetMyRecordInfo(records, month));
  S().myRecords = std::move(months);
}

RecordControl::MyRecordInfo RecordControl::SetMyRecordInfo(const std::vector<MyRecord>& records, int32_t month) {
  for (const MyRecord& record : records) {
    const DateTime date = TimeControl::StringConvertToDate(record.yearMonth);
    // The year is not compared, so the list should hold one year's records. A month played at 0
    // returns true with 0, which differs from the default for a month without a record.
    if (date != DateTime::MinValue && date.Month() == month) return {true, record.highscore};
  }
  return {};
}

void RecordControl::GetMyRecords(std::function<void(int32_t)> callback, int16_t musicCode, int32_t year) {
  Game::getMyRecords(
      [callback = std::move(callback)](const Game::Handle& handle, const std::optional<std::vector<MyRecord>>& list) {
        if (!handle->isSucceed() || !list) {
          // A request that succeeded but brought no readable list is reported as EXCEPT, so the
          // caller does not take it for OK. The months already held stay.
          if (callback) callback(handle->isSucceed() ? ResponseCode::EXCEPT : handle->code());
          return;
        }
        // Stored before the callback runs, so the callback can read the new year through
        // MyRecords.
        SetMyRecordYear(*list);
        if (callback) callback(ResponseCode::OK);
      },
      musicCode, std::to_string(year));
}

void RecordControl::GetMyWorldRecords(WorldRecordsCallback callback, int16_t musicCode, int16_t worldRecordCode) {
  Game::getMyWorldRecords(
      [callback = std::move(callback)](const Game::Handle& handle, const std::optional<std::vector<MyRecord>>& list,
                                       int32_t rank, int32_t count) {
        // Nothing of this answer is stored here, so without a callback there is nothing left to
        // do.
        if (!callback) return;
        if (!handle->isSucceed() || !list) {
          callback(handle->isSucceed() ? ResponseCode::EXCEPT : handle->code(), std::nullopt, -1, 0);
          return;
        }
        callback(ResponseCode::OK, list, rank, count);
      },
      musicCode, worldRecordCode);
}

}  // namespace gn
