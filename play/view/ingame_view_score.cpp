// The combo, life, fever, game-over and card rotation rules of the play view.

#include <algorithm>
#include <cmath>

#include "play/session/game_control.h"
#include "play/view/ingame_view.h"

#include "play/render/ingame_renderer.h"

namespace gn {

namespace {
using FEVER = IngameView::FEVER;
size_t Index(Note::JUDGEMENT judge) { return static_cast<size_t>(judge); }
// The enum's number is the array position, so the order of FEVER matters: LifeGauge is 0, Begin 1
// and Fever 2. Reordering it would pair a level with another level's points and bonus in
// FeverTable.
size_t Index(FEVER fever) { return static_cast<size_t>(fever); }
}  // namespace

// Scales the fever rules to the chart's length, so a long chart needs more hits per level than a
// short one. Entry i of FeverLevelPoint is the gauge needed to leave level i upwards. A 500-note
// chart gives a count of 50 and points of 50, 60, 70, 80 and 80.
IngameView::FeverTableData::FeverTableData(int32_t noteCount) {
  const float s = static_cast<float>(noteCount) / BaseFeverNoteCount;
  // Rounded up, so a partial hit counts as a whole one: 101 notes give 10.1, which becomes 11.
  FeverCount = static_cast<int32_t>(std::ceil(s * static_cast<float>(FeverLevelEnterCount)));
  const float enter[6] = {0, FeverLevel_1_Enter, FeverLevel_2_Enter, FeverLevel_3_Enter, FeverLevel_4_Enter,
                          FeverLevel_5_Enter};
  for (size_t i = 0; i < 6; ++i) FeverLevelPoint[i] = static_cast<double>(enter[i] * s);
  // The bonus rates are not scaled by the chart. LifeGauge and Begin pay nothing; Fever is the
  // first level with a rate.
  FeverLevelBonus = {0, 0, FeverLevel_1_Score, FeverLevel_2_Score, FeverLevel_3_Score, FeverLevel_4_Score};
}

// Difficult must be set before this runs. There is no default case, so any other value keeps the
// constants loaded earlier.
void IngameView::LoadLifeConstants() {
  switch (Difficult) {
    case DIFFICULT_MODE::Easy:
      LifeGaugeMissPenalty = LifeGaugeEasyPenalty;
      LifeGaugeRecover = LifeGaugeEasyRecover;
      LifeGaugeCardPenalty = LifeGaugeEasyCardPenalty;
      LifeGaugeCardRecover = LifeGaugeEasyCardRecover;
      break;
    case DIFFICULT_MODE::Normal:
      LifeGaugeMissPenalty = LifeGaugeNormalPenalty;
      LifeGaugeRecover = LifeGaugeNormalRecover;
      LifeGaugeCardPenalty = LifeGaugeNormalCardPenalty;
      LifeGaugeCardRecover = LifeGaugeNormalCardRecover;
      break;
    case DIFFICULT_MODE::Hard:
      LifeGaugeMissPenalty = LifeGaugeHardPenalty;
      LifeGaugeRecover = LifeGaugeHardRecover;
      LifeGaugeCardPenalty = LifeGaugeHardCardPenalty;
      LifeGaugeCardRecover = LifeGaugeHardCardRecover;
      break;
  }
}

void IngameView::ResetLifeAndFever() {
  CurrentLifeGauge = LifeGaugeMax;
  CurrentLifeGaugeNormalized = 1.0;
  SetCardInfo();
  SetLifeGaugeState();
}

// Refuses the combo only when a long note that was released or missed at least once gets the same
// judgement again. A first judgement or a changed one still counts.
bool IngameView::IsComboCounted(const Note& note, bool judgedBefore, Note::JUDGEMENT previous) {
  const bool unchanged = judgedBefore && note.Judge == previous;
  const bool brokenLong = note.LongInfo && (note.LongInfo->IsReleasedEvenOnce || note.LongInfo->IsMissEvenOnce);
  return !(unchanged && brokenLong);
}

void IngameView::AddCombo(uint32_t count) {
  ComboCount += count;
  ComboCountMax = std::max(ComboCountMax, ComboCount);
}

void IngameView::CalcLifeAndFeverState(Note::JUDGEMENT judge) {
  // Zero life is final: later hits cannot refill it, and later misses cannot reach the game-over
  // step again.
  if (CurrentLifeGauge <= 0 || judge == Note::JUDGEMENT::Max) return;

  if (judge != Note::JUDGEMENT::Miss) {
    if (CurrentFeverState == FEVER::LifeGauge) {
      const float rate = JudgementLifeRate[Index(judge)];
      if (rate != 0) {
        const float recover = LifeGaugeRecover;
        // The front card's Energy adds to the base recovery in proportion; with Energy 0 the hit
        // gives just rate * recover.
        CurrentLifeGauge += rate * (recover + recover * (LifeGaugeCardRecover * CurrentLifeGaugeCardPoint) * 0.5f);
        CurrentLifeGauge = std::min(CurrentLifeGauge, LifeGauge);
        CurrentLifeGaugeNormalized = CurrentLifeGauge / LifeGaugeMax;
        if (CurrentLifeGauge >= LifeGauge) SetFeverState(FEVER::Begin, true);
      }
      // The hit that fills life stops here, so it adds nothing to the fever gauge and uses none of
      // the count.
      return;
    }
    if (judge == Note::JUDGEMENT::Perfect || judge == Note::JUDGEMENT::SuperPerfect) {
      CurrentFeverGauge += ScoreData::JudgementScoreRate[Index(judge)];
    }
    // Each hit uses up one of the count, though only Perfect and SuperPerfect fill the gauge. A
    // level is therefore won by good enough hits within FeverCount notes.
    --CurrentFeverCount;
    const int32_t state = static_cast<int32_t>(CurrentFeverState);
    // Tested before the count, so the last counted hit can still raise the level. At FeverFinal
    // the cap keeps the level and just restarts its gauge and count.
    if (CurrentFeverGauge >= FeverTable->FeverLevelPoint[Index(CurrentFeverState)]) {
      SetFeverState(static_cast<FEVER>(std::min(state + 1, static_cast<int32_t>(FEVER::FeverFinal))), true);
    } else if (CurrentFeverCount > 0) {
      UpdateFeverGaugeNormalized();
    } else {
      // Running out of count drops one level but not below Begin, so hits alone never lead back to
      // LifeGauge.
      SetFeverState(static_cast<FEVER>(std::max(state - 1, static_cast<int32_t>(FEVER::Begin))), true);
    }
    return;
  }

  const float penalty = LifeGaugeMissPenalty;
  // The floor of 1 keeps a strong card from turning a miss into a gain. On Easy the penalty of 10
  // becomes 9 with Energy 20; Energy 1000 would make it -40, and the floor makes it 1.
  const float cost =
      std::max(1.0f, penalty - penalty * LifeGaugeCardPenalty * CurrentLifeGaugeCardPoint * 0.1f);
  // Clamping at exactly 0 is what lets the game-over test below compare with ==.
  CurrentLifeGauge = std::max(0.0f, CurrentLifeGauge - cost);
  CurrentLifeGaugeNormalized = CurrentLifeGauge / LifeGaugeMax;
  if (CurrentFeverState >= FEVER::Begin) {
    if (CurrentFeverState > FEVER::Begin) {
      PlaySfx(INGAME_SFX::RAVEFAIL);
      // The bonus is applied before the top score is drawn, so the drawn total includes it.
      const int32_t applied = Score->ApplyRaveBonus();
      RenderTopScore();
      PlayRaveComplete(applied);
    }
    // The miss has already taken the normalized life below 1.0, so this lands in LifeGauge, from
    // Begin as well as from a higher level.
    SetLifeGaugeState();
  }
  // Life changes only while above 0, so this is reached once per play.
  if (CurrentLifeGauge == 0 && IsGameOverReachability() && IsLogin) {
    if (!GameControl::RehearsalModeState()) {
      OnGameOver();
    } else if (LastNoteSec > 0) {
      GameControl::SetRehearsalProgress(CurrentSec / LastNoteSec);
    }
  }
}

// Enters a level with an empty gauge and a full count, even when the level stays the same. A
// request for LifeGauge is decided by the life itself and ends in Begin when life is full.
void IngameView::SetFeverState(FEVER fever, bool usingSfx) {
  if (fever == FEVER::LifeGauge) {
    SetLifeGaugeState();
    return;
  }
  // Must run before CurrentFeverState is overwritten, since only a rise makes a sound. Fever maps
  // to RAVE1 and FeverEx to RAVE2, so those sounds must stay consecutive.
  if (usingSfx && fever > FEVER::Begin && fever > CurrentFeverState) {
    PlaySfx(static_cast<INGAME_SFX>(static_cast<int32_t>(INGAME_SFX::RAVE1) + static_cast<int32_t>(fever) -
                                    static_cast<int32_t>(FEVER::Fever)));
  }
  CurrentFeverState = fever;
  CurrentFeverGauge = 0;
  CurrentFeverCount = FeverTable->FeverCount;
  CurrentRaveBonusRate = FeverTable->FeverLevelBonus[Index(fever)];
  CurrentFeverGaugeNormalized = 0;
}

void IngameView::SetLifeGaugeState() {
  // The exact comparison works because full life is stored as 1.0 or comes from dividing equal
  // values.
  CurrentFeverState = CurrentLifeGaugeNormalized == 1.0 ? FEVER::Begin : FEVER::LifeGauge;
  CurrentFeverGauge = 0;
  CurrentFeverCount = FeverTable->FeverCount;
  CurrentRaveBonusRate = FeverTable->FeverLevelBonus[0];
  CurrentFeverGaugeNormalized = 0;
}

void IngameView::UpdateFeverGaugeNormalized() {
  const double point = FeverTable->FeverLevelPoint[Index(CurrentFeverState)];
  // The point is 0 for LifeGauge, so the guard avoids a division by zero.
  CurrentFeverGaugeNormalized = point > 0 ? CurrentFeverGauge / point : 0;
}

double IngameView::CurrentGaugeNormalized() {
  return IsLifeMax() ? CurrentFeverGaugeNormalized : CurrentLifeGaugeNormalized;
}

// Without the network the other three flags are ignored and life can always run out into a game
// over.
bool IngameView::IsGameOverReachability() {
  return !EnableNetwork || (!IsTutorialPlay && !IsSyncMode && !IsInvincible);
}

// CardRandomList holds deck members in playing order, and the modulo wraps round it. With {2, 0,
// 1} and CardIndexer 2, offsets 0, 1 and 2 give members 1, 2 and 0. An empty list gives -1.
int32_t IngameView::CardPosition(int32_t offset) const {
  const auto n = static_cast<int32_t>(CardRandomList.size());
  if (n == 0) return -1;
  return CardRandomList[static_cast<size_t>((CardIndexer + offset) % n)];
}
int32_t IngameView::CardFrontIndex() const { return CardPosition(0); }
int32_t IngameView::CardRearIndex() const { return CardPosition(1); }
int32_t IngameView::CardTempIndex() const { return CardPosition(2); }

// Null means an empty rotation, a member outside the deck or an empty place. The pointer refers
// into Cards, so it must not be kept across a change of that list.
const IngameView::IngameCard* IngameView::FrontCard() const {
  const int32_t member = CardFrontIndex();
  if (member < 0 || member >= static_cast<int32_t>(Cards.size()) || !Cards[static_cast<size_t>(member)]) {
    return nullptr;
  }
  return &*Cards[static_cast<size_t>(member)];
}

// Takes over the front card's values for scoring and life. An empty place resets them to -1 and 0,
// so the previous card's bonus does not linger.
void IngameView::SetCardInfo() {
  const IngameCard* card = FrontCard();
  CurrentCardTier = card ? card->Grade : -1;
  if (Score && CardFrontIndex() >= 0) Score->NextCard(CardFrontIndex());
  ScoreData::CurrentCardPointValue = card ? card->Score : 0;
  CurrentLifeGaugeCardPoint = card ? card->Energy : 0;
  if (EnableCardAction) {
    ++outbox.tierColourSets;
    if (Renderer) Renderer->SetCardTierColor(CurrentCardTier);
  }
  if (EnableTopScore) RenderTopScore();
}

void IngameView::ResetCardImage() {
  ++outbox.cardImageResets;
  if (!Renderer) return;
  // The card pictures are listed by deck member; an empty place shows tier -1.
  auto look = [this](int32_t member, int32_t& tier, int32_t& stars) {
    const bool has = member >= 0 && member < static_cast<int32_t>(Cards.size()) && Cards[static_cast<size_t>(member)];
    tier = has ? Cards[static_cast<size_t>(member)]->Grade : -1;
    stars = has ? Cards[static_cast<size_t>(member)]->Level : -1;
  };
  int32_t ft, fs, rt, rs, tt, ts;
  look(CardFrontIndex(), ft, fs);
  look(CardRearIndex(), rt, rs);
  look(CardTempIndex(), tt, ts);
  Renderer->ResetCardImage(CardFrontIndex(), ft, fs, CardRearIndex(), rt, rs, CardTempIndex(), tt, ts);
}

void IngameView::UpdateCard(bool isPlaying, float measure, float /*sec*/) {
  if (!EnableCardAction || !EnableCardChange || CardRandomList.empty()) return;
  // The end of the animation comes from the renderer or from CardChangeFinished set elsewhere. It
  // is handled before the isPlaying check, so a change also finishes while play is stopped.
  if (IsCardChanging && Renderer && Renderer->IsPlayCardChangeEnd()) CardChangeFinished = true;
  if (IsCardChanging && CardChangeFinished) {
    IsCardChanging = false;
    CardChangeFinished = false;
    ResetCardImage();
  }
  if (!isPlaying) return;
  // Truncation keeps a card for CardRotation measures: with 4, measure 3.9 is still index 0 and
  // measure 8 is index 2, even if index 1 was never seen.
  const auto indexer = static_cast<int32_t>(measure / static_cast<float>(CardRotation));
  if (indexer == CardIndexer) return;
  CardIndexer = indexer;
  IsCardChanging = true;
  // CardIndexer must already be updated, as FrontCard reads it. The new card's values apply at
  // once, while the pictures wait for the animation to end.
  SetCardInfo();
  ++outbox.cardChanges;
  if (Renderer) Renderer->PlayCardChange();
}

}  // namespace gn
