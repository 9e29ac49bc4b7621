/*
 * Checks the mission lists through JSON answers and pushed states: a test loads a list with Load
 * or changes it with Push, then reads order, period ends, conditions, all-clear and the lobby mark
 * back from the static controls. Since that state is shared, a test that loops over cases reloads
 * the lists or resets the mark before each one. The expected ends and the time left place the
 * clock at Saturday 26 December 2026, 10:00, unless a test moves it. The period arithmetic is
 * checked apart, on fixed moments without any list.
 */
#include "features/mission/event/event_mission_control.h"
#include "features/mission/mission_control.h"

#include <gmock/gmock.h>

#include "client/response_code.h"
#include "features/mission/mission_test_support.h"

namespace gn {
namespace {

using missiontest::MissionTest;
using missiontest::WallMs;
using E = MissionControl::EVENT_TYPE;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

DateTime Wall(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi = 0) { return DateTime(y, mo, d, h, mi); }

// The first two cases sit on either side of the boundary. At 01:59 on Monday the 28th the base is
// Sunday the 27th, so both ends fall on the 28th at 02:00. A minute later the base is Monday
// itself, and as the weekly end is the next Monday after it, that end jumps to 4 January.
TEST(MissionPeriodsTest, DailyAndWeeklyEndsAtTwoOnTheServerWallClock) {
  const struct {
    const char* what;
    DateTime now, daily, weekly;
  } cases[] = {
      {"Monday 01:59 belongs to Sunday", Wall(2026, 12, 28, 1, 59), Wall(2026, 12, 28, 2), Wall(2026, 12, 28, 2)},
      {"Monday 02:00 starts a week", Wall(2026, 12, 28, 2), Wall(2026, 12, 29, 2), Wall(2027, 1, 4, 2)},
      {"Saturday 10:00", Wall(2026, 12, 26, 10), Wall(2026, 12, 27, 2), Wall(2026, 12, 28, 2)},
      {"the year's last evening", Wall(2026, 12, 31, 23), Wall(2027, 1, 1, 2), Wall(2027, 1, 4, 2)},
      {"29 February of a leap year", Wall(2028, 2, 29, 10), Wall(2028, 3, 1, 2), Wall(2028, 3, 6, 2)},
      {"28 February of a leap year", Wall(2028, 2, 28, 10), Wall(2028, 2, 29, 2), Wall(2028, 3, 6, 2)},
      {"28 February of another year", Wall(2027, 2, 28, 10), Wall(2027, 3, 1, 2), Wall(2027, 3, 1, 2)},
  };
  // Failures are expectations, not assertions, so one wrong case does not hide the later ones; the
  // trace names the case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto p = MissionControl::PeriodsAt(c.now);
    EXPECT_EQ(p.daily, c.daily) << p.daily.ToString();
    EXPECT_EQ(p.weekly, c.weekly) << p.weekly.ToString();
  }
}

// The daily states arrive out of order to prove the sort.
TEST_F(MissionTest, ListsAreSortedByIndexWithReceivedMissionsLastInAStableOrder) {
  // Index 3, 1, 2 and a received 0; weekly: a received 14 before a row of
  // index 1000 (15), and a second received 14 after it.
  ASSERT_EQ(Load(R"([
      {"code":11,"category":0,"progressId":1},
      {"code":14,"category":0,"progressId":2,"status":2},
      {"code":12,"category":0,"progressId":3},
      {"code":13,"category":0,"progressId":4},
      {"code":14,"category":1,"progressId":5,"status":2},
      {"code":15,"category":1,"progressId":6},
      {"code":11,"category":1,"progressId":7,"status":2}])"),
            ResponseCode::OK);
  // Indexes 1, 2 and 3 put 12, 13 and 11 in this order; 14 has the lowest index, 0, but goes last
  // because it is received.
  EXPECT_THAT(Codes(E::Daily), ElementsAre(12, 13, 11, 14));
  std::vector<int32_t> weekly;
  for (const auto& d : *MissionControl::GetDisplayList(E::Weekly)) weekly.push_back(d.info.progressId);
  // A received mission stands ahead of an unreceived one here: being received ranks the same as
  // index 1000, so all three tie and an unstable sort could swap them.
  EXPECT_THAT(weekly, ElementsAre(5, 6, 7)) << "equal keys keep the answer's order";
  EXPECT_TRUE(MissionControl::IsOpened());
  EXPECT_EQ(MissionControl::GetEndTime(E::Daily), Wall(2026, 12, 27, 2));
  EXPECT_EQ(MissionControl::GetEndTime(E::Weekly), Wall(2026, 12, 28, 2));
}

