#pragma once
// The mission tests' world: the request client against the in-process
// stand-in server, the server clock at a chosen wall time, a small locale
// table and mission tables opened from JSON text.

#include <gtest/gtest.h>

#include <string>

#include "app/shell/time_control.h"
#include "client/command/command_test_support.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "features/lobby/local_notice_control.h"
#include "features/mission/mission_assist.h"
#include "features/mission/mission_control.h"
#include "features/mission/mission_data_control.h"
#include "features/mission/mission_detail_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "foundation/time_extension.h"

namespace gn::missiontest {

// Detail rows: 1 a group clear, 2 a song clear, 3 plays, 5 and 1006 the
// all-clear kinds.
inline constexpr const char* kDetails = R"([
  {"code":1,"type":0,"conditionScript":"{\"group\":3,\"difficult\":1}"},
  {"code":2,"type":1,"conditionScript":"{\"music\":10,\"difficult\":2}"},
  {"code":3,"type":1000,"conditionScript":"{\"play\":1}"},
  {"code":5,"type":5,"conditionScript":""},
  {"code":6,"type":1006,"conditionScript":""}])";

// Missions: 11 and 12 share detail row 1; 13 (song), 14, 15 (weekly plays),
// 19 the daily all-clear of 3, 29 the weekly all-clear of 2.
inline constexpr const char* kMissions = R"([
  {"code":11,"titleLocale":4294967397,"descLocale":201,"conditionCode":1,"value":1,"orderIndex":3,"uri":"gn://selectmusic?group={0}&difficult={1}"},
  {"code":12,"titleLocale":102,"conditionCode":1,"value":1,"orderIndex":1},
  {"code":13,"titleLocale":103,"descLocale":202,"conditionCode":2,"value":5,"orderIndex":2,"uri":"gn://selectmusic?music={0}&difficult={1}"},
  {"code":14,"titleLocale":104,"descLocale":203,"conditionCode":3,"value":10000,"orderIndex":0},
  {"code":17,"titleLocale":104,"conditionCode":3,"value":3,"orderIndex":0,"uri":"gn://glintnova"},
  {"code":15,"titleLocale":105,"conditionCode":3,"value":3,"orderIndex":1000},
  {"code":19,"titleLocale":109,"conditionCode":5,"value":3,"orderIndex":9},
  {"code":29,"titleLocale":109,"conditionCode":6,"value":2,"orderIndex":9}])";

// Milliseconds since the epoch of a wall time of the server (UTC+9).
inline int64_t WallMs(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi = 0) {
  return (DateTime(y, mo, d, h, mi) - TimeExtension::UnixBaseTime).Ticks() / 10'000;
}

// A small locale table in the display language.
inline void OpenTexts() {
  ASSERT_TRUE(LocaleControl::OpenFromTexts(
      "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n"
      "#,,,,,,,,\n,101,,Group clear,,,,,\n,102,,Other group,,,,,\n,103,,Song clear,,,,,\n"
      ",201,,Clear {0} on {1},,,,,\n,202,,{0}: {1} on {2},,,,,\n,203,,Play {0} times,,,,,\n,7,,Stars,,,,,\n"
      ",70003004,,EASY,,,,,\n,70003005,,NORMAL,,,,,\n,70003006,,HARD,,,,,\n",
      "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
      "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
  LocaleControl::SetLanguageCode(Language::enUS);
}

// Opens the detail table, then the mission table, from JSON text.
inline void OpenTables(const char* details, const char* missions) {
  TableType<int16_t, MissionDetailData> d("MissionDetailData", [](const MissionDetailData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(details, d));
  TableType<int16_t, MissionData> m("MissionData", [](const MissionData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(missions, m));
  MissionDetailControl::Open();
  MissionDataControl::Open();
}

class MissionTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    engine::Folders::SetFolders(folder_.File("data"));
    OpenTexts();
    TableType<int16_t, GroupData> groups("GroupData", [](const GroupData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":3,"localeName":7}])", groups));
    GroupControl::Open();
    OpenTables(kDetails, kMissions);
    SetNow(WallMs(2026, 12, 26, 10));  // a Saturday
    RouteFailuresToCallers();
    MissionControl::Open();
    MissionAssist::SetIsNewMark(false);
    LocalNoticeControl::Open();
  }
  void TearDown() override {
    LocalNoticeControl::Close();
    MissionControl::Close();
    MissionDataControl::Close();
    MissionDetailControl::Close();
    GroupControl::Close();
    TimeControl::Reset();
    CommandTest::TearDown();
  }

  static void SetNow(int64_t ms) {
    TimeControl::SetServerTime(ms);
    TimeControl::Update();
  }

  // Serves the list and loads it; answers the code the control gave.
  int32_t Load(const std::string& answer, int32_t serverCode = 1000) {
    Serve("Mission", "getMissionList", serverCode, answer);
    std::optional<int32_t> code;
    MissionControl::GetMissionList([&](int32_t c) { code = c; });
    EXPECT_TRUE(RunUntil([&] { return code.has_value(); }));
    return code.value_or(0);
  }

  static std::vector<int16_t> Codes(MissionControl::EVENT_TYPE type) {
    std::vector<int16_t> out;
    if (const auto* list = MissionControl::GetDisplayList(type))
      for (const auto& d : *list) out.push_back(d.info.code);
    return out;
  }

  static void Push(const std::string& paramsJson) {
    rapidjson::Document params;
    ASSERT_TRUE(Json::ParseDocument(paramsJson, params)) << paramsJson;
    Client::notifyInvoke("updateMissionProgress", params);
  }

  engine::devtest::TempFolder folder_;
};

}  // namespace gn::missiontest
