#pragma once
// The player's monthly records: the month the stored song records belong to,
// how many songs reach their qualifying score this month, the monthly record
// list of one song and year, the years the record screens offer, and the
// requests for a song's monthly and world records. A change of month, seen at
// the next count, wipes the stored high scores.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/model/play_records.h"
#include "features/select_music/catalogue/music_control.h"
#include "foundation/date_time.h"

namespace gn {

class RecordControl {
 public:
  static constexpr const char* CLASSNAME = "RecordControl";
  static constexpr int32_t MaxRecrodYear = 3;

  struct MyRecordInfo {
    bool isPlay = false;
    int32_t score = 0;
  };

  // Closes, opens, the count -1 and the record month the minimum date.
  static void Open();
  static void Close();
  static bool IsOpened();

  // After a month change the scores are reset and counted again first.
  static int32_t AchievementMusicCount();
  // The current time has the record month's year and month.
  static bool EqualsDataTime();
  static void CheckMonthlyAchievementMusic();
  // The record month is the current one and the record reaches the song's
  // qualifying score; the time plays no part. False without a song.
  static bool CheckAchievement(DateTime time, const Record& rec, const MusicControl::Data* md);
  static void CheckMonthlyAchievementTime();
  // False while the records table is closed or the song has no record.
  static bool IsAchievement(int16_t musicCode);

  static const DateTime& MyRecordReceiveTime();
  // The server's "yyyyMM"; a number that does not read as one keeps the
  // record month as it was.
  static void SetMyRecordReceiveTime(int32_t value);
  // The stage status's load: opens again, takes the server's record month
  // (an unreadable one keeps the month held before, or today when none was)
  // and counts.
  static void LoadStageStatus(int32_t yearMonth);
  // Today becomes the record month when it lies in another month.
  static void SetMyRecordReceiveTimeClient();

  // Up to MaxRecrodYear years up to this one, oldest first, none before the
  // first monthly-record entry's year or the account's creation year.
  static std::vector<std::string> GetYears();
  // The same from the years themselves; no entry year bounds nothing.
  static std::vector<std::string> GetYears(int32_t currentYear, std::optional<int32_t> entryYear, int32_t createdYear);
  static int16_t GetCurrentWorldRecordCode();

  // Twelve months, January first, of the song and year last fetched.
  static const std::vector<MyRecordInfo>& MyRecords();
  static void SetMyRecordYear(const std::vector<MyRecord>& records);
  // The first record of the month in list order.
  static MyRecordInfo SetMyRecordInfo(const std::vector<MyRecord>& records, int32_t month);

  // Calls back 1000 after filling the months, else the request's code.
  static void GetMyRecords(std::function<void(int32_t code)> callback, int16_t musicCode, int32_t year);
  // Calls back 1000 with the list, rank and player count; on failure the
  // code, no list, rank -1 and count 0.
  using WorldRecordsCallback =
      std::function<void(int32_t code, const std::optional<std::vector<MyRecord>>& list, int32_t rank, int32_t count)>;
  static void GetMyWorldRecords(WorldRecordsCallback callback, int16_t musicCode, int16_t worldRecordCode);
};

}  // namespace gn
