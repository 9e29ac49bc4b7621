#pragma once
// What the server last said about the player's attendance: the day items of
// the current month, the consecutive count, the comeback attendance in
// progress, and when the monthly and comeback flows last looked. It makes
// the three "Attendance" calls and the grant handling that follows each (the
// business event and the card book's registration); it applies no grant.
// Every date is of TimeControl::CurrentTime, the server's wall time. Opened
// by the player state at login, closed at logout. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/model/event_records.h"
#include "client/model/recent_provide.h"
#include "features/mission/attendance/attendance_control.h"
#include "features/reward/provide_control.h"
#include "foundation/date_time.h"

namespace gn {

class AttendanceSystemControl {
 public:
  enum class MONTH_TEXT : int32_t {
    JANUARY = 1, FEBRUARY, MARCH, APRIL, MAY, JUNE, JULY, AUGUST, SEPTEMBER, OCTOBER, NOVEMBER, DECEMBER
  };
  // The grants wrapped for reward delivery.
  using ProvideDataList = std::vector<ProvideControl::Data>;

  struct AttendanceItem {
    const AttendanceControl::Data* Data = nullptr;  // none when the month has no row for the day
    bool IsTakeReward = false;
  };

  struct ComebackAttendanceItem {
    ComebackAttendanceItem(ComebackStatus s, ProvideDataList list);
    ComebackStatus status;
    const ComebackAttendanceControl::Data* Data = nullptr;
    ProvideDataList ProvideList;
    std::vector<bool> RewardList;  // isTakeReward1 to 7
    DateTime EndTime() const;
    // Element `index` of the row's items; none without a row or items.
    const PackageItem* GetPackageItem(size_t index) const;
  };

  using CodeCallback = std::function<void(int32_t)>;
  using CheckAttendanceCallback = std::function<void(int32_t, const ProvideDataList&)>;

  static void Open();
  static void Close();
  static bool IsOpened();

  static int16_t ConsecutiveCount();
  static void SetConsecutiveCount(int16_t count);
  static DateTime LastOpenTime();
  static void SetLastOpenTime(DateTime time);
  static DateTime ComebackLastOpenTime();
  static void SetComebackLastOpenTime(DateTime time);
  static const std::optional<ComebackAttendanceItem>& ComebackItem();
  static void SetComebackItem(std::optional<ComebackAttendanceItem> item);

  // Rebuilds the day items 1 to N (N the month's row count) and the count.
  static void OpenList(const AttendanceInfo& info);
  static const AttendanceItem* Find(int32_t day);
  static std::string GetMonthText(int32_t month);
  // Today's item (on the server's calendar date) is taken.
  static bool IsTakeReward();

  static void GetAttendanceInfo(CodeCallback callback);
  static void CheckAttendance(CheckAttendanceCallback callback, const std::string& tag);
  static void ComebackAttendanceGetAndTake(CodeCallback callback);

  // The grants of a wrapped list, the tagged ones only unless `tag` is empty.
  static std::vector<RecentProvide> Grants(const ProvideDataList& list, const std::string& tag = {});
};

}  // namespace gn
