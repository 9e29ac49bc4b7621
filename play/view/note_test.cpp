#include "play/view/note.h"

#include <gtest/gtest.h>

#include "play/chart_test_support.h"

namespace gn {
namespace {

using J = Note::JUDGEMENT;
using T = Note::NOTE_TYPE;

class NoteTest : public playtest::ChartWorld {};

TEST_F(NoteTest, EventsBecomeNotesWithTheirTimesTypesAndLanes) {
  // tick, duration, channel, object, property
  Build({{0, 0, 0, -1, 0}, {48, 0, 4, -1, 0}, {96, 0, 12, -1, 11}, {144, 0, 12, -1, 12}, {192, 0, 9, -1, 0}},
        20000, {0, 4, 8, 12});
  EXPECT_EQ(N(0).ChannelId, 12);
  EXPECT_EQ(N(1).ChannelId, 8);
  EXPECT_EQ(N(2).ChannelId, 0);
  EXPECT_EQ(N(4).ChannelId, 3);
  EXPECT_EQ(N(0).NoteType, T::Default);
  EXPECT_EQ(N(2).NoteType, T::LongStart);
  EXPECT_EQ(N(3).NoteType, T::Long);
  EXPECT_TRUE(N(3).IsLongEnd());
  EXPECT_EQ(N(4).NoteType, T::None);  // channel 9 is not a lane of this key mode
  EXPECT_FALSE(N(4).IsPlayNote);
  // 120 beats a minute, 48 ticks a beat: tick 48 is half a second.
  EXPECT_FLOAT_EQ(N(1).SecOrigin, 0.5f);
  EXPECT_EQ(N(1).Tick, 48);
  EXPECT_EQ(N(1).Judge, J::Max);
  EXPECT_TRUE(N(1).IsFirst);

  // Sync and calibration shift the drawing and judging times apart.
  N(1).Resync(context_, 0.5f, -0.25f);
  EXPECT_FLOAT_EQ(N(1).Sec, 1.0f);
  EXPECT_EQ(N(1).Tick, 96);
  EXPECT_FLOAT_EQ(N(1).SecCali, 0.25f);
  EXPECT_EQ(N(1).TickCali, 24);

  Build({{0, 0, 0, -1, 0}, {48, 0, 4, -1, 0}}, 19999);
  EXPECT_EQ(N(0).ChannelId, 0);
}

TEST_F(NoteTest, APlayNoteIsCountedOnceByItsFirstJudgement) {
  Build({{0, 0, 0, -1, 0}, {0, 0, 9, -1, 0}}, 10, {0});
  std::array<int32_t, 4> counts{};
  N(0).OnJudgement(counts, 0.5f, J::Good, 7);
  N(0).OnJudgement(counts, 0.9f, J::Perfect, 8);
  N(1).OnJudgement(counts, 0, J::Miss, 9);  // not a play note: not counted
  EXPECT_EQ(counts, (std::array<int32_t, 4>{0, 1, 0, 0}));
  EXPECT_EQ(N(0).Judge, J::Perfect);
  EXPECT_EQ(N(0).JudgeTick, 8);
  EXPECT_FALSE(N(0).IsFirst);
  N(0).Clear();
  EXPECT_FALSE(N(0).IsJudged());
  EXPECT_TRUE(N(0).IsFirst);
}

TEST_F(NoteTest, MissingALongStartMissesItsWholeChainOnce) {
  Build({{0, 0, 3, -1, 11}, {48, 0, 3, -1, 12}, {96, 0, 3, -1, 12}});
  ASSERT_EQ(ChainOf(N(0)), (std::vector<int32_t>{0, 1, 2}));
  std::array<int32_t, 4> counts{};
  N(0).OnJudgement(counts, 0, J::Miss, 5);
  EXPECT_EQ(counts[0], 3);
  EXPECT_EQ(N(2).Judge, J::Miss);
  EXPECT_EQ(N(2).JudgeTick, 5);
  const auto& info = *N(0).LongInfo;
  EXPECT_TRUE(info.IsMiss);
  EXPECT_TRUE(info.IsMissEvenOnce);
  EXPECT_EQ(info.Current, &N(0));
  N(2).OnJudgement(counts, 0, J::Miss, 6);  // already missed: nothing more
  EXPECT_EQ(counts[0], 3);
  EXPECT_EQ(info.Current, &N(0));

  // A play reset clears the long note through its start.
  for (auto& note : notes_) note->Clear();
  EXPECT_FALSE(info.IsMiss);
  EXPECT_EQ(info.Current, nullptr);
  N(0).OnJudgement(counts, 1, J::Perfect, 7);
  EXPECT_EQ(info.Current, &N(0));
  EXPECT_TRUE(N(0).IsLongCurrent());
}

TEST_F(NoteTest, SlidesAtOneTickChainBySmallestProperty) {
  Build({{0, 0, 6, -1, 11}, {48, 0, 2, -1, 14}, {48, 0, 3, -1, 12}, {48, 0, 4, -1, 13}});
  EXPECT_EQ(ChainOf(N(0)), (std::vector<int32_t>{0, 2, 3, 1}));
  EXPECT_EQ(N(0).LongInfo->Last, &N(1));
  EXPECT_FALSE(N(0).IsLongSlide);
  for (int id : {1, 2, 3}) EXPECT_TRUE(N(id).IsLongSlide) << id;
  EXPECT_EQ(N(3).LongPrev, &N(2));
}

TEST_F(NoteTest, ChainsEndAtTheNextStartOfTheirPropertyAndNotesBeforeTheStartSlideIn) {
  Build({{0, 0, 1, -1, 12},     // 0: at the start's tick, before it: slides in
         {0, 0, 2, -1, 11},     // 1: start
         {48, 0, 3, -1, 13},    // 2
         {48, 0, 4, -1, 22},    // 3: other family
         {96, 0, 5, -1, 11},    // 4: the next start of the same property
         {144, 0, 6, -1, 12}});  // 5: belongs to the next long note
  EXPECT_EQ(ChainOf(N(1)), (std::vector<int32_t>{1, 0, 2}));
  EXPECT_TRUE(N(0).IsLongSlide);
  EXPECT_TRUE(N(1).IsLongSlide);
  EXPECT_EQ(N(3).LongInfo, nullptr);
  EXPECT_EQ(ChainOf(N(4)), (std::vector<int32_t>{4, 5}));
}

TEST_F(NoteTest, TwoLongNotesRunAtOnceAndAPropertyTwentyPartStaysWithTheFirst) {
  Build({{0, 0, 1, -1, 11},     // 0: start of the lower family
         {0, 0, 7, -1, 21},     // 1: start of the upper family
         {48, 0, 2, -1, 12},    // 2: lower
         {48, 0, 8, -1, 22},    // 3: upper
         {96, 0, 8, -1, 23},    // 4: upper
         {96, 0, 5, -1, 20},    // 5: of both families
         {144, 0, 9, -1, 20}});  // 6: of both families, after the lower start's chain took 5
  EXPECT_EQ(ChainOf(N(0)), (std::vector<int32_t>{0, 2, 5, 6}));
  EXPECT_EQ(ChainOf(N(1)), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(N(5).LongInfo, N(0).LongInfo);
  EXPECT_EQ(N(1).LongInfo->Last, &N(4));
  EXPECT_TRUE(N(4).IsLongEnd());

  // Missing the upper long note leaves the lower one's parts open.
  std::array<int32_t, 4> counts{};
  N(1).OnJudgement(counts, 0, J::Miss, 1);
  EXPECT_EQ(counts[0], 3);
  EXPECT_FALSE(N(5).IsJudged());
}

TEST_F(NoteTest, ASlideGroupOfTwentyNotesIsChainedWhole) {
  std::vector<::qsv::ChartEventSource> events{{0, 0, 0, -1, 11}};
  for (int32_t i = 0; i < 20; ++i) events.push_back({48, 0, i % 13, -1, 20 - (i % 8)});
  Build(events);
  const auto chain = ChainOf(N(0));
  ASSERT_EQ(chain.size(), 21u);
  for (size_t i = 2; i < chain.size(); ++i) {
    EXPECT_LE(N(chain[i - 1]).Property, N(chain[i]).Property) << i;
  }
  for (int32_t id = 1; id <= 20; ++id) EXPECT_TRUE(N(id).IsLongSlide) << id;
  EXPECT_GE(LongNoteInfo::SlideBuffer.size(), 20u);
}

TEST(IngameTouchTest, AimAndLanes) {
  IngameTouch touch;
  EXPECT_EQ(touch.ChannelId(), -1);
  EXPECT_TRUE(touch.IsNew);
  touch.OriginChannelId = 4;
  EXPECT_EQ(touch.ChannelId(), 4);
  EXPECT_FALSE(touch.IsChannelMoved());
  touch.SetAutoAim(5, 3.5f, nullptr);
  EXPECT_TRUE(touch.IsAlreadyAutoAim());
  EXPECT_EQ(touch.ChannelId(), 5);
  EXPECT_TRUE(touch.IsChannelMoved());
  touch.IsNew = false;
  touch.Reset();
  EXPECT_EQ(touch.ChannelId(), -1);
  EXPECT_EQ(touch.AutoAimDistance, 1e9f);
  EXPECT_TRUE(touch.IsNew);
}

}  // namespace
}  // namespace gn
