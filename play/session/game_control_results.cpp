// The record of a finished play: its stored form under the per-user
// "nqeswzlj" and the writer's rules for card scores, the anniversary bonus,
// the rhythm points, the stars and the song's record.

#include <cmath>

#include "app/shell/time_control.h"
#include "features/account/player/user_control.h"
#include "features/card/card_item.h"
#include "features/select_music/catalogue/artist_control.h"
#include "foundation/csharp_math.h"
#include "foundation/json/json.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"

namespace gn {
namespace {

constexpr const char* kResultsKey = "nqeswzlj";
// Room reserved up front and not a limit; longer lists still fit.
constexpr size_t kCardScoreRoom = 32;

// A card score as stored: the artist by code, the card as its server record.
struct StoredCardScore {
  int32_t Score = 0;
  // -1 stands for a score without an artist.
  int16_t ArtistCode = -1;
  std::optional<Card> CardItem;
  GN_JSON_BIND(StoredCardScore) {
    GN_JSON_FIELD(Score);
    GN_JSON_FIELD(ArtistCode);
    GN_JSON_FIELD(CardItem);
  }
};

// The flat form of a result that is written as JSON. A new value has to be added in four places:
// here, in the binding below, in SaveResults and in LoadResults. Leaving one out drops the value
// without an error.
struct StoredResults {
  bool IsStageClear = false, IsNewRecord = false, IsMonthlyAchievement = false, IsMissionCompleted = false,
       IsChallengeMode = false;
  int32_t MissCount = 0, GoodCount = 0, PerfectCount = 0, SPerfectCount = 0, NoneCount = 0, LongExceptCount = 0,
          RehearsalMiss = 0, NoteCount = 0, TotalScore = 0, MaxCombo = 0, NovaMissCount = 0, NovaGoodCount = 0,
          NovaPerfectCount = 0, NovaSPerfectCount = 0;
  bool IsCollectEvent = false;
  int32_t CollectCount = 0;
  std::vector<StoredCardScore> CardScoresWithOrderIndex, CardScoresWithScore, CardScoresWithExistsCard;
  std::optional<Card> LeaderCard;
  int32_t StarCount = 0, GameMoney = 0, GameMoneyLevelBonus = 0;
  // The length is open in the stored form, so LoadResults checks it before copying into the
  // result's slots.
  std::vector<int32_t> LongNoteCombo;
  double AnniversaryBonusValue = 0;
  int32_t AnniversaryBonusScore = 0;

