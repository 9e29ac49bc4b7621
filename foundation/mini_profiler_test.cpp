/*
 * Runs the profilers on a hand-moved clock, so that every expected time and latency is an exact
 * number. A test marks stretches with Ready and Check, moves the clock in between, ends the frame
 * with Next, and then reads the samples back as data or text. The group tests share one recording
 * of four frames, made in their SetUp; the timeline, CSV, report and text tests each look at that
 * same recording from another side.
 */
#include "foundation/mini_profiler.h"

#include <gtest/gtest.h>

#include "engine/time/clock.h"

namespace gn {
namespace {

using Data = MiniProfiler::Data;

// Each call makes a new string object. Tags are compared by identity, so a test that wants to find
// a tag again has to keep the pointer it passed to Open.
MiniProfiler::TagPtr MakeTag(const char* name) { return std::make_shared<const std::string>(name); }

// The clock is moved by the milliseconds times 1000, so 3 becomes 3000. A failed ASSERT leaves
// only this helper; the calling test runs on.
void AdvanceMs(int64_t ms) { ASSERT_TRUE(engine::Clock::Advance(ms * 1000)); }

// Every test runs on the manual clock, with profiler time 0 ten milliseconds
// back (a sample begun at profiler time 0 would count as none).
class MiniProfilerTest : public ::testing::Test {
 protected:
  // The manual clock has to be on before ResetEnvironment takes its reading as time 0. After the
  // 10 ms step the first sample of a test begins at T:10.
  void SetUp() override {
    engine::Clock::UseManual(true);
    MiniProfiler::ResetEnvironment();
    AdvanceMs(10);
  }
  void TearDown() override { engine::Clock::UseManual(false); }
};

// The sample stays in the write buffer until Next moves it to the list, which is why IsWriting is
// checked before Next and Count after it.
TEST_F(MiniProfilerTest, StretchesOfOneFrameAddUpIntoOneSample) {
  MiniProfiler profiler;
  profiler.Open(MakeTag("update"), 4, 0);
  profiler.Ready(0);
  AdvanceMs(3);
  profiler.Check();
  AdvanceMs(20);  // not measured: between Check and the next Ready
  // This Ready comes at 33 ms (10 + 3 + 20) but continues the open sample: its time stays 10, its
  // latency becomes 3 + 4 = 7 and its call count 2.
  profiler.Ready(0);
  AdvanceMs(4);
  profiler.Check();
  EXPECT_TRUE(profiler.IsWriting());
  EXPECT_TRUE(profiler.IsChecked());
  profiler.Next();
  ASSERT_EQ(profiler.Count(), 1);
  EXPECT_EQ(profiler.Item(0), (Data{0, 10, 7, 2}));
  EXPECT_EQ(profiler.Item(0).ToString(), "N:0, T:10, L:7, C:2");
  EXPECT_EQ(profiler.ToString(), "TAG:update, COUNT:1\r\nIDX:0, N:0, T:10, L:7, C:2\r\n");
  EXPECT_EQ(Data{}.ToString(), "N:0, T:0, L:0, C:0, TEMP");
}

TEST_F(MiniProfilerTest, SamplesBelowTheLeastLatencyAreDropped) {
  struct Case {
    int64_t stretchMs;
    bool kept;
  };
  // With a least latency of 5, the 2 ms sample goes and the 5 ms one stays: the limit itself is
  // still kept.
  for (const Case c : {Case{2, false}, Case{5, true}, Case{6, true}}) {
    SCOPED_TRACE(c.stretchMs);
    MiniProfiler profiler;
    profiler.Open(MakeTag("p"), 4, 5);
    profiler.Ready(0);
    AdvanceMs(c.stretchMs);
    profiler.Check();
    profiler.Next();
    EXPECT_EQ(profiler.Count(), c.kept ? 1 : 0);
  }
}

TEST_F(MiniProfilerTest, NumbersOnlyGoUpAndACheckWithoutReadyCountsNothing) {
  MiniProfiler profiler;
  profiler.Open(MakeTag("p"), 4, 0);
  profiler.Check();  // no sample begun
  profiler.Next();
  EXPECT_EQ(profiler.Count(), 0);
  // The second round asks for 3, which is not above the last number 5, so its sample gets 6
  // instead.
  for (int32_t no : {5, 3}) {
    profiler.Ready(no);
    AdvanceMs(1);
    profiler.Check();
    profiler.Next();
  }
  ASSERT_EQ(profiler.Count(), 2);
  EXPECT_EQ(profiler.Item(0).no, 5);
  EXPECT_EQ(profiler.Item(1).no, 6);
  EXPECT_EQ(profiler.LastNo(), 6);
}

// Ready, Check and Next may be called without Open; they leave no sample behind, and the text
// shows "null" for the absent tag.
TEST_F(MiniProfilerTest, AClosedProfilerMeasuresNothing) {
  MiniProfiler profiler;
  profiler.Ready(0);
  AdvanceMs(3);
  profiler.Check();
  profiler.Next();
  EXPECT_FALSE(profiler.IsOpened());
  EXPECT_EQ(profiler.Count(), 0);
  EXPECT_EQ(profiler.Item(0), Data{});
  EXPECT_EQ(profiler.ToString(), "TAG:null, COUNT:0\r\n");
}

TEST_F(MiniProfilerTest, AFullListFailsAndKeepsWhatItHolds) {
  MiniProfiler profiler;
  profiler.Open(MakeTag("p"), 1, 0);
  for (int i = 0; i < 2; ++i) {
    profiler.Ready(i);
    AdvanceMs(1);
    profiler.Check();
    if (i == 0) {
      profiler.Next();
    } else {
      // The inner try checks the message and throws the same exception on, so that EXPECT_THROW
      // can still check its type.
      EXPECT_THROW(
          {
            try {
              profiler.Next();
            } catch (const MiniProfiler::OverflowException& e) {
              EXPECT_STREQ(e.what(), "ERROR: FastValueArray.AllocateMore() failed. capacity:1, count:1");
              throw;
            }
          },
          MiniProfiler::OverflowException);
    }
  }
  EXPECT_EQ(profiler.Count(), 1);
}

// Three profilers, four frames: A in frames 0, 2 and 3, B in frame 2, C never.
class MiniProfilerGroupTest : public MiniProfilerTest {
 protected:
  // The base SetUp comes first because it switches the clock to manual. The wall time is set
  // before Open, which stores it as the start date printed in the CSV and the text.
  void SetUp() override {
    MiniProfilerTest::SetUp();
    engine::Clock::SetManualWallMillis(1'767'323'045'000);  // 2026-01-02 03:04:05 UTC
    group_.Open(MakeTag("G"), {a_, b_, c_}, {8, 8, 8}, 0);

    group_.Ready(0);  // frame 0 at 10 ms
    AdvanceMs(2);
    group_.Check(0);
    group_.Next();
    // Next raises the timeline number even when nothing was measured, so the following samples get
    // number 2, not 1.
    group_.Next();  // frame 1: nothing measured
    group_.Ready(0);  // frame 2 at 12 ms
    group_.Ready(1);
    AdvanceMs(3);
    group_.Check(0);
    group_.Check(1);
    group_.Next();
    group_.Ready(0);  // frame 3 at 15 ms
    AdvanceMs(5);
    group_.Check(0);
    group_.Next();
  }

