/*
 * Runs the event mission lists against a served answer and a six-row table: grouping, order,
 * failure handling, marks, pushed states and the rows' own texts and pictures. Each test loads
 * states through the real fetch and then reads the lists back, so the expectations depend on both
 * the table above the fixture and the states given in the test.
 */
#include "features/mission/event/event_mission_control.h"

#include <gmock/gmock.h>

#include "engine/device/test_support.h"
#include "features/mission/event/event_test_support.h"

namespace gn::eventtest {
namespace {

// Event 5: group 1 (head row 51 with a tab title, 52 with index 150), group 2
// (53 index 10, its head 54 later in the table), group 3 (55); event 7: 71.
// Titles 101..105 exist in the mission tests' texts; 0 does not.
constexpr const char* kEventMissions = R"([
  {"code":51,"eventCode":5,"groupCode":1,"tabTitleLocale":101,"titleLocale":101,"orderIndex":1,"backgroundImage":"cdn:bg.png?1"},
  {"code":52,"eventCode":5,"groupCode":1,"titleLocale":102,"orderIndex":150},
  {"code":53,"eventCode":5,"groupCode":2,"titleLocale":103,"orderIndex":10},
  {"code":54,"eventCode":5,"groupCode":2,"tabTitleLocale":102,"titleLocale":104,"orderIndex":20},
  {"code":55,"eventCode":5,"groupCode":3,"tabTitleLocale":103,"titleLocale":105,"orderIndex":1},
  {"code":71,"eventCode":7,"groupCode":1,"titleLocale":101,"orderIndex":1}])";