  GN_JSON_BIND(StoredResults) {
    GN_JSON_FIELD(IsStageClear);
    GN_JSON_FIELD(IsNewRecord);
    GN_JSON_FIELD(IsMonthlyAchievement);
    GN_JSON_FIELD(IsMissionCompleted);
    GN_JSON_FIELD(IsChallengeMode);
    GN_JSON_FIELD(MissCount);
    GN_JSON_FIELD(GoodCount);
    GN_JSON_FIELD(PerfectCount);
    GN_JSON_FIELD(SPerfectCount);
    GN_JSON_FIELD(NoneCount);
    GN_JSON_FIELD(LongExceptCount);
    GN_JSON_FIELD(RehearsalMiss);
    GN_JSON_FIELD(NoteCount);
    GN_JSON_FIELD(TotalScore);
    GN_JSON_FIELD(MaxCombo);
    GN_JSON_FIELD(NovaMissCount);
    GN_JSON_FIELD(NovaGoodCount);
    GN_JSON_FIELD(NovaPerfectCount);
    GN_JSON_FIELD(NovaSPerfectCount);
    GN_JSON_FIELD(IsCollectEvent);
    GN_JSON_FIELD(CollectCount);
    GN_JSON_FIELD(CardScoresWithOrderIndex);
    GN_JSON_FIELD(CardScoresWithScore);
    GN_JSON_FIELD(CardScoresWithExistsCard);
    GN_JSON_FIELD(LeaderCard);
    GN_JSON_FIELD(StarCount);
    GN_JSON_FIELD(GameMoney);
    GN_JSON_FIELD(GameMoneyLevelBonus);
    GN_JSON_FIELD(LongNoteCombo);
    GN_JSON_FIELD(AnniversaryBonusValue);
    GN_JSON_FIELD(AnniversaryBonusScore);
  }
};

// Keeps the card's raw server data alone. FromStored builds a new item around it, and no card
// stays no card in both directions.
std::optional<Card> ToStored(const InventoryControl::CardPtr& card) {
  return card ? std::optional<Card>(card->Raw) : std::nullopt;
}
InventoryControl::CardPtr FromStored(const std::optional<Card>& card) {
  return card ? std::make_shared<InventoryControl::CardItem>(*card) : nullptr;
}

std::vector<StoredCardScore> ToStored(const std::vector<CardScore>& scores) {
  std::vector<StoredCardScore> out;
  for (const CardScore& s : scores)
    out.push_back({s.Score, s.ArtistData ? s.ArtistData->Code() : int16_t{-1}, ToStored(s.CardItem)});
  return out;
}
std::vector<CardScore> FromStored(const std::vector<StoredCardScore>& scores) {
  std::vector<CardScore> out;
  // Reserves at least the usual room, so a loaded list starts with the same space as one from the
  // constructor.
  out.reserve(std::max(kCardScoreRoom, scores.size()));
  for (const StoredCardScore& s : scores) {
    // The artist is looked up again by code. If the code isn't found, the entry stays with its
    // score and card but a null artist.
    const ArtistControl::Data* artist = ArtistControl::Find(s.ArtistCode);
    // Takes a copy of the artist's data, so the result doesn't point into the catalogue.
    out.emplace_back(s.Score, artist ? std::make_shared<const ArtistControlData>(*artist) : nullptr,
                     FromStored(s.CardItem));
  }
  return out;
}

}  // namespace

GameControl::Results::Results() {
  CardScoresWithOrderIndex.reserve(kCardScoreRoom);
  CardScoresWithScore.reserve(kCardScoreRoom);
  CardScoresWithExistsCard.reserve(kCardScoreRoom);
}

void GameControl::SaveResults() {
  // Without a result or an open user this does nothing, and whatever was saved earlier stays.
  if (!HasResults() || !UserControl::IsOpened()) return;
  const Results& r = ResultsInstance();
  StoredResults s;
  s.IsStageClear = r.IsStageClear, s.IsNewRecord = r.IsNewRecord, s.IsMonthlyAchievement = r.IsMonthlyAchievement;
  s.IsMissionCompleted = r.IsMissionCompleted, s.IsChallengeMode = r.IsChallengeMode;
  s.MissCount = r.MissCount, s.GoodCount = r.GoodCount, s.PerfectCount = r.PerfectCount;
  s.SPerfectCount = r.SPerfectCount, s.NoneCount = r.NoneCount, s.LongExceptCount = r.LongExceptCount;
  s.RehearsalMiss = r.RehearsalMiss, s.NoteCount = r.NoteCount, s.TotalScore = r.TotalScore;
  s.MaxCombo = r.MaxCombo, s.NovaMissCount = r.NovaMissCount, s.NovaGoodCount = r.NovaGoodCount;
  s.NovaPerfectCount = r.NovaPerfectCount, s.NovaSPerfectCount = r.NovaSPerfectCount;
  s.IsCollectEvent = r.IsCollectEvent, s.CollectCount = r.CollectCount;
  s.CardScoresWithOrderIndex = ToStored(r.CardScoresWithOrderIndex);
  s.CardScoresWithScore = ToStored(r.CardScoresWithScore);
  s.CardScoresWithExistsCard = ToStored(r.CardScoresWithExistsCard);
  s.LeaderCard = ToStored(r.LeaderCard);
  s.StarCount = r.StarCount, s.GameMoney = r.GameMoney, s.GameMoneyLevelBonus = r.GameMoneyLevelBonus;
  s.LongNoteCombo.assign(r.LongNoteCombo.begin(), r.LongNoteCombo.end());
  s.AnniversaryBonusValue = r.AnniversaryBonusValue, s.AnniversaryBonusScore = r.AnniversaryBonusScore;
  UserControl::Prefs::SetString(kResultsKey, Json::Write(s));
}

void GameControl::LoadResults() {
  // The current result is dropped before reading, so missing or unreadable text leaves none behind
  // and not an old one.
  CloseResults();
  const std::string text = UserControl::Prefs::GetString(kResultsKey);
  if (text.empty()) return;
  StoredResults s;
  std::string error;
  // Broken text throws and is not treated as empty, so the caller has to be ready for it.
  if (!Json::TryRead(text, s, &error)) throw Json::Error(error);
  // Either no counts or exactly four are accepted. The copying loop below relies on this to stay
  // inside the four slots.
  if (!s.LongNoteCombo.empty() && s.LongNoteCombo.size() != 4) throw Json::Error("LongNoteCombo: four counts expected");
  // Filled as a local and handed over in the last step, so a throw on the way can't leave a
  // half-loaded result in place.
  Results r;
  r.IsStageClear = s.IsStageClear, r.IsNewRecord = s.IsNewRecord, r.IsMonthlyAchievement = s.IsMonthlyAchievement;
  r.IsMissionCompleted = s.IsMissionCompleted, r.IsChallengeMode = s.IsChallengeMode;
  r.MissCount = s.MissCount, r.GoodCount = s.GoodCount, r.PerfectCount = s.PerfectCount;
  r.SPerfectCount = s.SPerfectCount, r.NoneCount = s.NoneCount, r.LongExceptCount = s.LongExceptCount;
  r.RehearsalMiss = s.RehearsalMiss, r.NoteCount = s.NoteCount, r.TotalScore = s.TotalScore;
  r.MaxCombo = s.MaxCombo, r.NovaMissCount = s.NovaMissCount, r.NovaGoodCount = s.NovaGoodCount;
  r.NovaPerfectCount = s.NovaPerfectCount, r.NovaSPerfectCount = s.NovaSPerfectCount;
  r.IsCollectEvent = s.IsCollectEvent, r.CollectCount = s.CollectCount;
  r.CardScoresWithOrderIndex = FromStored(s.CardScoresWithOrderIndex);
  r.CardScoresWithScore = FromStored(s.CardScoresWithScore);
  r.CardScoresWithExistsCard = FromStored(s.CardScoresWithExistsCard);
  r.LeaderCard = FromStored(s.LeaderCard);
  r.StarCount = s.StarCount, r.GameMoney = s.GameMoney, r.GameMoneyLevelBonus = s.GameMoneyLevelBonus;
  for (size_t i = 0; i < s.LongNoteCombo.size(); ++i) r.LongNoteCombo[i] = s.LongNoteCombo[i];
  r.AnniversaryBonusValue = s.AnniversaryBonusValue, r.AnniversaryBonusScore = s.AnniversaryBonusScore;
  SetResults(std::move(r));
}

// Rounds member scores to whole numbers and passes each one's rounding remainder to the next. The
// order of the members therefore matters, and the list returned has the same length.
std::vector<int32_t> GameControl::CardScoresOf(const std::vector<double>& memberScores) {
  std::vector<int32_t> scores;
  scores.reserve(memberScores.size());
  double carry = 0;
  for (double m : memberScores) {
    // 10.4 three times gives 10, 11 and 10: the first leaves 0.4, so the second reaches 11.3
    // before truncation, and its -0.6 brings the third to 10.3.
    const int32_t b = m > 0 ? static_cast<int32_t>(std::trunc(carry + m + 0.5)) : 0;
    scores.push_back(b);
    // Taken from this member's score alone. A score at or below zero stores 0 and hands its full
    // value on, so -2 followed by 5 gives 0 and 3.
    carry = m - b;
  }
  return scores;
}

int32_t GameControl::AnniversaryBonusScoreOf(double value, int32_t total) {
  // The value is a percentage and the fraction is cut off: 12.5 of 1001 is 125.125, stored as 125.
  return static_cast<int32_t>(std::trunc(value * 0.01 * total));
}

// Answers the score of the most frequent judgement, and a tie goes to the better one. With 3 good,
// 3 perfect and 2 super perfect the perfect score is used; with equal counts of the three it is
// super perfect.
double GameControl::JudgementRateOf(int32_t good, int32_t perfect, int32_t superPerfect) {
  if (perfect > superPerfect) return good > perfect ? IngameView::JudgementScoreGood : IngameView::JudgementScorePerfect;
  return good > superPerfect ? IngameView::JudgementScoreGood : IngameView::JudgementScoreSuperPerfect;
}

// Returns the level bonus first and the remaining points second. Together they make twice the base
// value, rounded once.
std::pair<int32_t, int32_t> GameControl::RhythmPointsOf(int32_t totalScore, double rate, Difficult difficult) {
  const int32_t k = difficult == Difficult::HARD     ? RPBonusHard
                    : difficult == Difficult::NORMAL ? RPBonusNormal
                                                     : RPBonusEasy;
  const float s = static_cast<float>(totalScore) / static_cast<float>(RPBonusRevision) + static_cast<float>(RPBonus);
  // Added up in double and then narrowed to float before rounding. Keeping it in double could move
  // the ceiling below by one near a whole number.
  const float v = static_cast<float>(rate * k + static_cast<double>(s));
  const int32_t levelBonus = static_cast<int32_t>(std::ceil(v));
  // A base of 10.3 gives a bonus of 11. Twice the base is 20.6, rounded to 21, which leaves 10 for
  // the second part.
  return {levelBonus, CSharp::RoundToInt(2.0 * v) - levelBonus};
}

int32_t GameControl::StarCountOf(int32_t missCount, int32_t noteCount, const MusicControl::Data& song) {
  // A percentage: 3 misses in 200 notes are 1.5. No misses or no notes count as 0, which also
  // keeps the division away from zero.
  const float rate =
      missCount == 0 || noteCount <= 0 ? 0.0f : static_cast<float>(missCount) / static_cast<float>(noteCount) * 100.0f;
  const MusicData& m = song.model();
  // The song's own limits are inclusive and tried from three stars down, so a rate equal to a
  // limit still earns that star.
  if (m.threeStarMaxMiss >= rate) return 3;
  if (m.twoStarMaxMiss >= rate) return 2;
  if (m.oneStarMaxMiss >= rate) return 1;
  return 0;
}

// Settles stars, money and the song's record once the play's counts and score are in the result.
// StarCount and TotalScore must be set before the call, because the grade and the record are made
// from them.
void GameControl::FinishResults(Results& results, const MusicControl::Data& song, Difficult difficult) {
  if (RehearsalModeState()) {
    results.StarCount = 3;
    results.GameMoney = results.GameMoneyLevelBonus = 0;
  }
  // A league play ends here with no record written and both record flags left as they came in.
  if (IsGlintnovaLeague()) return;
  // Empty when no star was earned; the score can then still raise the record while its grades
  // stay.
  const auto grade = ToScoreGrade(results.StarCount, static_cast<int32_t>(difficult));
  // The line after the declaration fills the played difficulty alone. The two left empty make
  // RaiseGrade skip those stored grades.
  std::optional<ScoreGrade> easy, normal, hard;
  (difficult == Difficult::EASY ? easy : difficult == Difficult::NORMAL ? normal : hard) = grade;
  // Without an open clock the time is 0, so a raise of a record stamped 0 or later moves its stamp
  // on by one.
  const int64_t time = TimeControl::IsOpened() ? TimeControl::RealTimeMs() : 0;
  // Rehearsals leave before the record is read or written, so their fixed three stars can't become
  // a grade.
  if (RehearsalModeState()) {
    results.IsNewRecord = false;
    return;
  }
  // Must be read before SetRecord_ForClient, which raises the score inside this same shared
  // record. Afterwards the old score would be gone and the achievement test below would fail.
  const auto stored = GetRecord(song.Code());
  const int32_t qualifying = song.model().myrecordQualifyingScore;
  // True for the play that crosses the limit: with a limit of 50, a stored 40 and a play of 60
  // qualify, while a stored 60 no longer does.
  results.IsMonthlyAchievement = (!stored || stored->highscore < qualifying) && results.TotalScore >= qualifying;
  results.IsNewRecord = SetRecord_ForClient(song.Code(), results.TotalScore, time, easy, normal, hard);
}

}  // namespace gn
