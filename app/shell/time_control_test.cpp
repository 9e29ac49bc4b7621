/*
 * Checks the static TimeControl clock through the client fixture: reads before a synchronisation,
 * opening, overlapping refreshes, closing in mid-request, caching by frame and the date texts. The
 * network tests start a request, wait with RunUntil for a callback or an idle client, and then
 * look at the clock's state. Clock, language and locale table are shared by the whole process, so
 * a test sets what it depends on and the fixture resets the clock around it.
 */
#include "app/shell/time_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/test_support.h"
#include "data/asset/records/catalogue_records.h"
#include "data/locale_control.h"
#include "data/storage/storage.h"
#include "engine/time/clock.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

// Resets the clock inside the lifetime of the base fixture, after its SetUp and before its
// TearDown, so that no test starts with the base time of the one before.
class TimeControlTest : public test::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    TimeControl::Reset();
  }
  void TearDown() override {
    TimeControl::Reset();
    ClientTest::TearDown();
  }
};

TEST_F(TimeControlTest, UnsynchronisedReadsAnswerTheMinimum) {
  EXPECT_EQ(TimeControl::CurrentTime(), DateTime::MinValue);
  EXPECT_EQ(TimeControl::CurrentTimeMs(), -1);
  EXPECT_EQ(TimeControl::CurrentLocalTimeMs(), -1);
  EXPECT_EQ(TimeControl::CurrentDay(), 0);
  EXPECT_EQ(TimeControl::RealTimeMs(), -1);
  EXPECT_EQ(TimeControl::RealTimeBySystem(), DateTime::MinValue);
}

TEST_F(TimeControlTest, OpenSynchronisesWithTheServer) {
  bool called = false;
  TimeControl::Open([&called](const Client::Handle& handle) {
    called = true;
    EXPECT_TRUE(handle->isSucceed());
    EXPECT_EQ(handle->externalOptionFlag & 1, 1);  // the boot handles its own failure
  });
  // Open only starts the request; the clock stays unsynchronised until the answer arrives during
  // RunUntil.
  EXPECT_FALSE(TimeControl::IsSynced());
  ASSERT_TRUE(RunUntil([&called] { return called; }));
  EXPECT_TRUE(TimeControl::IsSynced());
  const int64_t wall = engine::Clock::WallMillis();
  // The two clocks are read at different moments, so agreement within 60'000 ms, one minute, is
  // enough.
  EXPECT_NEAR(static_cast<double>(TimeControl::ServerRealTimeMs()), static_cast<double>(wall), 60'000.0);
}

TEST_F(TimeControlTest, OnlyTheLatestOfTwoRefreshesCounts) {
  std::vector<int> calls;
  TimeControl::Refresh([&calls](const Client::Handle&) { calls.push_back(1); }, true);
  TimeControl::Refresh([&calls](const Client::Handle&) { calls.push_back(2); }, true);
  EXPECT_EQ(TimeControl::RefreshGeneration(), 2);
  ASSERT_TRUE(RunUntil([&calls] { return !calls.empty(); }));
  // The further frames give a late answer to the first refresh time to arrive; stopping at the
  // first callback could miss a second entry in calls.
  engine_->RunFrames(20);
  EXPECT_EQ(calls, std::vector<int>{2});
  EXPECT_TRUE(TimeControl::IsSynced());
}

TEST_F(TimeControlTest, CloseDropsTheAnswerOfARunningSynchronisation) {
  bool called = false;
  TimeControl::Open([&called](const Client::Handle&) { called = true; });
  TimeControl::Close();
  // Waits until nothing is queued or in progress, so that an answer the clock failed to drop would
  // have shown itself before the checks.
  RunUntil([] { return Client::instance().queuedCount() == 0 && !Client::instance().isWork(); }, 3000);
  EXPECT_FALSE(called);
  EXPECT_FALSE(TimeControl::IsSynced());
}

TEST_F(TimeControlTest, CachedReadsStayWithinAFrameAndFollowTheMonotonicClock) {
  TimeControl::SetServerTime(0);
  TimeControl::Update();
  const int64_t first = TimeControl::CurrentTimeMs();
  EXPECT_EQ(TimeControl::CurrentTime(), TimeExtension::MsToDateTime(first));
  EXPECT_EQ(TimeControl::CurrentTime().Hour(), 9);  // 1970-01-01 09:00 plus the time since
  // Advance counts in microseconds: 5'000 of them are the 5 ms that RealTimeMs gains at once,
  // while CurrentTimeMs gains them only at the next Update.
  engine::Clock::Advance(5'000);
  EXPECT_EQ(TimeControl::CurrentTimeMs(), first);
  EXPECT_EQ(TimeControl::RealTimeMs(), first + 5);
  TimeControl::Update();
  EXPECT_EQ(TimeControl::CurrentTimeMs(), first + 5);

  // Moving the device's wall clock moves only the reading by the wall clock.
  const DateTime bySystem = TimeControl::RealTimeBySystem();
  const DateTime real = TimeControl::RealTime();
  engine::Clock::SetManualWallMillis(engine::Clock::WallMillis() + 3'600'000);
  EXPECT_EQ(TimeControl::RealTime(), real);
  EXPECT_EQ((TimeControl::RealTimeBySystem() - bySystem).Ticks(), 3'600 * kTicksPerSecond);
}

TEST_F(TimeControlTest, YearMonthTexts) {
  EXPECT_EQ(TimeControl::IntConvertToDate(202602), DateTime(2026, 2, 1));
  EXPECT_EQ(TimeControl::StringConvertToDate("199912"), DateTime(1999, 12, 1));
  // Month 13 has the right length but is no date, so it ends at the minimum like the malformed
  // texts below.
  EXPECT_EQ(TimeControl::IntConvertToDate(202613), DateTime::MinValue);
  EXPECT_EQ(TimeControl::StringConvertToDate("2026"), DateTime::MinValue);
  EXPECT_EQ(TimeControl::StringConvertToDate("20a602"), DateTime::MinValue);
}

TEST_F(TimeControlTest, CultureFormats) {
  const DateTime time(2026, 3, 4, 15, 7, 0);  // a Wednesday
  LocaleControl::SetLanguageCode(Language::koKR);
  EXPECT_EQ(TimeControl::TimeFormat(time), "3. 4. (수) 오후 3시");
  LocaleControl::SetLanguageCode(Language::enUS);
  EXPECT_EQ(TimeControl::TimeFormat(time), "Mar 4 (Wed) 3 PM");
  // The end-time text is the locale's own, its {0} filled, never used as a format.
  auto text = std::make_shared<LocaleData>();
  text->code32 = 40405002;
  text->enUS = "until {0} {1}";
  // Doubled braces are no escape here: the {0} inside them is replaced too and the outer pair
  // stays, as the last expectation shows.
  text->esES = "{0} {{0}}";
  Storage<int32_t, LocaleData>::Open({text}, [](const LocaleData& l) { return l.code32; }, "Asset");
  EXPECT_EQ(TimeControl::EndTimeFormat(time), "until 3月 4日(水) 15:07 {1}");
  LocaleControl::SetLanguageCode(Language::esES);
  EXPECT_EQ(TimeControl::EndTimeFormat(time), "3月 4日(三) 15:07 {3月 4日(三) 15:07}");
  // The table is static, so it is closed here to keep this text out of later tests.
  Storage<int32_t, LocaleData>::Close();
}

}  // namespace
}  // namespace gn
