/*
 * Holds the player's missions in one static state, as a list per category, each entry joining the
 * server's progress with its master-data row and conditions. A fetch replaces all lists together,
 * sorts them and works out when the daily and weekly periods end; later pushes change single
 * entries in place without sorting. Callers read the lists through pointers, so a new fetch or
 * Close makes a kept pointer stale. Changes that produce a claimable mission also raise the mark
 * in MissionAssist.
 */
#include "features/mission/mission_control.h"

#include <algorithm>
#include <set>

#include "app/shell/time_control.h"
#include "client/command/mission.h"
#include "client/network_handler.h"
#include "client/response_code.h"
#include "features/mission/mission_assist.h"
#include "features/mission/mission_manager_control.h"
#include "data/locale_control.h"
#include "foundation/debug_x.h"
#include "foundation/json/json.h"

namespace gn {

namespace {

constexpr size_t kLists = static_cast<size_t>(MissionControl::EVENT_TYPE::Max);

struct State {
  bool opened = false;
  // Three empty lists from the first use; dropped by Close.
  std::optional<std::array<MissionControl::List, kLists>> displayList = std::array<MissionControl::List, kLists>{};
  DateTime lastTime = DateTime::DateNone;
  // SetTime fills only the daily and weekly entries; the event one keeps its default value.
  std::array<DateTime, kLists> endTime{};
};

State& S() {
  static State state;
  return state;
}

constexpr int32_t kReceived = 2;
constexpr int32_t kClaimable = 1;

// Received missions share the key 1000 and so fall behind every row whose index is lower. Indexes
// 5, 3 (received) and 8 give keys 5, 1000 and 8, shown as 5, 8, 3.
int32_t SortKey(const MissionControl::Data& d) { return d.info.status == kReceived ? 1000 : d.assetData.Index(); }

}  // namespace

// Joins the server's entry with its master row. Without a row, or with a condition script that
// does not parse, there is no entry, and `why`, when given, tells the reason for a missing row.
std::optional<MissionControl::Data> MissionControl::Data::Make(const MissionInfo& info, std::string* why) {
  const MissionDataControl::Data* row = MissionDataControl::GetData(info.code);
  if (row == nullptr) {
    if (why) *why = "no mission row";
    return std::nullopt;
  }
  MissionConditions conditions;
  if (row->detailData()) conditions = row->detailData()->Conditions();
  const std::string& text = info.conditionScript.text;
  // A script sent with the mission replaces the row's conditions as a whole; nothing is merged.
  // Empty text and the word null both mean that none was sent.
  if (!text.empty() && text != "null") {
    auto own = MissionConditions::Parse(text, why);
    if (!own) return std::nullopt;
    conditions = std::move(*own);
  }
  return Data(info, *row, std::move(conditions));
}

// The mission day runs from 02:00 to 02:00, so an hour before two still belongs to the day before.
// On Monday at 01:30 the base is Sunday, and both periods end that Monday at 02:00.
MissionControl::Periods MissionControl::PeriodsAt(DateTime now) {
  Periods p;
  // The first day of the calendar (an unsynchronised clock) has no day before.
  p.base = now.Hour() < 2 && now.Ticks() >= TimeSpan::FromDays(1).Ticks() ? now.AddDays(-1) : now;
  const DateTime date = p.base.Date();
  p.daily = date.AddDays(1).AddHours(2);
  const int32_t d = static_cast<int32_t>(p.base.DayOfWeek());
  // Days to the next Monday, with Sunday as 0. Wednesday (3) gives 7 - 2 = 5, Sunday 7 - 6 = 1,
  // and Monday 7 - 0 = 7, so a week begun today ends in seven days.
  p.weekly = date.AddDays(7 - (d + 6) % 7).AddHours(2);
  return p;
}

void MissionControl::Open() {
  // Drops the lists of an earlier opening, after which they stay missing until SetList. On the
  // first opening Close returns early and the three empty lists remain.
  Close();
  S().opened = true;
}

void MissionControl::Close() {
  if (!S().opened) return;
  S().opened = false;
  S().displayList.reset();
}

bool MissionControl::IsOpened() { return S().opened; }

void MissionControl::SetList(const std::vector<MissionInfo>& missions) {
  // Built aside and stored only when complete, so readers never meet a half-filled set.
  std::array<List, kLists> lists;
  std::set<std::string> unknownKeys;
  for (const MissionInfo& info : missions) {
    if (info.category < 0 || info.category >= static_cast<int32_t>(kLists)) {
      Ext::DebugX::LogWarning("MissionControl: mission {0} of category {1} is left out", info.code, info.category);
      continue;
    }
    std::string why;
    auto entry = Data::Make(info, &why);
    if (!entry) {
      Ext::DebugX::LogWarning("MissionControl: mission {0} is left out ({1})", info.code, why);
      continue;
    }
    for (const auto& [key, value] : entry->Conditions().Entries())
      if (!MissionManagerControl::ParseConditionType(key) && unknownKeys.insert(key).second)
        Ext::DebugX::LogWarning("MissionControl: the condition key \"{0}\" is unknown; its missions do not advance",
                                key);
    lists[static_cast<size_t>(info.category)].push_back(std::move(*entry));
  }
  S().displayList = std::move(lists);
  // Both work on the stored state, so they must follow the assignment above.
  Sort();
  SetTime();
  S().opened = true;
}

void MissionControl::GetMissionList(std::function<void(int32_t)> callback) {
  Mission::getMissionList([callback = std::move(callback)](const Client::Handle& h,
                                                           const Mission::Listed<MissionInfo>& list) {
    // Stays a failure unless a list really arrived: a successful answer without one also reports
    // EXCEPT and keeps the old lists.
    int32_t code = ResponseCode::EXCEPT;
    if (h && h->isSucceed() && list) {
      SetList(*list);
      code = ResponseCode::OK;
    }
    if (callback) callback(code);
    MissionAssist::SetIsNewMark(IsNew());
  });
}

const MissionControl::List* MissionControl::GetDisplayList(int32_t type) {
  auto& lists = S().displayList;
  if (!lists || type < 0 || type >= static_cast<int32_t>(kLists)) return nullptr;
  return &(*lists)[static_cast<size_t>(type)];
}

void MissionControl::Sort() {
  if (!S().displayList) return;
  // The stable sort keeps missions with equal keys, such as all received ones, in their earlier
  // order.
  for (List& list : *S().displayList)
    std::stable_sort(list.begin(), list.end(), [](const Data& a, const Data& b) { return SortKey(a) < SortKey(b); });
}

void MissionControl::SetTime() {
  const Periods p = PeriodsAt(TimeControl::CurrentTime());
  S().endTime[static_cast<size_t>(EVENT_TYPE::Daily)] = p.daily;
  S().endTime[static_cast<size_t>(EVENT_TYPE::Weekly)] = p.weekly;
  S().lastTime = p.base;
}

DateTime MissionControl::LastTime() { return S().lastTime; }

DateTime MissionControl::GetEndTime(EVENT_TYPE type) {
  const auto i = static_cast<size_t>(type);
  return i < kLists ? S().endTime[i] : DateTime::DateNone;
}

DateTime MissionControl::GetRemainTime(EVENT_TYPE type) {
  if (type != EVENT_TYPE::Daily && type != EVENT_TYPE::Weekly) return DateTime::DateNone;
  // The time left is carried as a DateTime counted from the calendar's start: 90 seconds left
  // reads as 00:01:30. A period already over gives DateNone.
  const int64_t left = (GetEndTime(type) - TimeControl::CurrentTime()).Ticks();
  return left > 0 ? DateTime(left) : DateTime::DateNone;
}

bool MissionControl::IsNew() {
  if (!S().displayList) return false;
  for (const List& list : *S().displayList)
    for (const Data& d : list)
      if (d.info.status == kClaimable) return true;
  return false;
}

// Compares the received missions with the count the all-clear mission asks for, leaving that
// mission itself out. If it asks for 3, three received ones are enough, even while the all-clear
// is unclaimed. A list without an all-clear mission is never completed.
bool MissionControl::IsCompleted(EVENT_TYPE type) {
  const List* list = GetDisplayList(type);
  if (list == nullptr) return false;
  const Data* allClear = nullptr;
  int64_t received = 0;
  for (const Data& d : *list) {
    if (d.Type() == MissionType::DAILY_MISSION_CLEAR || d.Type() == MissionType::WEEKLY_MISSION_CLEAR)
      allClear = &d;
    else if (d.info.status == kReceived)
      ++received;
  }
  return allClear != nullptr && received >= allClear->assetData.CompleteCount();
}

// Finds the entry by progress id within its category and replaces only the server's part; the
// master row and conditions stay. It can raise the new mark but not clear it, and the caller must
// sort afterwards if the order matters.
bool MissionControl::ChangeMissionInfo(const MissionInfo& info) {
  auto& lists = S().displayList;
  if (!lists || info.category < 0 || info.category >= static_cast<int32_t>(kLists)) return false;
  for (Data& d : (*lists)[static_cast<size_t>(info.category)]) {
    if (d.info.progressId != info.progressId) continue;
    d.info = info;
    if (info.status == kClaimable) MissionAssist::SetIsNewMark(true);
    return true;
  }
  return false;
}

// Gives the mission's name only when it has become claimable, else an empty string. The name comes
// from the master data, so it is returned even if no listed entry matched.
std::string MissionControl::GetTitleAndRefreshMissionInfo(const MissionInfo& info) {
  ChangeMissionInfo(info);
  if (info.status != kClaimable) return {};
  const MissionDataControl::Data* row = MissionDataControl::GetData(info.code);
  return row != nullptr ? row->Name() : std::string();
}

void MissionControl::GetMissionReward(
    int32_t progressId, std::function<void(int32_t, const std::optional<std::vector<RecentProvide>>&)> callback) {
  Mission::getMissionReward(
      [callback = std::move(callback)](const Client::Handle& h, const Mission::Listed<RecentProvide>& grants) {
        const int32_t code = h ? h->code() : ResponseCode::EXCEPT;
        // Grants are passed on only with a success, so a caller seeing none must look at the code
        // to tell a failure from an answer without grants.
        if (callback) callback(code, h && h->isSucceed() ? grants : std::nullopt);
      },
      int64_t{progressId});
}

void MissionControl::CompleteMission(EVENT_TYPE type, int32_t index) {
  const List* list = GetDisplayList(type);
  if (list == nullptr || index < 0 || index >= static_cast<int32_t>(list->size())) return;
}

}  // namespace gn
