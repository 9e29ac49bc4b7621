/*
 * Drives the collect event control through its public calls, with a set clock, event tables
 * supplied by the tests and served answers. A typical test opens its event data, sets the time,
 * stores or fetches a state and checks what the getters make of it. Served answers are waited for,
 * because their callbacks arrive after the call returns. The control's state is static, so steps
 * within a test build on one another.
 */
#include "features/mission/event/collect_event_control.h"

#include <gtest/gtest.h>

#include "data/asset/records/catalogue_records.h"
#include "data/tuning_values.h"
#include "engine/device/test_support.h"
#include "features/mission/event/event_test_support.h"
#include "foundation/time_extension.h"

namespace gn::eventtest {
namespace {

using CollectEventStateTest = EventTest;

// Cool-down 4 h, maximum 3: the free box by time of day and count, and on
// later calendar dates (the same day of the next month included).
TEST_F(CollectEventStateTest, TheFreeBoxFollowsTheCoolDownTheCapAndTheCalendarDate) {
  OpenRunningCollect();
  SetNow(WallMs(2026, 12, 5, 9));
  struct Case {
    int32_t count;
    int64_t now;
    bool free;
    const char* what;
  };
  // An opening at 10:00 with the 4-hour cool-down makes 14:00 the first free minute, so 13:59 and
  // 14:00 test both sides of the limit.
  const int64_t last = WallMs(2026, 12, 5, 10);
  // At 23:59 the cool-down is over, but a count of 3 is not below 3. The two later cases return on
  // the date comparison before the count is read; 5 January would fail if only day numbers were
  // compared.
  for (const Case& c : {Case{1, WallMs(2026, 12, 5, 13, 59), false, "cooling at 13:59"},
                        Case{1, WallMs(2026, 12, 5, 14), true, "free at 14:00"},
                        Case{3, WallMs(2026, 12, 5, 23, 59), false, "capped the same day after the cool-down"},
                        Case{3, WallMs(2026, 12, 6, 0), true, "the next calendar date frees it before any fetch"},
                        Case{3, WallMs(2027, 1, 5, 10, 30), true, "the same day of the next month is another date"}}) {
    SetNow(WallMs(2026, 12, 5, 9));
    CollectEventControl::SetData(Info(0, c.count, last));
    SetNow(c.now);
    EXPECT_EQ(CollectEventControl::GetPremiumBoxOpenAvailable(), c.free) << c.what;
  }
  EXPECT_EQ(CollectEventControl::GetPremiumBoxNextOpenTime(), TimeExtension::MsToDateTime(WallMs(2026, 12, 5, 14)));
}

TEST_F(CollectEventStateTest, AClearedStateIsFreeAtOnceAndOpeningsStopAtTheMaximum) {
  OpenRunningCollect();
  SetNow(WallMs(2026, 12, 26, 10));
  // An open event alone is not enough: the box rules need a stored state.
  EXPECT_FALSE(CollectEventControl::GetPremiumBoxOpenAvailable()) << "no state";
  EXPECT_TRUE(CollectEventControl::CheckEventData());
  EXPECT_FALSE(CollectEventControl::CheckEventData()) << "a state is held";
  EXPECT_EQ(CollectEventControl::TicketCount(), 0);
  EXPECT_EQ(CollectEventControl::GetPremiumBoxLastOpenTime(), DateTime::DateNone);
  // The date of DateNone is not 26 December, so the box is free without the cool-down being
  // consulted.
  EXPECT_TRUE(CollectEventControl::GetPremiumBoxOpenAvailable());
  EXPECT_EQ(CollectEventControl::LastRequestTime(), TimeControl::CurrentTime());
  CollectEventControl::SetData(Info(5, 3, WallMs(2026, 12, 26, 9)));
  CollectEventControl::AddPremiumBoxOpenCount();
  EXPECT_EQ(CollectEventControl::PremiumBoxOpenCount(), 3) << "the server allowed one past the maximum";
  EXPECT_TRUE(CollectEventControl::CheckExceedBoxOpenCount());
  ASSERT_NE(CollectEventControl::IconPath(), nullptr);
  EXPECT_EQ(CollectEventControl::GetEndTime(), TimeExtension::MsToDateTime(WallMs(2027, 1, 10, 0)));
  EXPECT_EQ(CollectEventControl::GetItemEndTime(), TimeExtension::MsToDateTime(WallMs(2027, 1, 12, 0)));
}

TEST_F(CollectEventStateTest, CollectTimeNeedsAnOpenEventAndNoRehearsal) {
  OpenRunningCollect();
  SetNow(WallMs(2026, 12, 26, 10));
  EXPECT_TRUE(CollectEventControl::IsItemCollectTime());
  GameControl::SetSelectedRehearsal(Rehearsal::REHEARSAL);
  EXPECT_FALSE(CollectEventControl::IsItemCollectTime());
  // No state is held here, so the false comes from the rehearsal: a zeroed state is not created
  // during one.
  EXPECT_FALSE(CollectEventControl::CheckEventData());
  GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
  // 11 January lies between the event's end on the 10th and its item end on the 12th, and the
  // registry still reports the event as open then.
  SetNow(WallMs(2027, 1, 11, 0));
  EXPECT_TRUE(CollectEventControl::IsItemCollectTime()) << "the item period runs past the end";
  // This is exactly the item end, and the limit itself already counts as closed.
  SetNow(WallMs(2027, 1, 12, 0));
  EXPECT_FALSE(CollectEventControl::IsEvent());
  EXPECT_FALSE(CollectEventControl::IsItemCollectTime());
}

TEST_F(CollectEventStateTest, WithoutTheEventsTableRowNothingIsStored) {
  // Code 99 is registered as an event but has no row in the collect table, so the lookup stops at
  // its second step.
  OpenRegistry("[" + Row(1, 1, 99, WallMs(2026, 12, 1, 0), WallMs(2027, 1, 10, 0)) + "]");
  OpenCollectTable(kCollectRow);
  SetNow(WallMs(2026, 12, 26, 10));
  engine::devtest::LogRecorder log;
  EXPECT_FALSE(CollectEventControl::IsEvent());
  CollectEventControl::ClearData();
  EXPECT_FALSE(CollectEventControl::eventData());
  // IsEvent returns without a message for a missing row; the single warning comes from SetData,
  // reached through ClearData.
  EXPECT_EQ(log.texts.size(), 1u);
}

TEST_F(CollectEventStateTest, NoteCountsComeFromTheConfigurationAndAMissingKeyKeepsTheValue) {
  // Indexes 0 and 1 start with values the configuration must keep and overwrite respectively; only
  // key 3002, index 1, is supplied below.
  CollectEventControl::NoteCount[0] = 4;
  CollectEventControl::NoteCount[1] = 0;
  TableType<int32_t, GameConfigData> config("GameConfigData", [](const GameConfigData& v) { return v.code32; });
  ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":3002,"integerValue":8}])", config));
  TuningValues::Apply();
  EXPECT_EQ(CollectEventControl::NoteCount[0], 4);
  EXPECT_EQ(CollectEventControl::NoteCount[1], 8);
  EXPECT_EQ(CollectEventControl::NoteCount[2], 0) << "no key: no collect notes on hard";
  TuningValues::Reset();
}

