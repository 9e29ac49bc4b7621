/*
 * Turns note judgements into points. Every total starts at StartGradeBonus; AddScore adds the
 * judgement share to the plain and shown totals and the share with the rave rate to the real one.
 * The difference waits in currentRaveBonus until ApplyRaveBonus moves it. Card points and rave
 * rate are statics read at each judgement, so they must be set first.
 */
#include "play/view/score_data.h"

#include "data/common_control.h"
#include "foundation/csharp_math.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"

namespace gn {

// Single-precision values as the configuration table's defaults, widened.
double ScoreData::DifficultyBonusEasy = static_cast<double>(0.8f);
double ScoreData::DifficultyBonusNormal = static_cast<double>(0.9f);
double ScoreData::DifficultyBonusHard = 1.0;
int32_t ScoreData::CardBalanceValue = 3;
int32_t ScoreData::NoteBalanceValue = 10000;
std::array<double, 4> ScoreData::JudgementScoreRate = {0.0, 0.5, 1.0, 2.0};
int32_t ScoreData::CurrentCardPointValue = 0;

double ScoreData::LeagueScoreRate(int32_t leagueToday) {
  const int32_t v = CommonControl::GetValue(static_cast<CommonCodes>(leagueToday + 7), 0);
  return 1.0 + v / 100.0;
}

ScoreData::ScoreData(int32_t noteCount, int32_t memberCount, int32_t difficulty, int32_t startGradeBonus,
                     int32_t extraThemeBonus, int32_t leagueToday)
    : NoteCount(noteCount), NoteCountInv(1.0 / noteCount) {
  MemberScores.Resize(memberCount);
  for (int32_t i = 0; i < memberCount; ++i) MemberScores[i] = 0;
  // Must come before StartGradeBonus, which it scales: rate 1.25 and bonus 2 give 2.5, rounded to
  // the even 2. extraThemeBonus is added unscaled.
  if (GameControl::IsGlintnovaLeague()) addScoreRate = LeagueScoreRate(leagueToday);
  switch (difficulty) {
    case 0: SelectedDifficultyBonus = DifficultyBonusEasy; break;
    case 1: SelectedDifficultyBonus = DifficultyBonusNormal; break;
    default: SelectedDifficultyBonus = DifficultyBonusHard; break;
  }
  StartGradeBonus = extraThemeBonus + CSharp::RoundToInt(addScoreRate * startGradeBonus);
  Reset();
}

void ScoreData::Reset() {
  currentPlainScore = currentScore = currentRealScore = StartGradeBonus;
  currentRaveBonus = 0;
  currentCardBonus = 0;
  collectNoteCount = 0;
  for (int32_t i = 0; i < MemberScores.Count(); ++i) MemberScores[i] = 0;
}

// With 2000 notes, balance 3 and no card points, a note is worth 10000 / 2000 * 3 = 15, so the
// full score doesn't depend on the chart's length.
double ScoreData::CalcNoteScore() const {
  return (NoteCountInv * NoteBalanceValue) * (CurrentCardPointValue + CardBalanceValue);
}

double ScoreData::CalcJudgeScore(double noteScore, Note::JUDGEMENT judge) const {
  return JudgementScoreRate[static_cast<size_t>(judge)] * noteScore * SelectedDifficultyBonus * addScoreRate;
}

// The rave rate is added to the judgement rate: at 0.4 a Good counts 0.9 and a Perfect 1.4, the
// same gain for both.
double ScoreData::CalcRaveScore(double noteScore, Note::JUDGEMENT judge) const {
  const double r = JudgementScoreRate[static_cast<size_t>(judge)];
  return addScoreRate * (SelectedDifficultyBonus * ((r + IngameView::CurrentRaveBonusRate) * noteScore));
}

void ScoreData::AddScore(Note::JUDGEMENT judge) {
  // Max has no entry in the four rates, so it must leave before the lookups.
  if (judge == Note::JUDGEMENT::Miss || judge == Note::JUDGEMENT::Max) {
    currentCardBonus = 0;
    return;
  }
  const double n = CalcNoteScore();
  const double j = CalcJudgeScore(n, judge);
  const double r = CalcRaveScore(n, judge);
  currentPlainScore += j;
  currentScore += j;
  currentRealScore += r;
  currentRaveBonus += r - j;
  currentCardBonus = j;
  if (SelectedMember >= 0 && SelectedMember < MemberScores.Count()) MemberScores[SelectedMember] += r;
}

int32_t ScoreData::ApplyRaveBonus() {
  const double applied = currentRaveBonus;
  currentScore += applied;
  currentRealScore = currentScore;
  currentRaveBonus = 0;
  return CSharp::CastToInt32(applied);
}

// Includes the pending bonus, so the total is the same before and after ApplyRaveBonus.
// Subtracting the rounded values keeps card plus rave equal to the total.
void ScoreData::CalcIngameScore(int32_t& ingameCardScore, int32_t& ingameScore, int32_t& ingameRaveBonus) const {
  ingameCardScore = static_cast<int32_t>(currentPlainScore + 0.5);
  ingameScore = static_cast<int32_t>(currentScore + currentRaveBonus + 0.5);
  ingameRaveBonus = ingameScore - ingameCardScore;
}

}  // namespace gn