TEST_F(MissionTest, AnEmptyAnswerGivesThreeEmptyListsAndSetsTheEnds) {
  ASSERT_EQ(Load("[]"), ResponseCode::OK);
  for (E type : {E::Daily, E::Weekly, E::Event}) {
    // A loaded list without missions is not null; null is kept for dropped lists and for values
    // that name no list, such as Max below.
    ASSERT_NE(MissionControl::GetDisplayList(type), nullptr);
    EXPECT_THAT(*MissionControl::GetDisplayList(type), IsEmpty());
  }
  EXPECT_EQ(MissionControl::GetDisplayList(E::Max), nullptr);
  EXPECT_EQ(MissionControl::GetEndTime(E::Daily), Wall(2026, 12, 27, 2));
  // From 10:00 to 02:00 the next day are 16 hours; one second of slack is allowed.
  EXPECT_NEAR(static_cast<double>(MissionControl::GetRemainTime(E::Daily).Ticks()), TimeSpan::FromHours(16).Ticks(),
              TimeSpan::FromSeconds(1).Ticks());
  // Events have no shared period, so there is no time left to give.
  EXPECT_EQ(MissionControl::GetRemainTime(E::Event), DateTime::DateNone);
}

TEST_F(MissionTest, AFailedLoadKeepsEverythingAndAnswersExceptWhateverTheServerSaid) {
  // Status 1 is claimable, which is what lets the mark come back on after each failed load.
  ASSERT_EQ(Load(R"([{"code":11,"category":0,"progressId":1,"status":1}])"), ResponseCode::OK);
  const DateTime end = MissionControl::GetEndTime(E::Daily);
  // The clock moves past the loaded daily end of the 27th at 02:00. Had a failed load set the
  // periods anew, the end would now be the 28th, and the comparison below would show it.
  SetNow(WallMs(2026, 12, 27, 3));
  const struct {
    const char* what;
    int32_t serverCode;
    const char* answer;
  } cases[] = {
      {"a failure code", -13002, "[]"},
      {"an element that is no object", 1000, R"([{"code":12,"category":0},7])"},
      {"a result that is no array", 1000, R"({"code":12})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so a mark seen afterwards was set by this load and not by an earlier
    // one.
    MissionAssist::SetIsNewMark(false);
    EXPECT_EQ(Load(c.answer, c.serverCode), ResponseCode::EXCEPT);
    EXPECT_THAT(Codes(E::Daily), ElementsAre(11));
    EXPECT_EQ(MissionControl::GetEndTime(E::Daily), end);
    EXPECT_TRUE(MissionAssist::IsNewMark()) << "the mark follows the kept lists";
  }
}

// Left out in turn: a code without a row, an unknown category, a string where an integer belongs,
// and an array instead of an object. Good entries stand at both ends, so stopping at the first bad
// one would lose 13.
TEST_F(MissionTest, MissionsThatCannotBeReadAreLeftOutAndTheOthersLoad) {
  ASSERT_EQ(Load(R"([
      {"code":11,"category":0,"progressId":1},
      {"code":99,"category":0,"progressId":2},
      {"code":12,"category":7,"progressId":3},
      {"code":12,"category":0,"progressId":4,"conditionScript":{"group":"3"}},
      {"code":12,"category":0,"progressId":5,"conditionScript":[3]},
      {"code":13,"category":0,"progressId":6}])"),
            ResponseCode::OK);
  EXPECT_THAT(Codes(E::Daily), ElementsAre(13, 11));
}