class EventMissionStateTest : public EventTest {
 protected:
  // The base world is set up first, and the rows are stored before the control that reads them is
  // opened; TearDown goes the opposite way.
  void SetUp() override {
    EventTest::SetUp();
    TableType<int16_t, EventMissionData> t("EventMissionData", [](const EventMissionData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(kEventMissions, t));
    EventMissionDataControl::Open();
  }
  void TearDown() override {
    EventMissionControl::Close();
    EventMissionDataControl::Close();
    EventTest::TearDown();
  }
  // Serves the answer, starts the fetch and runs until the callback has stored its code. A
  // callback that never comes fails the expectation and gives 0, which differs from both codes the
  // tests expect, 1000 and -1000.
  int32_t LoadEvents(const std::string& answer, int32_t serverCode = 1000) {
    Serve("Mission", "getEventMissionList", serverCode, answer);
    std::optional<int32_t> code;
    EventMissionControl::GetEventMissionList([&](int32_t c) { code = c; });
    EXPECT_TRUE(RunUntil([&] { return code.has_value(); }));
    return code.value_or(0);
  }
  // An event without a list also gives an empty vector, so a test that must tell the two apart
  // asks GetDisplayList for null.
  static std::vector<int16_t> CodesOf(int16_t event) {
    std::vector<int16_t> out;
    if (const auto* list = EventMissionControl::GetDisplayList(event))
      for (const auto& d : *list) out.push_back(d.info.code);
    return out;
  }
  // Builds one state in its wire form. The event code defaults to 5 and is independent of the
  // mission code, which lets a test send one that disagrees with the table row.
  static std::string State(int code, int progressId, int status, int eventCode = 5) {
    return "{\"code\":" + std::to_string(code) + ",\"category\":2,\"progressId\":" + std::to_string(progressId) +
           ",\"status\":" + std::to_string(status) + ",\"eventCode\":" + std::to_string(eventCode) + "}";
  }
};

TEST_F(EventMissionStateTest, StatesAreGroupedByTheirRowsEventAndOrderedByGroupThenIndex) {
  // Records from before the first load, so the warning for code 99, which has no row, is counted.
  // The states arrive as 52, 71, 53, 51, 99, an order that neither grouping nor sorting can leave
  // as it is.
  engine::devtest::LogRecorder log;
  // The server's event code of 71 is wrong on purpose: the row's counts.
  ASSERT_EQ(LoadEvents("[" + State(52, 1, 0) + "," + State(71, 2, 0, 5) + "," + State(53, 3, 0) + "," +
                       State(51, 4, 0) + "," + State(99, 5, 1) + "]"),
            1000);
  EXPECT_THAT(CodesOf(5), ::testing::ElementsAre(51, 52, 53)) << "group 1 index 150 before group 2 index 10";
  EXPECT_THAT(CodesOf(7), ::testing::ElementsAre(71));
  EXPECT_EQ(log.texts.size(), 1u) << "the code without a row, left out";
  EXPECT_TRUE(EventMissionControl::IsOpened());
  // A failure, or a list that is no array, keeps what is held; the bad
  // answer warns once.
  EXPECT_EQ(LoadEvents("null", -1000), -1000);
  // Cleared after the refused load, so the next count covers the malformed answer alone.
  log.texts.clear();
  EXPECT_EQ(LoadEvents(R"({"code":51})"), -1000);
  EXPECT_EQ(log.texts.size(), 1u) << ::testing::PrintToString(log.texts);
  EXPECT_THAT(CodesOf(5), ::testing::ElementsAre(51, 52, 53));
  // Equal keys keep their order.
  ASSERT_EQ(LoadEvents("[" + State(52, 9, 0) + "," + State(52, 8, 0) + "]"), 1000);
  // Two states of one mission are both kept: nothing removes duplicates. Progress id 9 arrived
  // before 8 and stays first, which a sort that also looked at the id would change.
  ASSERT_EQ(EventMissionControl::GetDisplayList(5)->size(), 2u);
  EXPECT_EQ(EventMissionControl::GetDisplayList(5)->at(0).info.progressId, 9);
  EXPECT_EQ(EventMissionControl::GetDisplayList(7), nullptr) << "the new map replaces the old";
}

TEST_F(EventMissionStateTest, MarksByGroupAndForTheLobby) {
  // Mission 53 belongs to group 2 and is the only claimable one, so the event as a whole and group
  // 2 are marked.
  ASSERT_EQ(LoadEvents("[" + State(51, 1, 0) + "," + State(53, 2, 1) + "]"), 1000);
  EXPECT_TRUE(EventMissionControl::IsNew(5, 0));
  EXPECT_TRUE(EventMissionControl::IsNew(5, 2));
  // Event 5 has a list but no entry of group 3; the next check covers the other way to false, an
  // event with no list at all.
  EXPECT_FALSE(EventMissionControl::IsNew(5, 3));
  EXPECT_FALSE(EventMissionControl::IsNew(7, 0)) << "no list";
  EXPECT_TRUE(EventMissionControl::IsNewLobby());
  // The second load leaves out 53, and with it the only claimable state.
  ASSERT_EQ(LoadEvents("[" + State(51, 1, 0) + "]"), 1000);
  EXPECT_FALSE(EventMissionControl::IsNewLobby());
  // A free premium box alone lights the lobby's mark.
  OpenRunningCollect();
  // The clock is put inside the collect event's run, 2026-12-01 to 2027-01-10; the missions held
  // are still unclaimable, so only the box can turn the mark on.
  SetNow(WallMs(2026, 12, 26, 10));
  CollectEventControl::ClearData();
  EXPECT_TRUE(EventMissionControl::IsNewLobby());
}

TEST_F(EventMissionStateTest, PushedStatesChangeTheirEntryInPlaceAndOnlyThat) {
  ASSERT_EQ(LoadEvents("[" + State(51, 1, 0) + "," + State(52, 2, 0) + "]"), 1000);
  MissionInfo info;
  // Mission 53 has a table row but was not loaded, and progress id 77 matches no entry: the lists
  // stay the same while the title still comes from the row.
  info.code = 53;
  info.category = 2;
  info.progressId = 77;
  info.status = 1;
  info.eventCode = 5;
  EXPECT_EQ(EventMissionControl::GetTitleAndRefreshMissionInfo(info), "Song clear") << "the title, though unmatched";
  EXPECT_THAT(CodesOf(5), ::testing::ElementsAre(51, 52));
  // Now the id matches the first entry. Status 2 is not claimable, so the text is empty although
  // row 51 has a title, yet the entry takes the new status.
  info.code = 51;
  info.progressId = 1;
  info.status = 2;
  EXPECT_EQ(EventMissionControl::GetTitleAndRefreshMissionInfo(info), "");
  EXPECT_THAT(CodesOf(5), ::testing::ElementsAre(51, 52)) << "a received state keeps its place";
  EXPECT_EQ(EventMissionControl::GetDisplayList(5)->at(0).info.status, 2);
}

TEST_F(EventMissionStateTest, RowsGiveTheirTabTitlesGroupHeadsAndBackgrounds) {
  // Row 52 names no tab title, description or background, so it covers the fallbacks.
  const auto* plain = EventMissionDataControl::GetData(52);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->TabTitle(), "") << "the text of locale code 0";
  // Reached differently from the tab title: without a description code no text is looked up.
  EXPECT_EQ(plain->Desc(), "");
  EXPECT_EQ(EventMissionDataControl::FindGroupData(5, 1)->Code(), 51);
  EXPECT_EQ(EventMissionDataControl::FindGroupData(5, 2)->Code(), 54) << "passes over rows without a tab title";
  EXPECT_EQ(EventMissionDataControl::FindGroupData(5, 4), nullptr);
  const auto* head = EventMissionDataControl::GetData(51);
  ASSERT_NE(head->BackgroundPath(), nullptr);
  // The file name joins the folder prefix, the row's code 51 and the suffix "ja", used for every
  // language but esES.
  EXPECT_THAT(*head->BackgroundPath()->UnsafeAccess_FilePath(), ::testing::EndsWith("eventMission/detail51ja.i.bytes"));
  EXPECT_EQ(plain->BackgroundPath(), nullptr);
  // Five of the six rows belong to event 5; 71 is left out.
  EXPECT_EQ(EventMissionDataControl::GetEventDataList(5).size(), 5u);
}

}  // namespace
}  // namespace gn::eventtest
