#pragma once
// The score of one play: the card score (judgement shares), the shown score,
// the rave bonus earned in fever and each deck member's share.

#include <array>
#include <cstdint>

#include "foundation/fast_value_array.h"
#include "play/view/note.h"

namespace gn {

class ScoreData {
 public:
  static constexpr int32_t kMaxMembers = 15;

  // Tuning values (applied with the master data; defaults are the built-in ones).
  static double DifficultyBonusEasy;
  static double DifficultyBonusNormal;
  static double DifficultyBonusHard;
  static int32_t CardBalanceValue;
  static int32_t NoteBalanceValue;
  // By Note::JUDGEMENT; filled when a play view is made.
  static std::array<double, 4> JudgementScoreRate;
  // Score points of the front card.
  static int32_t CurrentCardPointValue;

  // difficulty: 0 easy, 1 normal, 2 hard. leagueToday is the day number of
  // the nova-league week, read only in a nova-league play.
  ScoreData(int32_t noteCount, int32_t memberCount, int32_t difficulty, int32_t startGradeBonus,
            int32_t extraThemeBonus, int32_t leagueToday = 0);

  double currentPlainScore = 0;
  double currentScore = 0;
  double currentRealScore = 0;
  double currentRaveBonus = 0;
  int32_t collectNoteCount = 0;
  double currentCardBonus = 0;
  double addScoreRate = 1.0;
  int32_t NoteCount = 0;
  double NoteCountInv = 0;
  Ext::Collection::AntiGC::FastValueArray<double> MemberScores{kMaxMembers};
  int32_t SelectedMember = 0;
  double SelectedDifficultyBonus = 0;
  int32_t StartGradeBonus = 0;

  int32_t CurrentScore() const { return static_cast<int32_t>(currentScore + 0.5); }
  int32_t CurrentRaveBonus() const { return static_cast<int32_t>(currentRaveBonus + 0.5); }
  int32_t CurrentCardBonus() const { return static_cast<int32_t>(currentCardBonus + 0.5); }
  int32_t CollectNoteCount() const { return collectNoteCount; }

  // The league's score rate: 1 + the common value of day (today + 7) / 100.
  static double LeagueScoreRate(int32_t leagueToday);

  void Reset();
  // One note's first judgement, with the fever level's rave rate.
  void AddScore(Note::JUDGEMENT judge);
  // Moves the earned rave bonus into the shown score; answers it truncated.
  int32_t ApplyRaveBonus();
  void CalcIngameScore(int32_t& ingameCardScore, int32_t& ingameScore, int32_t& ingameRaveBonus) const;
  double CalcNoteScore() const;
  double CalcJudgeScore(double noteScore, Note::JUDGEMENT judge) const;
  double CalcRaveScore(double noteScore, Note::JUDGEMENT judge) const;
  void NextCard(int32_t selectedMember) { SelectedMember = selectedMember; }
};

}  // namespace gn
