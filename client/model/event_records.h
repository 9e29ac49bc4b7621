#pragma once
// The records of missions, events, the collect event's boxes, attendance,
// comeback attendance and ad placements.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/model/recent_provide.h"
#include "foundation/json/json.h"

namespace gn {

// The state of one mission.
struct MissionInfo {
  int16_t code = 0;
  int32_t category = 0;  // 0 daily, 1 weekly, 2 event
  int32_t status = 0;    // 0 running, 1 claimable, 2 reward received
  int32_t progress = 0;
  int32_t progressId = 0;  // sent back when the reward is claimed
  int64_t createdAt = 0;
  Json::RawJson conditionScript;  // the condition, kept unparsed
  int16_t eventCode = 0;
  int16_t groupCode = 0;

  GN_JSON_BIND(MissionInfo) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(category);
    GN_JSON_FIELD(status);
    GN_JSON_FIELD(progress);
    GN_JSON_FIELD(progressId);
    GN_JSON_FIELD(createdAt);
    GN_JSON_FIELD(conditionScript);
    GN_JSON_FIELD(eventCode);
    GN_JSON_FIELD(groupCode);
  }
};

// A record of the protocol that the client does not use.
struct EventStatus {
  int64_t eventID = 0;
  int32_t value = 0;
  bool isTakeReward1 = false;
  bool isTakeReward2 = false;
  bool isTakeReward3 = false;
  bool isTakeReward4 = false;
  bool isTakeReward5 = false;
  bool isTakeReward6 = false;
  bool isTakeReward7 = false;
  int64_t refreshAt = 0;

  GN_JSON_BIND(EventStatus) {
    GN_JSON_FIELD(eventID);
    GN_JSON_FIELD(value);
    GN_JSON_FIELD(isTakeReward1);
    GN_JSON_FIELD(isTakeReward2);
    GN_JSON_FIELD(isTakeReward3);
    GN_JSON_FIELD(isTakeReward4);
    GN_JSON_FIELD(isTakeReward5);
    GN_JSON_FIELD(isTakeReward6);
    GN_JSON_FIELD(isTakeReward7);
    GN_JSON_KEY(refreshAt, "endAt");
  }
};

// The player's state in the running collect event.
struct CollectEventInfo {
  int32_t ticketCount = 0;
  std::optional<int64_t> normalBoxLastOpenTime;
  std::optional<int64_t> premiumBoxLastOpenTime;
  int32_t premiumBoxOpenCount = 0;  // opened today

  GN_JSON_BIND(CollectEventInfo) {
    GN_JSON_FIELD(ticketCount);
    GN_JSON_KEY(normalBoxLastOpenTime, "normalCreatedAt");
    GN_JSON_KEY(premiumBoxLastOpenTime, "premiumCreatedAt");
    GN_JSON_KEY(premiumBoxOpenCount, "premiumTodayCount");
  }
};

// The answer of a box draw.
struct PlayGotcha {
  std::vector<RecentProvide> receiveItem;
  int32_t ticketCount = 0;  // held afterwards

  GN_JSON_BIND(PlayGotcha) {
    GN_JSON_FIELD(receiveItem);
    GN_JSON_FIELD(ticketCount);
  }
};

// The player's attendance of the month: dayN is whether that day's reward was taken.
struct AttendanceInfo {
  bool day1 = false;
  bool day2 = false;
  bool day3 = false;
  bool day4 = false;
  bool day5 = false;
  bool day6 = false;
  bool day7 = false;
  bool day8 = false;
  bool day9 = false;
  bool day10 = false;
  bool day11 = false;
  bool day12 = false;
  bool day13 = false;
  bool day14 = false;
  bool day15 = false;
  bool day16 = false;
  bool day17 = false;
  bool day18 = false;
  bool day19 = false;
  bool day20 = false;
  bool day21 = false;
  bool day22 = false;
  bool day23 = false;
  bool day24 = false;
  bool day25 = false;
  bool day26 = false;
  bool day27 = false;
  bool day28 = false;
  bool day29 = false;
  bool day30 = false;
  bool day31 = false;
  int16_t consecutiveCount = 0;
  int16_t replenishmentCount = 0;

  // The 31 day flags in day order: element i is day i+1.
  std::array<bool, 31> GetTakeRewardArray() const;

  GN_JSON_BIND(AttendanceInfo) {
    GN_JSON_FIELD(day1);
    GN_JSON_FIELD(day2);
    GN_JSON_FIELD(day3);
    GN_JSON_FIELD(day4);
    GN_JSON_FIELD(day5);
    GN_JSON_FIELD(day6);
    GN_JSON_FIELD(day7);
    GN_JSON_FIELD(day8);
    GN_JSON_FIELD(day9);
    GN_JSON_FIELD(day10);
    GN_JSON_FIELD(day11);
    GN_JSON_FIELD(day12);
    GN_JSON_FIELD(day13);
    GN_JSON_FIELD(day14);
    GN_JSON_FIELD(day15);
    GN_JSON_FIELD(day16);
    GN_JSON_FIELD(day17);
    GN_JSON_FIELD(day18);
    GN_JSON_FIELD(day19);
    GN_JSON_FIELD(day20);
    GN_JSON_FIELD(day21);
    GN_JSON_FIELD(day22);
    GN_JSON_FIELD(day23);
    GN_JSON_FIELD(day24);
    GN_JSON_FIELD(day25);
    GN_JSON_FIELD(day26);
    GN_JSON_FIELD(day27);
    GN_JSON_FIELD(day28);
    GN_JSON_FIELD(day29);
    GN_JSON_FIELD(day30);
    GN_JSON_FIELD(day31);
    GN_JSON_FIELD(consecutiveCount);
    GN_JSON_FIELD(replenishmentCount);
  }
};

// The state of a comeback attendance.
struct ComebackStatus {
  int16_t comebackAttendanceID = 0;
  bool isTakeReward1 = false;
  bool isTakeReward2 = false;
  bool isTakeReward3 = false;
  bool isTakeReward4 = false;
  bool isTakeReward5 = false;
  bool isTakeReward6 = false;
  bool isTakeReward7 = false;
  int64_t endAt = 0;

  GN_JSON_BIND(ComebackStatus) {
    GN_JSON_FIELD(comebackAttendanceID);
    GN_JSON_FIELD(isTakeReward1);
    GN_JSON_FIELD(isTakeReward2);
    GN_JSON_FIELD(isTakeReward3);
    GN_JSON_FIELD(isTakeReward4);
    GN_JSON_FIELD(isTakeReward5);
    GN_JSON_FIELD(isTakeReward6);
    GN_JSON_FIELD(isTakeReward7);
    GN_JSON_FIELD(endAt);
  }
};

// The operator's setting of one ad placement, keyed by its ADType value.
struct ADInfo {
  int16_t code = 0;
  bool isEnable = false;
  int64_t dateTime = 0;
  int32_t coolTimeHour = 0;  // hours between two uses

  GN_JSON_BIND(ADInfo) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(isEnable);
    GN_JSON_FIELD(dateTime);
    GN_JSON_FIELD(coolTimeHour);
  }
};

// A record of the protocol without members; the client does not use it.
struct AdRate {
  GN_JSON_BIND(AdRate) { (void)jsonDescriber; }
};

}  // namespace gn