TEST_F(MissionTest, EachEntryKeepsItsOwnConditionsAndTheSharedRowStaysAsTheTableGivesIt) {
  ASSERT_EQ(Load(R"([
      {"code":11,"category":0,"progressId":1,"conditionScript":{"group":3,"difficult":0}},
      {"code":12,"category":0,"progressId":2,"conditionScript":{"group":5,"difficult":2}},
      {"code":13,"category":0,"progressId":3}])"),
            ResponseCode::OK);
  // Sorted by index the list reads 12, 13, 11, so the positions below differ from the answer's
  // order.
  const auto& daily = *MissionControl::GetDisplayList(E::Daily);
  ASSERT_EQ(daily.size(), 3u);
  EXPECT_EQ(daily[0].info.code, 12);
  EXPECT_EQ(daily[0].Conditions().ValueOr("group", -1), 5);
  EXPECT_EQ(daily[2].Conditions().ValueOr("group", -1), 3);
  EXPECT_EQ(daily[2].Conditions().ValueOr("difficult", -1), 0);
  EXPECT_EQ(daily[1].Conditions().ValueOr("music", -1), 10) << "without its own object an entry takes the row's";
  // An entry was sent difficult 0, yet detail row 1 still reads difficult 1 in its text. Writing a
  // state's conditions into the row would leak them to other missions that use it.
  const auto& row = *MissionDetailControl::GetData(1);
  EXPECT_EQ(row.Conditions().ValueOr("group", -1), 3);
  EXPECT_EQ(row.model->conditionScript, R"({"group":3,"difficult":1})");
}

// Mission 29 is the all-clear one and needs two others received in the same list; its own state is
// not counted, as the last case shows with one other received.
TEST_F(MissionTest, AllClearNeedsItsRowAndEnoughOtherReceivedMissions) {
  const struct {
    const char* what;
    const char* weekly;
    bool completed;
  } cases[] = {
      {"no all-clear row although all are received",
       R"([{"code":14,"category":1,"status":2},{"code":15,"category":1,"status":2}])", false},
      {"one received of two", R"([{"code":29,"category":1},{"code":14,"category":1,"status":2},{"code":15,"category":1}])",
       false},
      {"two received of two",
       R"([{"code":29,"category":1},{"code":14,"category":1,"status":2},{"code":15,"category":1,"status":2}])", true},
      {"the all-clear's own received state does not count",
       R"([{"code":29,"category":1,"status":2},{"code":14,"category":1,"status":2},{"code":15,"category":1}])", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Load(c.weekly), ResponseCode::OK);
    EXPECT_EQ(MissionControl::IsCompleted(E::Weekly), c.completed);
    // The daily list is empty in each case, so it has no all-clear mission to complete.
    EXPECT_FALSE(MissionControl::IsCompleted(E::Daily));
  }
}

TEST_F(MissionTest, PushedStatesReplaceTheirEntryAndTheRestIsDroppedButStillNoticed) {
  // Progress id 7 is used in both the daily and the weekly list, so an id alone does not find an
  // entry.
  ASSERT_EQ(Load(R"([{"code":12,"category":0,"progressId":7},{"code":13,"category":0,"progressId":8},
                     {"code":14,"category":1,"progressId":7}])"),
            ResponseCode::OK);
  // An unknown progress id (its notice still queued), an event state, a
  // category that no list takes, and the daily 13 becoming claimable.
  Push(R"([{"code":11,"category":0,"progressId":99,"status":1},
           {"code":3,"category":2,"progressId":1,"status":0},
           {"code":12,"category":5,"progressId":7,"status":1}])");
  EXPECT_FALSE(MissionAssist::IsNewMark()) << "a state that matches nothing changes nothing";
  // Position 0 is mission 12 with progress id 7; the pushed state with that id names category 5
  // and must not reach it.
  EXPECT_EQ(MissionControl::GetDisplayList(E::Daily)->at(0).info.status, 0);
  EXPECT_FALSE(EventMissionControl::Find(3)) << "an event state outside a fetched list is not added";
  // The string after the state is no mission; it must not stop the state before it from being
  // taken.
  Push(R"([{"code":13,"category":0,"progressId":8,"status":1,"progress":7},"no object"])");
  EXPECT_TRUE(MissionAssist::IsNewMark());
  const auto& daily = *MissionControl::GetDisplayList(E::Daily);
  EXPECT_EQ(daily[1].info.progress, 7);
  EXPECT_EQ(MissionControl::GetDisplayList(E::Weekly)->at(0).info.status, 0) << "the category decides the list";
  std::vector<std::pair<int32_t, std::string>> notices;
  for (const auto& n : LocalNoticeControl::Notices()) notices.emplace_back(n.type, n.text);
  // Three claimable states were pushed but two notices stand, both of the daily type 0: mission
  // 11, though no list took it, and then mission 13. The state of category 5 queued none.
  EXPECT_THAT(notices, ElementsAre(std::pair<int32_t, std::string>{0, "Group clear"},
                                   std::pair<int32_t, std::string>{0, "Song clear"}));
}

}  // namespace
}  // namespace gn
