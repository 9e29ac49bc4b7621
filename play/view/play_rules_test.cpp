// A whole chart through the play's rules: notes and long notes are built from
// a written chart, every note is judged, scored and fed to the combo, life
// and fever rules, and nothing allocates from the first judgement on.

#include <gtest/gtest.h>

#include "engine/core/allocation_counter_impl.h"
#include "play/chart_test_support.h"
#include "play/view/ingame_view.h"

namespace gn {
namespace {

using J = Note::JUDGEMENT;

class PlayRulesTest : public playtest::ChartWorld {};

// Blocks of ten events over the thirteen lanes: a long start, two later parts
// of it, seven taps.
std::vector<::qsv::ChartEventSource> ThirteenKeyChart(int32_t count) {
  std::vector<::qsv::ChartEventSource> events;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t k = i % 10;
    events.push_back({i * 12, 0, k < 3 ? (i / 10) % 13 : i % 13, -1, k == 0 ? 11 : (k < 3 ? 12 : 0)});
  }
  return events;
}

J JudgementOf(int32_t id) {
  if (id % 50 == 10) return J::Miss;  // a long start: its whole chain is missed
  if (id % 7 == 0) return J::Good;
  return id % 2 == 0 ? J::Perfect : J::SuperPerfect;
}

TEST_F(PlayRulesTest, ATwoThousandNoteChartIsJudgedAndScoredWithoutAllocating) {
  constexpr int32_t kNotes = 2000;
  Build(ThirteenKeyChart(kNotes));
  ASSERT_EQ(static_cast<int32_t>(notes_.size()), kNotes);
  ASSERT_EQ(ChainOf(N(10)), (std::vector<int32_t>{10, 11, 12}));

  IngameView::IsLogin = false;
  IngameView::CurrentRaveBonusRate = 0;
  IngameView view;
  view.Difficult = IngameView::DIFFICULT_MODE::Easy;
  view.Score = std::make_shared<ScoreData>(kNotes, 5, 0, 0, 0);
  view.FeverTable = std::make_shared<IngameView::FeverTableData>(kNotes);
  view.Cards = {IngameView::IngameCard{.Grade = 1, .Level = 1, .Score = 10, .Energy = 10}};
  view.CardRandomList = {0};
  view.LoadLifeConstants();
  view.ResetLifeAndFever();
  std::array<int32_t, 4> counts{};

  int64_t allocations = 0;
  {
    engine::test::AllocationCounter counter;
    for (auto& ptr : notes_) {
      Note& note = *ptr;
      const bool judgedBefore = note.IsJudged();
      const J previous = note.Judge;
      const J judge = judgedBefore ? previous : JudgementOf(note.Id);
      note.OnJudgement(counts, 1.0f, judge, note.Tick);
      if (judge == J::Miss) {
        view.ResetCombo();
      } else if (IngameView::IsComboCounted(note, judgedBefore, previous)) {
        view.AddCombo(1);
      }
      if (!judgedBefore) {
        view.Score->AddScore(judge);
        view.CalcLifeAndFeverState(judge);
      }
      note.End();
    }
    allocations = counter.Count();
  }
  EXPECT_EQ(allocations, 0);

  // Every note counted once; 40 long starts missed with their two parts.
  EXPECT_EQ(counts[0] + counts[1] + counts[2] + counts[3], kNotes);
  EXPECT_EQ(counts[0], 120);
  EXPECT_GT(view.ComboCountMax, 0u);
  EXPECT_GT(view.Score->CurrentScore(), 0);
  EXPECT_GT(IngameView::CurrentLifeGauge, 0);
}

TEST_F(PlayRulesTest, ARepeatedJudgementOfABrokenLongNoteDoesNotCountACombo) {
  Build({{0, 0, 0, -1, 0}, {0, 0, 1, -1, 11}, {48, 0, 1, -1, 12}});
  struct Case {
    int32_t id;
    bool judgedBefore, changed, broken, counts;
  };
  for (const Case& c : {Case{2, false, false, true, true}, Case{2, true, true, true, true},
                        Case{0, true, false, false, true}, Case{2, true, false, false, true},
                        Case{2, true, false, true, false}}) {
    Note& note = N(c.id);
    note.Judge = J::Perfect;
    if (note.LongInfo) note.LongInfo->IsMissEvenOnce = c.broken;
    const J previous = c.changed ? J::Good : J::Perfect;
    EXPECT_EQ(IngameView::IsComboCounted(note, c.judgedBefore, previous), c.counts)
        << c.id << c.judgedBefore << c.changed << c.broken;
  }
}

}  // namespace
}  // namespace gn