TEST_F(CollectEventStateTest, TheFetchSendsTheLowSixteenBitsAndStoresTheServersState) {
  OpenRunningCollect();
  SetNow(WallMs(2026, 12, 26, 10));
  Serve("Promotion", "getCollectEventInfo", 1000,
        R"({"ticketCount":1234,"premiumCreatedAt":)" + std::to_string(WallMs(2026, 12, 26, 8)) +
            R"(,"premiumTodayCount":1})");
  std::optional<int32_t> code;
  CollectEventControl::GetCollectEventInfo([&](int32_t c) { code = c; });
  ASSERT_TRUE(RunUntil([&] { return code.has_value(); }));
  EXPECT_EQ(*code, 1000);
  EXPECT_EQ(Last().params, R"([77,"tok-1",21])");
  EXPECT_EQ(CollectEventControl::TicketCount(), 1234);
  EXPECT_EQ(CollectEventControl::PremiumBoxOpenCount(), 1);
  // The last opening at 08:00 plus 4 hours is 12:00, so at 10:00 the box is closed although the
  // count of 1 is below 3.
  EXPECT_FALSE(CollectEventControl::GetPremiumBoxOpenAvailable()) << "cooling until 12:00";
}

TEST_F(CollectEventStateTest, FailuresAndBadStatesKeepWhatIsHeld) {
  OpenRunningCollect();
  SetNow(WallMs(2026, 12, 26, 10));
  CollectEventControl::SetData(Info(40, 0, std::nullopt));
  struct Case {
    int32_t serverCode;
    const char* result;
    int32_t expected;
  };
  // The three answers stop at different points: a failure code skips the storing, a negative count
  // is rejected, and a null record is ignored in SetData. The last two still report 1000.
  for (const Case& c : {Case{-1000, "null", -1000}, Case{1000, R"({"ticketCount":-5,"premiumTodayCount":0})", 1000},
                        Case{1000, "null", 1000}}) {
    Serve("Promotion", "getCollectEventInfo", c.serverCode, c.result);
    std::optional<int32_t> code;
    CollectEventControl::GetCollectEventInfo([&](int32_t got) { code = got; });
    ASSERT_TRUE(RunUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, c.expected) << c.result;
    EXPECT_EQ(CollectEventControl::TicketCount(), 40) << c.result;
  }
}