  // Kept as members so that tests can look a profiler up by the very tag object it was opened
  // with.
  MiniProfiler::TagPtr a_ = MakeTag("A"), b_ = MakeTag("B"), c_ = MakeTag("C");
  MiniProfilerGroup group_;
};

TEST_F(MiniProfilerGroupTest, TimelineHasARowPerFrameBeforeTheLastNumber) {
  EXPECT_EQ(group_.TimelineNo(), 4);
  auto timeline = group_.BuildTimeline();
  ASSERT_TRUE(timeline.has_value());
  ASSERT_EQ(timeline->size(), 3u);  // the last frame (number 3) is not on it
  ASSERT_TRUE((*timeline)[0].has_value());
  EXPECT_EQ((*(*timeline)[0])[0], (Data{0, 10, 2, 1}));
  // Frame 0 has a row because A was measured, so B's place in it is filled with an all-zero
  // sample. Frame 1 has no sample from any profiler, so the whole row is absent.
  EXPECT_EQ((*(*timeline)[0])[1], Data{});
  EXPECT_FALSE((*timeline)[1].has_value());
  EXPECT_EQ((*(*timeline)[2])[1], (Data{2, 12, 3, 1}));
}

// The header gives each profiler's index, tag and sample count; A shows 3 although its frame 3 has
// no row. Each row holds the frame number, then time, latency and call count per profiler, or
// three bare commas. Erasing empty columns drops C, which leaves six commas in row 1 instead of
// nine.
TEST_F(MiniProfilerGroupTest, CsvLaysTheProfilersOutOnTheTimeline) {
  const auto timeline = group_.BuildTimeline();
  EXPECT_EQ(group_.ToCsv(timeline, true),
            "\"G_01/02/2026 03:04:05\",NO.0,\"A\",3,NO.1,\"B\",1\r\n"
            "0,10,2,1,,,\r\n"
            "1,,,,,,\r\n"
            "2,12,3,1,12,3,1\r\n");
  EXPECT_EQ(group_.ToCsv(timeline, false),
            "\"G_01/02/2026 03:04:05\",NO.0,\"A\",3,NO.1,\"B\",1,NO.2,\"C\",0\r\n"
            "0,10,2,1,,,,,,\r\n"
            "1,,,,,,,,,\r\n"
            "2,12,3,1,12,3,1,,,\r\n");
  MiniProfilerGroup closed;
  EXPECT_EQ(closed.ToCsv(closed.BuildTimeline(), true), "null");
}

TEST_F(MiniProfilerGroupTest, LatencyReportListsSamplesAboveTheCutLineSlowestFirst) {
  const auto report = group_.BuildLatencyReport(2);  // the 2 ms sample is not above the line
  // The two 3 ms samples tie, and A is expected before B, in profiler order.
  EXPECT_EQ(group_.ToLatencyReportText(report),
            "LATENCY_REPORT\r\n"
            "RANK:0, TAG:A, LATENCY:5, {P:0, I:2, N:3, T:15, L:5, C:1}\r\n"
            "RANK:1, TAG:A, LATENCY:3, {P:0, I:1, N:2, T:12, L:3, C:1}\r\n"
            "RANK:2, TAG:B, LATENCY:3, {P:1, I:0, N:2, T:12, L:3, C:1}\r\n");
  EXPECT_EQ(group_.BuildLatencyReport(5).size(), 0u);
}

// While paused, the group ignores Ready, Check and Next: the number stays 4, and the 9 ms never
// show up in C, whose count in the text below is still 0.
TEST_F(MiniProfilerGroupTest, PauseFindIndexAndText) {
  group_.SetPause(true);
  group_.Ready(2);
  AdvanceMs(9);
  group_.Check(2);
  group_.Next();
  EXPECT_EQ(group_.TimelineNo(), 4);
  EXPECT_FALSE(group_.Item(2)->IsWriting());
  group_.SetPause(false);

  EXPECT_EQ(group_.FindIndex(b_), 1);
  EXPECT_EQ(group_.FindIndex(MakeTag("B")), -1);  // an equal text is another tag

  EXPECT_EQ(group_.ToString(),
            "GROUPTAG:G, DATE:01/02/2026 03:04:05\r\n"
            "PROFILER:0\r\nTAG:A, COUNT:3\r\n"
            "IDX:0, N:0, T:10, L:2, C:1\r\nIDX:1, N:2, T:12, L:3, C:1\r\nIDX:2, N:3, T:15, L:5, C:1\r\n"
            "PROFILER:1\r\nTAG:B, COUNT:1\r\nIDX:0, N:2, T:12, L:3, C:1\r\n"
            "PROFILER:2\r\nTAG:C, COUNT:0\r\n"
            "END\r\n");

  group_.Close();
  EXPECT_EQ(group_.Item(0), nullptr);
  EXPECT_EQ(group_.FindIndex(a_), -1);
}

}  // namespace
}  // namespace gn
