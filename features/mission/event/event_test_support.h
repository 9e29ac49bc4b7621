#pragma once
// The event tests' world: the mission tests' client against the in-process
// stand-in server and server clock, plus the event registry and the collect
// event table opened from JSON text.

#include <gtest/gtest.h>

#include <string>

#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/mission/event/collect_event_control.h"
#include "features/mission/event/collect_event_data_control.h"
#include "features/mission/event/event_management_control.h"
#include "features/mission/mission_test_support.h"

namespace gn::eventtest {

using missiontest::WallMs;

// Opens the registry from rows in their wire form.
inline void OpenRegistry(const std::string& rows) {
  TableType<int16_t, EventManagementData> t("EventManagementData", [](const EventManagementData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(rows, t));
  EventManagementControl::Open();
}

inline void OpenCollectTable(const std::string& rows) {
  TableType<int64_t, CollectEventData> t("CollectEventData", [](const CollectEventData& v) { return v.code64; });
  ASSERT_TRUE(AssetControl::OpenStorage(rows, t));
  CollectEventDataControl::Open();
}

// A registry row of a kind, code, event code and window (wall times of the
// server as millisecond counts; 0 leaves a time out).
inline std::string Row(int code, int type, int eventCode, int64_t start, int64_t end, int64_t itemEnd = 0,
                       int index = 0) {
  std::string r = "{\"code\":" + std::to_string(code) + ",\"eventType\":" + std::to_string(type) +
                  ",\"eventNameLocale\":0,\"helpDescLocale\":0,\"eventCode\":" + std::to_string(eventCode) +
                  ",\"eventImageMain\":[\"cdn:a.png?1\",\"cdn:b.png?1\"],\"orderIndex\":" + std::to_string(index);
  if (start) r += ",\"eventStartAt\":" + std::to_string(start);
  if (end) r += ",\"eventEndAt\":" + std::to_string(end);
  if (itemEnd) r += ",\"eventItemEndAt\":" + std::to_string(itemEnd);
  return r + "}";
}

// Collect event 21: 100 tickets a normal box, 300 a premium one, 50
// diamonds, a 4-hour cool-down and 3 premium openings a day.
inline constexpr const char* kCollectRow =
    R"([{"code":21,"itemLocale":40405110,"eventDescLocale":0,"titleLocale":0,"descLocale1":0,"descLocale2":0,)"
    R"("openItemValue1":100,"openItemCooltime1":0,"openItemValue2":300,"openItemCooltime2":4,"openItemMaxcount":3,)"
    R"("eventItemImage":"cdn:collectEvent/item/21.png?1","eventBgImage":"cdn:collectEvent/bg/21.png?1",)"
    R"("openItemValue3":50,"paymentItem":0}])";

class EventTest : public missiontest::MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    UserControl::Open(test::PlayerInDisplayLanguage());  // the per-user play options
    Client::SetUserObjectID(test::kUser);
  }
  void TearDown() override {
    UserControl::Close();
    CollectEventControl::Close();
    EventManagementControl::Close();
    CollectEventDataControl::Close();
    MediaDownload::ClearDownloadPaths();
    GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
    LocaleControl::SetLanguageCode(Language::enUS);
    MissionTest::TearDown();
  }

  // The running collect event 21 (registry row 1) from 2026-12-01 to
  // 2027-01-10, items until 2027-01-12, with its table row.
  void OpenRunningCollect() {
    OpenRegistry("[" + Row(1, 1, 21, WallMs(2026, 12, 1, 0), WallMs(2027, 1, 10, 0), WallMs(2027, 1, 12, 0)) + "]");
    OpenCollectTable(kCollectRow);
  }

  // A state as the server sends it.
  static CollectEventInfo Info(int32_t tickets, int32_t count, std::optional<int64_t> lastPremium) {
    CollectEventInfo info;
    info.ticketCount = tickets;
    info.premiumBoxOpenCount = count;
    info.premiumBoxLastOpenTime = lastPremium;
    return info;
  }
};

}  // namespace gn::eventtest