TEST_F(CollectEventStateTest, WithoutAnOpenEventTheFetchAnswersAtOnceWithoutARequest) {
  OpenRegistry("[]");
  const size_t before = posted_.size();
  std::optional<int32_t> code;
  CollectEventControl::GetCollectEventInfo([&](int32_t c) { code = c; });
  // No RunUntil comes before this check, so it shows that the callback ran inside the call.
  EXPECT_EQ(code, 1000);
  EXPECT_EQ(posted_.size(), before);
}

TEST_F(CollectEventStateTest, APremiumOpeningCountsAndStartsTheCoolDownANormalOneDoesNot) {
  OpenRunningCollect();
  SetNow(WallMs(2026, 12, 26, 10));
  CollectEventControl::SetData(Info(500, 0, std::nullopt));
  struct Case {
    CollectEventBoxOpenType type;
    const char* result;
    int32_t count;
    int32_t tickets;
    size_t items;
  };
  const std::string grant = R"({"tag":"box","item":2,"quantity":10})";
  // The cases build on each other, so the count goes 0, 1, 2. Tickets drop from 500 to 400 at the
  // first and stay there, since the answer's count replaces the held one. The diamond box opens
  // during the cool-down because PlayGotcha does not check availability.
  for (const Case& c :
       {Case{CollectEventBoxOpenType::GeneralBox, R"({"receiveItem":[)" "%G" R"(],"ticketCount":400})", 0, 400, 1},
        Case{CollectEventBoxOpenType::PremiumBoxFree, R"({"receiveItem":[],"ticketCount":400})", 1, 400, 0},
        Case{CollectEventBoxOpenType::PremiumBoxDiamond, R"({"ticketCount":400})", 2, 400, 0}}) {
    std::string result = c.result;
    if (auto at = result.find("%G"); at != std::string::npos) result.replace(at, 2, grant);
    Serve("Promotion", "playGotcha", 1000, result);
    std::optional<int32_t> code;
    std::optional<std::vector<RecentProvide>> items;
    CollectEventControl::PlayGotcha(21, c.type, [&](int32_t got, const auto& list) {
      code = got;
      items = list;
    });
    ASSERT_TRUE(RunUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, 1000);
    EXPECT_EQ(Last().params, "[77,\"tok-1\",21," + std::to_string(static_cast<int>(c.type)) + "]");
    EXPECT_EQ(CollectEventControl::PremiumBoxOpenCount(), c.count);
    EXPECT_EQ(CollectEventControl::TicketCount(), c.tickets);
    // The list must be present even when it is empty, as in the last two cases.
    ASSERT_TRUE(items);
    EXPECT_EQ(items->size(), c.items);
  }
  EXPECT_EQ(CollectEventControl::GetPremiumBoxLastOpenTime(), TimeControl::CurrentTime().AddTicks(0));
  Serve("Promotion", "playGotcha", -9008);
  std::optional<int32_t> code;
  // Starts as true so that a false afterwards shows the callback received no list.
  bool hadList = true;
  CollectEventControl::PlayGotcha(21, CollectEventBoxOpenType::PremiumBoxUseItem, [&](int32_t got, const auto& list) {
    code = got;
    hadList = list.has_value();
  });
  ASSERT_TRUE(RunUntil([&] { return code.has_value(); }));
  EXPECT_EQ(*code, -9008);
  EXPECT_FALSE(hadList);
  EXPECT_EQ(CollectEventControl::PremiumBoxOpenCount(), 2);
}

}  // namespace
}  // namespace gn::eventtest
