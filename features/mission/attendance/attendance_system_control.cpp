/*
 * Keeps one process-wide record of what the server last said about attendance and makes the calls
 * that fill it. GetAttendanceInfo passes its answer to OpenList, which rebuilds the day map that
 * Find and IsTakeReward read. CheckAttendance sends its grants to tracking, then the card book,
 * then the caller, and leaves the day map alone, so today shows as taken only after another
 * GetAttendanceInfo. ComebackAttendanceGetAndTake replaces the comeback item once the card book
 * has answered OK. Open has to come before OpenList, which drops answers while the state is
 * closed.
 */
#include "features/mission/attendance/attendance_system_control.h"

#include <array>
#include <utility>

#include "app/shell/time_control.h"
#include "client/client.h"
#include "client/command/arena.h"
#include "client/response_code.h"
#include "features/card_book/card_book_control.h"
#include "foundation/debug_x.h"
#include "foundation/time_extension.h"
#include "services/tracking/tracking_business_control.h"

namespace gn {

namespace {

struct State {
  bool opened = false;
  std::optional<std::map<int32_t, AttendanceSystemControl::AttendanceItem>> map;
  int16_t consecutiveCount = 0;
  DateTime lastOpenTime = DateTime::DateNone;
  std::optional<AttendanceSystemControl::ComebackAttendanceItem> comebackItem;
  DateTime comebackLastOpenTime = DateTime::DateNone;
};
// The state is built on first use, so a caller never depends on the order in which static objects
// are set up.
State& S() {
  static State state;
  return state;
}

constexpr std::array<const char*, 12> kMonthNames = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                                     "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// A missing handle counts as EXCEPT and a failed one gives its own code; a handle that succeeded
// gives OK whatever code it carries.
int32_t CodeOf(const Client::Handle& handle) {
  return handle && handle->isSucceed() ? ResponseCode::OK : (handle ? handle->code() : ResponseCode::EXCEPT);
}

}  // namespace

// Data is a borrowed pointer to the table row and is null when no row has the status's ID, which
// GetPackageItem checks for.
AttendanceSystemControl::ComebackAttendanceItem::ComebackAttendanceItem(ComebackStatus s, ProvideDataList list)
    : status(s),
      Data(ComebackAttendanceControl::Find(s.comebackAttendanceID)),
      ProvideList(std::move(list)),
      RewardList{s.isTakeReward1, s.isTakeReward2, s.isTakeReward3, s.isTakeReward4,
                 s.isTakeReward5, s.isTakeReward6, s.isTakeReward7} {}

DateTime AttendanceSystemControl::ComebackAttendanceItem::EndTime() const {
  return TimeExtension::MsToDateTime(status.endAt);
}

const PackageItem* AttendanceSystemControl::ComebackAttendanceItem::GetPackageItem(size_t index) const {
  if (Data == nullptr || index >= Data->Item.size()) return nullptr;
  return &Data->Item[index];
}

// Closing first means that opening twice starts again from an empty state; on a closed state the
// Close does nothing.
void AttendanceSystemControl::Open() {
  Close();
  S().opened = true;
}

// The consecutive count and the comeback look time are left as they are; the day map, the monthly
// look time and the comeback item go.
void AttendanceSystemControl::Close() {
  State& s = S();
  if (!s.opened) return;
  s.opened = false;
  s.map.reset();
  s.lastOpenTime = DateTime::DateNone;
  s.comebackItem.reset();
}

bool AttendanceSystemControl::IsOpened() { return S().opened; }
int16_t AttendanceSystemControl::ConsecutiveCount() { return S().consecutiveCount; }
void AttendanceSystemControl::SetConsecutiveCount(int16_t count) { S().consecutiveCount = count; }
DateTime AttendanceSystemControl::LastOpenTime() { return S().lastOpenTime; }
void AttendanceSystemControl::SetLastOpenTime(DateTime time) { S().lastOpenTime = time; }
DateTime AttendanceSystemControl::ComebackLastOpenTime() { return S().comebackLastOpenTime; }
void AttendanceSystemControl::SetComebackLastOpenTime(DateTime time) { S().comebackLastOpenTime = time; }
const std::optional<AttendanceSystemControl::ComebackAttendanceItem>& AttendanceSystemControl::ComebackItem() {
  return S().comebackItem;
}
void AttendanceSystemControl::SetComebackItem(std::optional<ComebackAttendanceItem> item) {
  S().comebackItem = std::move(item);
}

void AttendanceSystemControl::OpenList(const AttendanceInfo& info) {
  State& s = S();
  if (!s.opened) return;
  s.consecutiveCount = info.consecutiveCount;
  const std::array<bool, 31> flags = info.GetTakeRewardArray();
  // Items for the days 1 to the last day of the month that has a row (the
  // rows never pass the month's end); a day between without a row gets an
  // item without Data, so its flag is still kept.
  int32_t last = 0;
  // The loop has no early exit because rows may have gaps: with rows for days 1, 2 and 5, last
  // ends at 5 and days 3 and 4 get items too.
  for (int32_t day = 1; day <= 31; ++day)
    if (AttendanceControl::Find(day) != nullptr) last = day;
  std::map<int32_t, AttendanceItem> map;
  // Flags count from 0 and days from 1, so day 30 reads flags[29].
  for (int32_t day = 1; day <= last; ++day)
    map.emplace(day, AttendanceItem{AttendanceControl::Find(day), flags[static_cast<size_t>(day - 1)]});
  s.map = std::move(map);
}

// The pointer leads into the stored map, so it must not be kept past the next OpenList or Close.
const AttendanceSystemControl::AttendanceItem* AttendanceSystemControl::Find(int32_t day) {
  const State& s = S();
  if (!s.opened || !s.map) return nullptr;
  auto found = s.map->find(day);
  return found == s.map->end() ? nullptr : &found->second;
}

std::string AttendanceSystemControl::GetMonthText(int32_t month) {
  if (month < 1 || month > 12) return {};
  return kMonthNames[static_cast<size_t>(month - 1)];
}

// The lookup uses the day of the month alone; a day without an item counts as not taken.
bool AttendanceSystemControl::IsTakeReward() {
  const AttendanceItem* today = Find(TimeControl::CurrentTime().Day());
  return today != nullptr && today->IsTakeReward;
}

void AttendanceSystemControl::GetAttendanceInfo(CodeCallback callback) {
  Attendance::getAttendanceInfo([callback = std::move(callback)](const Client::Handle& h,
                                                                 const std::optional<AttendanceInfo>& info) {
    const int32_t code = CodeOf(h);
    // The map is rebuilt before the callback runs, so the caller can already read the new days
    // from it.
    if (code == ResponseCode::OK && info) OpenList(*info);
    // A successful call without a body is reported as EXCEPT, since there was nothing to build the
    // days from.
    if (callback) callback(code == ResponseCode::OK && !info ? ResponseCode::EXCEPT : code);
  });
}

// Items without an Account are left out even when the tag is empty; the result holds copies, in
// list order.
std::vector<RecentProvide> AttendanceSystemControl::Grants(const ProvideDataList& list, const std::string& tag) {
  std::vector<RecentProvide> out;
  for (const ProvideControl::Data& item : list)
    if (item.Account && (tag.empty() || item.Tag() == tag)) out.push_back(*item.Account);
  return out;
}

void AttendanceSystemControl::CheckAttendance(CheckAttendanceCallback callback, const std::string& tag) {
  Attendance::checkAttendance([callback = std::move(callback), tag](
                                  const Client::Handle& h, const std::optional<std::vector<RecentProvide>>& grants) {
    const int32_t code = CodeOf(h);
    if (code != ResponseCode::OK) {
      // A failed call ends here with an empty list: nothing is tracked or registered.
      if (callback) callback(code, {});
      return;
    }
    const std::vector<RecentProvide> all = grants.value_or(std::vector<RecentProvide>{});
    ProvideDataList list = ProvideControl::CreateList(all);
    TrackingBusinessControl::SendProvideList(all, "normal", "rewardDaily");
    // Only the grants with the tag are registered, but the caller gets the whole list, along with
    // the card book's result code instead of the server's.
    CardBookControl::RegistWithProvideList(
        Grants(list, tag),
        [callback, list](int32_t result) {
          if (callback) callback(result, list);
        },
        tag, false);
  });
}

// The end time is checked only when an item is stored; without one the server is asked. The
// comparison is strict, so a call exactly at EndTime still goes out. A refusal answers EXCEPT at
// once, before the function returns.
void AttendanceSystemControl::ComebackAttendanceGetAndTake(CodeCallback callback) {
  const State& s = S();
  if (!Client::isComebackAttendance() ||
      (s.comebackItem && TimeControl::CurrentTime() > s.comebackItem->EndTime())) {
    if (callback) callback(ResponseCode::EXCEPT);
    return;
  }
  Attendance::comebackAttendanceGetAndTake([callback = std::move(callback)](
                                               const Client::Handle& h, const std::optional<ComebackStatus>& status,
                                               const std::optional<std::vector<RecentProvide>>& take) {
    const int32_t code = CodeOf(h);
    if (code != ResponseCode::OK) {
      if (callback) callback(code);
      return;
    }
    const std::vector<RecentProvide> all = take.value_or(std::vector<RecentProvide>{});
    ProvideDataList list = ProvideControl::CreateList(all);
    TrackingBusinessControl::SendProvideList(all, "normal", "rewardComeback");
    CardBookControl::RegistWithProvideList(
        all,
        [callback, status, list](int32_t result) {
          // When registration fails, the earlier comeback item stays in place.
          if (result != ResponseCode::OK) {
            if (callback) callback(result);
            return;
          }
          if (status && status->endAt <= 0) Ext::DebugX::LogWarning("AttendanceSystemControl: a comeback status without endAt");
          // An answer without a status therefore clears the item and still reports OK.
          S().comebackItem.reset();
          if (status) S().comebackItem.emplace(*status, list);
          if (callback) callback(ResponseCode::OK);
        },
        "", false);
  });
}

}  // namespace gn
