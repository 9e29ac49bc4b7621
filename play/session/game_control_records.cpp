// The player's song records, stars and grades, the failed-play counter and
// the missions on top of them.

#include <array>
#include <map>

#include "app/shell/time_control.h"
#include "client/command/game.h"
#include "client/network_handler.h"
#include "features/account/player/user_control.h"
#include "features/result/records/record_control.h"
#include "foundation/format.h"
#include "play/session/game_control.h"

namespace gn {

// These five statics hold one challenge shared by the whole program. -1 in MusicCode or TryCount
// means that none is set. BeforeCount trails TryCount: spending a try leaves it one higher until
// CheckMissionStateClear levels the two.
int32_t GameControl::ChallengeMission::BeforeCount = 0;
int16_t GameControl::ChallengeMission::MusicCode = -1;
int16_t GameControl::ChallengeMission::MusicDifficult = -1;
int32_t GameControl::ChallengeMission::TargetScore = -1;
int32_t GameControl::ChallengeMission::TryCount = -1;

namespace {

constexpr int32_t kEasy = 0, kNormal = 1, kHard = 2;

// Maps a difficulty to the code of its unlock mission song, with -1 stored when no song is left to
// unlock. The map is built on first use, so static initialisation in other units can't reach it
// too early.
std::map<int32_t, int16_t>& UnlockCodes() {
  static std::map<int32_t, int16_t> codes;
  return codes;
}

// A difficulty outside the range would read the Hard grade here, so callers check the range first.
// The answer refers into the record, which must stay alive while it is used.
const std::optional<ScoreGrade>& GradeAt(const Record& record, int32_t difficult) {
  switch (difficult) {
    case kEasy: return record.easyScoreGrade;
    case kNormal: return record.normalScoreGrade;
    default: return record.hardScoreGrade;
  }
}

// A grade can rise but not fall, and a play without a grade leaves the stored one alone. Comparing
// by enum value works because both sides belong to the same difficulty.
void RaiseGrade(std::optional<ScoreGrade>& stored, const std::optional<ScoreGrade>& played) {
  if (played && (!stored || *stored < *played)) stored = played;
}

// easy + 1, normal - 2, hard - 5: the stars of a grade at its own difficulty.
// A stored grade outside that difficulty's three (a value the server should
// never send) counts no stars rather than a count beyond 3 or below 0.
int16_t StarsOf(const std::optional<ScoreGrade>& grade, int32_t offset) {
  if (!grade) return 0;
  // Two Hard stars are stored as 7, and 7 - 5 gives 2. A stray 12 in the Easy place gives 13,
  // which the range check turns into 0.
  const int32_t stars = static_cast<int32_t>(*grade) + offset;
  return stars >= 1 && stars <= 3 ? static_cast<int16_t>(stars) : int16_t{0};
}

const char* DifficultName(int32_t difficult) {
  switch (difficult) {
    case kEasy: return "EASY";
    case kNormal: return "NORMAL";
    case kHard: return "HARD";
    default: return "";
  }
}

}  // namespace

std::shared_ptr<Record> GameControl::GetRecord(int16_t musicCode) {
  return RecordTable::Find(musicCode);
}

// Both year and month must match, so the same month of another year doesn't count.
// SetRecord_ForClient uses this to decide whether a score is kept.
bool GameControl::IsSameMonth() {
  const DateTime now = TimeControl::CurrentTime();
  const DateTime& month = MyRecordListingTime();
  return now.Year() == month.Year() && now.Month() == month.Month();
}

// Folds one play into the song's record and tells whether its score was a new best. A first record
// answers true whatever the score. Grades are merged apart from the score, so a better grade on a
// lower score is stored but still answers false.
bool GameControl::SetRecord_ForClient(int16_t musicCode, int32_t score, int64_t timeMs,
                                      std::optional<ScoreGrade> easyGrade, std::optional<ScoreGrade> normalGrade,
                                      std::optional<ScoreGrade> hardGrade) {
  auto record = GetRecord(musicCode);
  if (!record) {
    auto made = std::make_shared<Record>();
    made->musicID = musicCode;
    // When the listing belongs to another month the score is stored as 0, while the grades and the
    // time are still kept.
    made->highscore = IsSameMonth() ? score : 0;
    made->easyScoreGrade = easyGrade;
    made->normalScoreGrade = normalGrade;
    made->hardScoreGrade = hardGrade;
    made->updatedAt = timeMs;
    made->isForceUnlock = false;
    RecordTable::Add(musicCode, std::move(made));
    return true;
  }
  bool raised = false;
  if (record->highscore < score) {
    // In another month a play of 900 against a stored 500 leaves 0 here, yet it still counts as
    // raised and gets a new stamp.
    record->highscore = IsSameMonth() ? score : 0;
    // The stamp has to go up with each raise even when the clock is behind: a stored 1000 and a
    // play at 100 give 1001.
    record->updatedAt = record->updatedAt < timeMs ? timeMs : record->updatedAt + 1;
    raised = true;
  }
  // Runs whether or not the score was raised, and touches neither the stamp nor the answer.
  RaiseGrade(record->easyScoreGrade, easyGrade);
  RaiseGrade(record->normalScoreGrade, normalGrade);
  RaiseGrade(record->hardScoreGrade, hardGrade);
  return raised;
}

void GameControl::RecordScoreReset(int16_t musicCode) {
  // This has to come before the lookup, because GetRecord throws while the table is closed.
  if (!RecordTable::IsOpened()) return;
  if (auto record = GetRecord(musicCode)) {
    // The score alone is dropped; grades and a forced unlock survive the reset.
    record->highscore = 0;
    record->updatedAt = TimeControl::CurrentTimeMs();
  }
}

void GameControl::RecordScoreAllReset() {
  if (!RecordTable::IsOpened()) return;
  // Read once before the walk, so that the whole table gets the same stamp.
  const int64_t now = TimeControl::CurrentTimeMs();
  for (auto* entry = RecordTable::First(); entry != nullptr; entry = entry->Next()) {
    entry->Value->highscore = 0;
    entry->Value->updatedAt = now;
  }
  RecordControl::SetMyRecordReceiveTimeClient();
}

// Marks a song as unlocked whether or not it was ever played. A song without a record gets an
// empty one, so a later play of it takes the merging path of SetRecord_ForClient.
void GameControl::SetForceUnlock_Client(int16_t musicCode) {
  auto record = GetRecord(musicCode);
  if (!record) {
    record = std::make_shared<Record>();
    record->musicID = musicCode;
    RecordTable::Add(musicCode, record);
  }
  // For a new record this is set after Add, and it shows in the table because the table shares the
  // object.
  record->isForceUnlock = true;
}

// Reads the forced flag alone. Clearing by grade or through a link is answered by IsCleared.
bool GameControl::IsUnlock(const MusicControl::Data* musicData) {
  if (!musicData) return false;
  auto record = GetRecord(musicData->Code());
  return record && record->isForceUnlock;
}

// Grades run from 0 to 8, three to a difficulty, so the remainder gives the star: 7 % 3 + 1 = 2.
// Outside that range the answer is 0.
int32_t GameControl::ParseStar(int32_t grade) { return grade >= 0 && grade <= 8 ? grade % 3 + 1 : 0; }

std::optional<ScoreGrade> GameControl::ToScoreGrade(int32_t starCount, int32_t difficult) {
  if (starCount < 1 || starCount > 3 || difficult < kEasy || difficult > kHard) return std::nullopt;
  // Two stars on Hard give 3 * 2 + 2 - 1 = 7, which ParseStar turns back into 2. Zero stars have
  // no grade, so a play that earned none yields an empty value above.
  return static_cast<ScoreGrade>(3 * difficult + starCount - 1);
}

// A difficulty other than Easy or Normal is read as Hard here; GetMusicStarCount filters out
// unknown ones before they arrive.
int16_t GameControl::GetRecordStarCountByDifficult(const Record* record, int32_t difficult) {
  if (!record) return 0;
  switch (difficult) {
    case kEasy: return StarsOf(record->easyScoreGrade, 1);
    case kNormal: return StarsOf(record->normalScoreGrade, -2);
    default: return StarsOf(record->hardScoreGrade, -5);
  }
}

// Sums the three difficulties, so the result lies between 0 and 9.
int16_t GameControl::GetRecordStarCount(const Record* record) {
  if (!record) return 0;
  return static_cast<int16_t>(StarsOf(record->easyScoreGrade, 1) + StarsOf(record->normalScoreGrade, -2) +
                              StarsOf(record->hardScoreGrade, -5));
}

int32_t GameControl::GetMusicStarCount_Easy(int16_t musicCode) {
  return GetRecordStarCountByDifficult(GetRecord(musicCode).get(), kEasy);
}
int32_t GameControl::GetMusicStarCount_Normal(int16_t musicCode) {
  return GetRecordStarCountByDifficult(GetRecord(musicCode).get(), kNormal);
}
int32_t GameControl::GetMusicStarCount_Hard(int16_t musicCode) {
  return GetRecordStarCountByDifficult(GetRecord(musicCode).get(), kHard);
}
int32_t GameControl::GetMusicStarCount(int32_t musicCode, int32_t difficult) {
  const auto code = static_cast<int16_t>(musicCode);
  switch (difficult) {
    case kEasy: return GetMusicStarCount_Easy(code);
    case kNormal: return GetMusicStarCount_Normal(code);
    case kHard: return GetMusicStarCount_Hard(code);
    default: return 0;
  }
}

void GameControl::CalcStarCountAll() {
  // Zeroed before the table is asked for, so a closed table leaves 0 rather than the previous
  // total.
  SetStarCountAll(0);
  auto all = RecordTable::GetEnumerator();
  if (!all) return;
  int32_t stars = 0;
  while (all->MoveNext()) stars += GetRecordStarCount(all->Current().Value.get());
  SetStarCountAll(stars);
}

int32_t GameControl::CalcMusicStarCountByMissRate(float missPercent) {
  // The limits are inclusive and tried from three stars downwards, so the first match is the best
  // result.
  if (missPercent <= StarRateThree) return 3;
  if (missPercent <= StarRateTwo) return 2;
  if (missPercent <= StarRateOne) return 1;
  return 0;
}

bool GameControl::ContainsGrade(int16_t musicCode, int32_t difficult) {
  auto record = GetRecord(musicCode);
  if (!record || difficult < kEasy || difficult > kHard) return false;
  // A grade at a higher difficulty also counts for the lower ones: a Hard grade alone answers true
  // for Easy. A Normal grade says nothing about Hard.
  for (int32_t d = difficult; d <= kHard; ++d) {
    if (GradeAt(*record, d)) return true;
  }
  return false;
}

// With clearLowDiffcult set, higher grades count as in ContainsGrade; without it the exact
// difficulty must have a grade.
bool GameControl::ContainsGradeByDifficult(int16_t musicCode, int32_t difficult, bool clearLowDiffcult) {
  if (clearLowDiffcult) return ContainsGrade(musicCode, difficult);
  auto record = GetRecord(musicCode);
  if (!record || difficult < kEasy || difficult > kHard) return false;
  return GradeAt(*record, difficult).has_value();
}

// An open song is cleared at every difficulty, while a locked one needs a grade at this difficulty
// or a higher one. Failing that, the linked song is judged by the same two tests. The link is
// followed one step, so a chain of links is not walked.
bool GameControl::IsCleared(const MusicControl::Data* md, int32_t difficult) {
  if (!md) return false;
  if (!md->IsLocked() || ContainsGrade(md->Code(), difficult)) return true;
  const MusicControl::Data* link = md->Link();
  return link && (!link->IsLocked() || ContainsGrade(link->Code(), difficult));
}

// Lets the current unlock mission song be played although it is not cleared yet.
bool GameControl::IsCanPlay(const MusicControl::Data* md, int32_t difficult) {
  return IsCleared(md, difficult) || UnlockMission::IsMision(md, difficult);
}

// Answers -2 for the unlock mission, the target score for the challenge, and -1 when there is no
// goal. The unlock mission is asked first, so it wins when both apply.
int32_t GameControl::GetGoalsValue(const MusicControl::Data* md, int32_t difficult) {
  if (!md) return -1;
  if (UnlockMission::IsMision(md, difficult)) return -2;
  if (ChallengeMission::IsMision(md->Code(), difficult)) return ChallengeMission::TargetScore;
  return -1;
}

int16_t GameControl::ExtractStarCount(const std::vector<int16_t>& musics, const GetStarCallback& callback) {
  // Summed in 32 bits and narrowed at the end. Songs without a record add nothing, and a code
  // listed twice is counted twice.
  int32_t stars = 0;
  for (int16_t code : musics) {
    if (auto record = GetRecord(code)) stars += callback(*record);
  }
  return static_cast<int16_t>(stars);
}

int16_t GameControl::ExtractStarCount(const std::vector<const MusicControl::Data*>& musics,
                                      const GetStarCallback& callback) {
  int32_t stars = 0;
  for (const MusicControl::Data* md : musics) {
    if (!md) continue;
    if (auto record = GetRecord(md->Code())) stars += callback(*record);
  }
  return static_cast<int16_t>(stars);
}

std::string GameControl::StageFailedKey(int16_t musicCode, int32_t difficult) {
  // Saved counts are found by this exact text, so a changed prefix or difficulty name would lose
  // them. An unknown difficulty leaves the part after the dot empty.
  return Format("fij4tu8grej{0}.{1}", musicCode, std::string(DifficultName(difficult)));
}

void GameControl::StageFailed(int16_t musicCode, int32_t difficult) {
  const std::string key = StageFailedKey(musicCode, difficult);
  // Asks for the exact difficulty, so a Hard grade doesn't stop failures on Easy from counting.
  // Once the difficulty has its own grade, a further failure sets the count back to 0.
  const bool graded = ContainsGradeByDifficult(musicCode, difficult, false);
  UserControl::Prefs::SetInt(key, graded ? 0 : UserControl::Prefs::GetInt(key, 0) + 1, false);
}

int32_t GameControl::GetStageFailedCount(int16_t musicCode, int32_t difficult) {
  return UserControl::Prefs::GetInt(StageFailedKey(musicCode, difficult), 0);
}

int16_t GameControl::UnlockMission::GetMusicCode(int32_t difficult) {
  // A difficulty that was not set and one with no song left both answer -1, so callers need a
  // single test for a negative code.
  auto it = UnlockCodes().find(difficult);
  return it == UnlockCodes().end() ? int16_t{-1} : it->second;
}
// Picks for each difficulty the first song in display order that is still uncleared. The result is
// a snapshot: after grades or the catalogue change it stays as it was until this runs again.
void GameControl::UnlockMission::Update() {
  UnlockCodes().clear();
  for (int32_t difficult : {kEasy, kNormal, kHard}) {
    int16_t code = -1;
    for (const MusicControl::Data* md : MusicControl::DisplayList()) {
      // Asks IsCleared and not IsCanPlay, because the latter depends on the very codes being
      // rebuilt here.
      if (md->IsLocked() && !IsCleared(md, difficult)) {
        code = md->Code();
        break;
      }
    }
    UnlockCodes()[difficult] = code;
  }
}

// Matches the mission song itself or a song that links to it. It doesn't work the other way: if
// the mission is 3 and 3 links to 2, song 2 doesn't match.
bool GameControl::UnlockMission::IsMision(const MusicControl::Data* musicData, int32_t difficult) {
  const int16_t code = GetMusicCode(difficult);
  if (code < 0 || !musicData) return false;
  if (code == musicData->Code()) return true;
  const MusicControl::Data* link = musicData->Link();
  return link && link->Code() == code;
}

void GameControl::UnlockMission::SetMusicCode(int32_t difficult, int16_t code) { UnlockCodes()[difficult] = code; }
void GameControl::UnlockMission::Reset() { UnlockCodes().clear(); }

// Copies the fields it needs, so the challenge may go away after the call. Null stands for no
// challenge.
void GameControl::ChallengeMission::Set(const Challenge* challenge) {
  if (!challenge) {
    Clear();
    return;
  }
  MusicCode = challenge->musicID;
  MusicDifficult = challenge->difficult;
  TargetScore = challenge->achieveReference;
  // Both counts start equal, which means no try has been spent since the challenge arrived.
  TryCount = BeforeCount = challenge->remainingCount;
}

// MusicDifficult and BeforeCount keep their values. Both IsMision forms still answer false, since
// they also need a positive TryCount.
void GameControl::ChallengeMission::Clear() {
  MusicCode = -1;
  TargetScore = -1;
  TryCount = -1;
}

bool GameControl::ChallengeMission::IsMision(int16_t musicCode, int32_t difficult) {
  // An unlock mission at the same difficulty hides the challenge, so a play serves one mission at
  // a time.
  return !IsGlintnovaLeague() && !RehearsalModeState() && UnlockMission::GetMusicCode(difficult) < 0 &&
         TryCount >= 1 && MusicDifficult != -1 && MusicCode == musicCode && MusicDifficult == difficult;
}

// Asks whether a challenge is active at all, without looking at a song or at the unlock missions.
bool GameControl::ChallengeMission::IsMision() {
  return !IsGlintnovaLeague() && MusicCode >= 0 && MusicDifficult >= 0 && TryCount > 0 && !RehearsalModeState();
}

// Spends a try locally when the selected song and difficulty are the challenge's. From 2 tries it
// leaves BeforeCount at 2 and TryCount at 1, until CheckMissionStateClear evens them out.
void GameControl::ChallengeMission::CheckMissionNotServer() {
  if (IsMision(SelectedMusicCode(), static_cast<int32_t>(SelectedDifficult())) && TryCount >= 1) {
    BeforeCount = TryCount;
    --TryCount;
  }
}

void GameControl::ChallengeMission::CheckMissionStateClear() {
  // Copied before Clear, so after the last try BeforeCount ends at 0 and not at the -1 that Clear
  // puts into TryCount.
  BeforeCount = TryCount;
  if (TryCount < 1) Clear();
}

void GameControl::GetStageStatus(std::function<void(int32_t)> callback) {
  Game::getStageStatus([callback = std::move(callback)](const Game::Handle& handle,
                                                        const std::optional<Challenge>& challenge, int32_t yearMonth) {
    if (handle->isSucceed()) {
      // The pointer leads into the reply's own optional, which is enough because Set copies from
      // it. A successful reply without a challenge clears the one held here.
      ChallengeMission::Set(challenge ? &*challenge : nullptr);
      RecordControl::LoadStageStatus(yearMonth);
    }
    // Success is reported as 1000 and a failure by the reply's own code. The callback runs last,
    // so on success it already sees the new challenge.
    if (callback) callback(handle->isSucceed() ? 1000 : handle->code());
  });
}

void GameControl::ChallengeMission::GiveUp(std::function<void()> callback) {
  Game::giveUpChallenge([callback = std::move(callback)](const Client::Handle& handle) {
    // On failure the challenge stays and the callback is not run, so a caller can't use it to
    // learn of the failure.
    if (!handle || !handle->isSucceed()) return;
    Clear();
    if (callback) callback();
  });
}

}  // namespace gn
