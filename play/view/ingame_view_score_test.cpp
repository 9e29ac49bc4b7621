/*
 * Plays judgements and measures into an IngameView and checks the life, fever, game-over and card
 * state that results. Much of that state is static and outlives a view, so the fixture's Start
 * builds a new view and also puts the shared gauges back to their start. The tests then call the
 * rules directly and read the static gauges, the score and the outbox, whose counters stand for
 * sounds, game overs and card changes. Tests that alter shared flags beyond what Start covers have
 * to set them back themselves.
 */
#include <gtest/gtest.h>

#include <memory>

#include "play/play_test_support.h"
#include "play/view/ingame_view.h"

namespace gn {
namespace {

using J = Note::JUDGEMENT;
using FEVER = IngameView::FEVER;
using SFX = IngameView::INGAME_SFX;

// A play view over a chart of `notes` notes at a difficulty, reset to its start.
class GaugeTest : public playtest::PlayWorld {
 protected:
  // The order matters: Difficult is set before LoadLifeConstants picks by it, and the score, fever
  // table and card are in place before ResetLifeAndFever reads them. The single card is always in
  // front, so `energy` is the card strength that the life rules see.
  void Start(int32_t notes, IngameView::DIFFICULT_MODE difficult, int32_t energy = 0) {
    IngameView::IsLogin = true;
    IngameView::IsInvincible = false;
    IngameView::CurrentRaveBonusRate = 0;
    view_ = std::make_unique<IngameView>();
    view_->Difficult = difficult;
    view_->Score = std::make_shared<ScoreData>(notes, 1, static_cast<int32_t>(difficult), 0, 0);
    view_->FeverTable = std::make_shared<IngameView::FeverTableData>(notes);
    view_->Cards = {IngameView::IngameCard{.Grade = 2, .Level = 1, .Score = 0, .Energy = energy}};
    view_->CardRandomList = {0};
    view_->LoadLifeConstants();
    view_->ResetLifeAndFever();
  }
  IngameView& V() { return *view_; }
  std::unique_ptr<IngameView> view_;
};

TEST(FeverTableDataTest, CountsAndLevelPointsScaleWithTheChart) {
  EXPECT_EQ(IngameView::FeverTableData(101).FeverCount, 11);
  const IngameView::FeverTableData table(500);
  EXPECT_EQ(table.FeverCount, 50);
  EXPECT_EQ(table.FeverLevelPoint, (std::array<double, 6>{0, 50, 60, 70, 80, 80}));
  // The rates are floats widened to double, hence 0.10000000149011612 and not 0.1.
  EXPECT_EQ(table.FeverLevelBonus,
            (std::array<double, 6>{0, 0, 0.10000000149011612, 0.20000000298023224, 0.30000001192092896,
                                   0.4000000059604645}));
}

TEST_F(GaugeTest, MissCostsThePenaltyLessTheCardsShareButAtLeastOne) {
  // Easy costs 10 a miss, and Energy 20 takes off a tenth of it: 100 - 9 = 91.
  Start(100, IngameView::DIFFICULT_MODE::Easy, 20);
  V().CalcLifeAndFeverState(J::Miss);
  EXPECT_FLOAT_EQ(IngameView::CurrentLifeGauge, 91);
  // The division is done in float and then widened, so the expected value is 0.91f and not the
  // double 0.91.
  EXPECT_DOUBLE_EQ(IngameView::CurrentLifeGaugeNormalized, 0.91f);
  EXPECT_EQ(IngameView::CurrentFeverState, FEVER::LifeGauge);

  // Here the card would take off 50 of the 10, so the floor of 1 decides.
  Start(100, IngameView::DIFFICULT_MODE::Easy, 1000);
  V().CalcLifeAndFeverState(J::Miss);
  EXPECT_FLOAT_EQ(IngameView::CurrentLifeGauge, 99);
}

TEST_F(GaugeTest, HitsRefillLifeThenFillTheFeverLevels) {
  Start(100, IngameView::DIFFICULT_MODE::Easy);
  V().CalcLifeAndFeverState(J::Miss);  // 90
  // Each Perfect gives back 1 on Easy with a card of Energy 0, so nine stop at 99, one short of
  // leaving LifeGauge.
  for (int i = 0; i < 9; ++i) V().CalcLifeAndFeverState(J::Perfect);
  EXPECT_EQ(IngameView::CurrentFeverState, FEVER::LifeGauge);
  V().CalcLifeAndFeverState(J::Good);  // Good gives no life by default
  EXPECT_FLOAT_EQ(IngameView::CurrentLifeGauge, 99);
  V().CalcLifeAndFeverState(J::SuperPerfect);
  EXPECT_EQ(IngameView::CurrentFeverState, FEVER::Begin);
  EXPECT_EQ(V().outbox.sfxPlayed, 0);  // no sound for Begin

  // A Good in Begin only uses up one of the count.
  V().CalcLifeAndFeverState(J::Good);
  EXPECT_EQ(IngameView::CurrentFeverGauge, 0);
  // 100 notes give a count of 10, and the Good took one.
  EXPECT_EQ(IngameView::CurrentFeverCount, 9);

  // Ten gauge points (five SuperPerfects) leave Begin for Fever with its sound.
  for (int i = 0; i < 4; ++i) V().CalcLifeAndFeverState(J::SuperPerfect);
  // Each SuperPerfect adds 2, so four make 8 of the 10 points Begin needs. Life is full, so the
  // shared gauge shows the fever part.
  EXPECT_DOUBLE_EQ(IngameView::CurrentFeverGaugeNormalized, 0.8);
  EXPECT_DOUBLE_EQ(IngameView::CurrentGaugeNormalized(), 0.8);
  V().CalcLifeAndFeverState(J::SuperPerfect);
  EXPECT_EQ(IngameView::CurrentFeverState, FEVER::Fever);
  EXPECT_EQ(V().outbox.lastSfx, SFX::RAVE1);
  EXPECT_EQ(IngameView::CurrentRaveBonusRate, V().FeverTable->FeverLevelBonus[2]);
  // Entering a level renews the count; without that, only 4 would be left here.
  EXPECT_EQ(IngameView::CurrentFeverCount, 10);

  // Using up the count falls one level, silently.
  for (int i = 0; i < 10; ++i) V().CalcLifeAndFeverState(J::Good);
  EXPECT_EQ(IngameView::CurrentFeverState, FEVER::Begin);
  EXPECT_EQ(V().outbox.sfxPlayed, 1);
}

TEST_F(GaugeTest, MissInFeverAppliesTheRaveBonusAndReturnsToTheLifeGauge) {
  Start(100, IngameView::DIFFICULT_MODE::Hard);
  // Jumps straight to the level with rate 0.2, so the 300 of a Perfect sets aside a bonus of 60.
  // The miss then adds it to the score.
  V().SetFeverState(FEVER::FeverEx, true);
  EXPECT_EQ(V().outbox.lastSfx, SFX::RAVE2);
  V().Score->AddScore(J::Perfect);  // 300 + rave 60
  V().CalcLifeAndFeverState(J::Miss);
  EXPECT_EQ(V().outbox.lastSfx, SFX::RAVEFAIL);
  EXPECT_EQ(V().outbox.raveCompletes, 1);
  EXPECT_EQ(V().outbox.raveCompleteBonus, 60);
  EXPECT_NEAR(V().Score->currentScore, 360, 1e-5);  // 0.2 is a widened float
  EXPECT_EQ(V().Score->currentRaveBonus, 0);
  EXPECT_EQ(IngameView::CurrentFeverState, FEVER::LifeGauge);
  EXPECT_EQ(IngameView::CurrentRaveBonusRate, 0);

  // Falling to a lower level through SetFeverState plays nothing.
  const int32_t sounds = V().outbox.sfxPlayed;
  // Begin has no sound whatever the flag says. Fever is a rise from there, and it stays silent
  // because the flag is false.
  V().SetFeverState(FEVER::Begin, true);
  V().SetFeverState(FEVER::Fever, false);
  EXPECT_EQ(V().outbox.sfxPlayed, sounds);
}

TEST_F(GaugeTest, GameOverIsReachedOnceAndNeverInARehearsal) {
  Start(100, IngameView::DIFFICULT_MODE::Hard);
  // Life is gone after at most four Hard misses, so the remaining ones check that further misses
  // do not count a second game over.
  for (int i = 0; i < 10; ++i) V().CalcLifeAndFeverState(J::Miss);
  EXPECT_EQ(IngameView::CurrentLifeGauge, 0);
  EXPECT_EQ(V().outbox.gameOvers, 1);
  V().CalcLifeAndFeverState(J::Perfect);  // life stays at 0
  EXPECT_EQ(IngameView::CurrentLifeGauge, 0);
  EXPECT_EQ(V().outbox.gameOvers, 1);

  LogIn();
  GameControl::SetSelectedRehearsal(GameControl::Rehearsal::REHEARSAL);
  Start(100, IngameView::DIFFICULT_MODE::Hard);
  // Set after Start, because Start replaces the view that holds these times.
  V().LastNoteSec = 80;
  V().CurrentSec = 20;
  for (int i = 0; i < 4; ++i) V().CalcLifeAndFeverState(J::Miss);
  EXPECT_EQ(V().outbox.gameOvers, 0);
  // The run ended at 20 of 80 seconds.
  EXPECT_FLOAT_EQ(GameControl::RehearsalProgress(), 0.25f);
  EXPECT_FALSE(V().IsGameOver);
}

TEST_F(GaugeTest, GameOverReachability) {
  struct Case {
    bool network, tutorial, sync, invincible, reachable;
  };
  // Each of the three protections is tried alone with the network on; the last case turns all of
  // them on without it and is still reachable.
  for (const Case& c : {Case{true, false, false, false, true}, Case{true, true, false, false, false},
                        Case{true, false, true, false, false}, Case{true, false, false, true, false},
                        Case{false, true, true, true, true}}) {
    IngameView::EnableNetwork = c.network;
    IngameView::IsTutorialPlay = c.tutorial;
    IngameView::IsSyncMode = c.sync;
    IngameView::IsInvincible = c.invincible;
    EXPECT_EQ(IngameView::IsGameOverReachability(), c.reachable)
        << c.network << c.tutorial << c.sync << c.invincible;
  }
  // These flags are static, so they are put back before the next part and for later tests.
  IngameView::EnableNetwork = true;
  IngameView::IsTutorialPlay = IngameView::IsSyncMode = IngameView::IsInvincible = false;

  // Not logged in: life runs out without a game over.
  Start(100, IngameView::DIFFICULT_MODE::Hard);
  // Has to follow Start, which sets IsLogin to true.
  IngameView::IsLogin = false;
  for (int i = 0; i < 4; ++i) V().CalcLifeAndFeverState(J::Miss);
  EXPECT_EQ(V().outbox.gameOvers, 0);
}

TEST_F(GaugeTest, CardRotationPicksFrontRearAndSpareByMeasure) {
  Start(100, IngameView::DIFFICULT_MODE::Normal);
  // Member 1 is an empty place, which later has to come to the front.
  V().Cards = {IngameView::IngameCard{.Grade = 1, .Level = 1, .Score = 10, .Energy = 5}, std::nullopt,
               IngameView::IngameCard{.Grade = 3, .Level = 2, .Score = 20, .Energy = 7}};
  V().CardRandomList = {2, 0, 1};
  IngameView::CardRotation = 4;
  // Start already loaded the values of its own card, so they are read again for the new deck.
  V().SetCardInfo();
  EXPECT_EQ(V().CardFrontIndex(), 2);
  EXPECT_EQ(V().CardRearIndex(), 0);
  EXPECT_EQ(V().CardTempIndex(), 1);
  EXPECT_EQ(IngameView::CurrentCardTier, 3);
  EXPECT_EQ(ScoreData::CurrentCardPointValue, 20);
  EXPECT_EQ(V().Score->SelectedMember, 2);

  V().UpdateCard(true, 3.9f, 0);  // still the first card
  EXPECT_EQ(V().outbox.cardChanges, 0);
  // Going from index 0 to 2 in one call still counts as one change.
  V().UpdateCard(true, 8.0f, 0);  // measure 8: indexer 2, the empty member 1 in front
  EXPECT_EQ(V().outbox.cardChanges, 1);
  // Index 2 of {2, 0, 1} is member 1; the next two positions wrap round to members 2 and 0.
  EXPECT_EQ(V().CardFrontIndex(), 1);
  EXPECT_EQ(V().CardRearIndex(), 2);
  EXPECT_EQ(V().CardTempIndex(), 0);
  EXPECT_EQ(IngameView::CurrentCardTier, -1);
  EXPECT_EQ(ScoreData::CurrentCardPointValue, 0);
  EXPECT_EQ(IngameView::CurrentLifeGaugeCardPoint, 0);
  // Start gives the view no renderer to report the end of the animation, so the test sets the flag
  // by hand.
  V().CardChangeFinished = true;
  V().UpdateCard(false, 30, 0);  // not playing: only the finished change is tidied
  EXPECT_EQ(V().outbox.cardImageResets, 1);
  // Measure 30 would give index 7, but the call returns before the rotation is worked out.
  EXPECT_EQ(V().CardIndexer, 2);
}

}  // namespace
}  // namespace gn
