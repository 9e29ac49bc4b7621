#pragma once
// The player's daily and weekly missions as the server last sent them
// (MissionControl): one list per category, sorted for display, with the end
// of the current daily and weekly periods. Periods end at 02:00 of the
// server's wall time, weekly ones on Monday. The server counts every
// mission; this control only stores its states, pushed ones included.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/model/event_records.h"
#include "client/model/recent_provide.h"
#include "features/mission/mission_data_control.h"
#include "features/mission/mission_detail_control.h"
#include "foundation/date_time.h"

namespace gn {

class MissionControl {
 public:
  enum class EVENT_TYPE : int32_t { Daily = 0, Weekly = 1, Event = 2, Max = 3 };

  // One server state with its table row. The conditions are the entry's
  // own: the state's condition object when it carries one, else the row's.
  class Data {
   public:
    // None (with the reason) for a code without a mission row or a
    // condition object that is not all integers.
    static std::optional<Data> Make(const MissionInfo& info, std::string* why);

    MissionInfo info;
    MissionDataControlData assetData;

    const MissionConditions& Conditions() const { return conditions_; }
    MissionType Type() const { return assetData.Type(); }
    // The condition evaluator's amount; progress is the server's alone.
    void CompletNotice(int64_t /*count*/) const {}

   private:
    Data(MissionInfo i, MissionDataControlData a, MissionConditions c)
        : info(std::move(i)), assetData(std::move(a)), conditions_(std::move(c)) {}
    MissionConditions conditions_;
  };
  using List = std::vector<Data>;

  // The period ends of a moment: base (a day earlier before 02:00), the
  // daily end the next day at 02:00, the weekly end the next Monday after
  // the base's date at 02:00.
  struct Periods {
    DateTime base;
    DateTime daily;
    DateTime weekly;
  };
  static Periods PeriodsAt(DateTime now);

  static void Open();
  static void Close();
  static bool IsOpened();

  // Loads every list from the server; 1000 on success, -1000 on any failure
  // (the old lists and ends kept). Then the lobby's mark follows IsNew().
  static void GetMissionList(std::function<void(int32_t code)> callback);
  // Replaces the lists by an answer's missions (in answer order by
  // category, then sorted), sets the period ends and opens the control.
  // Missions of an unknown code or category, or with an unreadable
  // condition object, are left out with one warning each.
  static void SetList(const std::vector<MissionInfo>& missions);
  // Null when the lists were dropped or `type` is no list.
  static const List* GetDisplayList(int32_t type);
  static const List* GetDisplayList(EVENT_TYPE type) { return GetDisplayList(static_cast<int32_t>(type)); }
  // Received missions last, the others by the row's display index; equal
  // keys keep their order.
  static void Sort();
  static void SetTime();
  static DateTime LastTime();
  static DateTime GetEndTime(EVENT_TYPE type);
  // The time left as a date whose ticks are the span (none once passed);
  // DateNone for the event category.
  static DateTime GetRemainTime(EVENT_TYPE type);
  static bool IsNew();
  // Whether the list's all-clear mission has enough other received missions.
  static bool IsCompleted(EVENT_TYPE type);
  // The first entry of the state's category with its progressId takes the
  // state; a claimable one sets the lobby's mark. A state matching nothing
  // is dropped. Answers whether an entry took it.
  static bool ChangeMissionInfo(const MissionInfo& info);
  // ChangeMissionInfo, then the mission's name when the state is claimable
  // and its row exists, else the empty text.
  static std::string GetTitleAndRefreshMissionInfo(const MissionInfo& info);
  // Claims a reward: the handle's code and the grants (none unless
  // successful). No stored state changes: the claimed state arrives pushed.
  static void GetMissionReward(int32_t progressId,
                               std::function<void(int32_t code, const std::optional<std::vector<RecentProvide>>&)> callback);
  static void CompleteMission(EVENT_TYPE type, int32_t index);
};


}  // namespace gn
