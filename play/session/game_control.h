#pragma once
// The coming or running play: which song and difficulty, which kind of play
// and league, the rehearsal options, the Bluetooth-earphone compensation, the
// record month and the tuning values of the play's rewards. Process-wide
// static state; what must survive a restart lives in the preferences, part of
// it under per-user keys.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/client.h"
#include "client/model/grant_records.h"
#include "client/model/recent_provide.h"
#include "client/model/leader_card.h"
#include "client/model/play_records.h"
#include "data/asset/records/asset_base.h"
#include "features/card/inventory_control.h"
#include "features/result/rankings/ranking.h"
#include "features/select_music/catalogue/hidden_game_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "data/storage/storage.h"
#include "foundation/date_time.h"

namespace gn {

enum class Rehearsal : int32_t { STANDARD = 0, REHEARSAL = 1 };
enum class RehearsalDeck : int32_t { MY = 0, SPECIAL = 1 };
enum class RehearsalRelease : int32_t { RELEASE_ON = 0, RELEASE_OFF = 1 };
enum class RehearsalBirthday : int32_t { BIRTHDAY_ON = 0, BIRTHDAY_OFF = 1 };
enum class RehearsalSoundEffect : int32_t { SE_ON = 0, SE_OFF = 1 };
enum class RehearsalHUD : int32_t { HUD_ON = 0, HUD_OFF = 1 };

class GameControl {
 public:
  enum class PLAYMODE_TYPE : int32_t { Game = 0, AutoSync = 1, HiddenGame = 2 };
  enum class LEAGUE_TYPE : int32_t { Weekly = 0, Glintnova = 1, Arena = 2 };
  enum class URI_MUSIC_TYPE : int32_t { None = 0, Music = 1, Group = 2 };
  using Rehearsal = gn::Rehearsal;
  using RehearsalDeck = gn::RehearsalDeck;

  static constexpr int16_t MUSIC_AUTOSYNC = 1004;
  static constexpr const char* CLASSNAME = "GameControl";

  // Preference keys (device keys as they stand, per-user keys get the player's prefix).
  static constexpr const char* kSelectedMusicCodeKey = "bcpcttiruwydqhmf";
  static constexpr const char* kSelectedDifficultKey = "cfg_dif";
  static constexpr const char* kRehearsalKey = "flgjtjf_ahem";
  static constexpr const char* kRehearsalDeckKey = "rlgjtjf_epr";
  static constexpr const char* kRehearsalReleaseKey = "flgjtjf_flfflwm";
  static constexpr const char* kRehearsalBirthdayKey = "flgjtjf_toddlf";
  static constexpr const char* kRehearsalSEKey = "flgjtjf_tkdnsem";
  static constexpr const char* kRehearsalHUDKey = "flgjtjf_gusghkd";
  static constexpr const char* kBluetoothKey = "BLUETOOTHEARPHONES_SWITCH";
  static constexpr const char* kBluetoothTimeKey = "BluetoothEarphones_time";
  static constexpr const char* kPlayCountKey = "Once_PlayCount";
  static constexpr const char* kPlayTimeKey = "Once_PlayTime";

  // Tuning values, replaced when the master data opens.
  static int32_t RPBonusRevision;
  static int32_t RPBonus;
  static int32_t RPBonusEasy;
  static int32_t RPBonusNormal;
  static int32_t RPBonusHard;
  static int16_t ReleaseBonusDays;
  static int16_t BirthdayBonusDays;
  static float ReleaseBonusValue;
  static float BirthdayBonusValue;
  static bool GoogleLoginValue;
  static bool FacebookLoginValue;
  static bool AppleLoginValue;
  // Miss-rate thresholds of stars; nothing sets them.
  static float StarRateOne;
  static float StarRateTwo;
  static float StarRateThree;

  // Clears the open flag, the owned chapter rewards and the hidden game; the
  // other fields live for the whole run.
  static void Open();
  static void Close();
  static bool IsOpened();

  // Stored on the device; while a hidden game is selected its song is answered.
  static int16_t SelectedMusicCode();
  static void SetSelectedMusicCode(int16_t code);
  // Stored per user; a hidden game's forced difficulty is answered instead.
  static Difficult SelectedDifficult();
  static void SetSelectedDifficult(Difficult difficult);
  static Rehearsal SelectedRehearsal();
  static void SetSelectedRehearsal(Rehearsal mode);
  static RehearsalDeck SelectedRehearsalDeck();
  static void SetSelectedRehearsalDeck(RehearsalDeck deck);
  static RehearsalRelease SelectedRehearsalRelease();
  static void SetSelectedRehearsalRelease(RehearsalRelease value);
  static RehearsalBirthday SelectedRehearsalBirthday();
  static void SetSelectedRehearsalBirthday(RehearsalBirthday value);
  static RehearsalSoundEffect SelectedRehearsalSE();
  static void SetSelectedRehearsalSE(RehearsalSoundEffect value);
  static RehearsalHUD SelectedRehearsalHUD();
  static void SetSelectedRehearsalHUD(RehearsalHUD value);
  static bool RehearsalModeState() { return SelectedRehearsal() == Rehearsal::REHEARSAL; }

  // The record of one finished play. CardGrades (the grade of each deck
  // slot's card, none for an empty slot) is what the hidden games read.
  struct Results {
    bool IsStageClear = false;
    bool IsNewRecord = false;
    bool IsMonthlyAchievement = false;
    bool IsMissionCompleted = false;
    bool IsChallengeMode = false;
    int32_t MissCount = 0;
    int32_t GoodCount = 0;
    int32_t PerfectCount = 0;
    int32_t SPerfectCount = 0;
    int32_t NoneCount = 0;
    int32_t LongExceptCount = 0;
    int32_t RehearsalMiss = 0;
    int32_t NoteCount = 0;
    int32_t TotalScore = 0;
    int32_t MaxCombo = 0;
    int32_t NovaMissCount = 0;
    int32_t NovaGoodCount = 0;
    int32_t NovaPerfectCount = 0;
    int32_t NovaSPerfectCount = 0;
    bool IsCollectEvent = false;
    int32_t CollectCount = 0;
    std::vector<CardScore> CardScoresWithOrderIndex;
    std::vector<CardScore> CardScoresWithScore;
    std::vector<CardScore> CardScoresWithExistsCard;
    InventoryControl::CardPtr LeaderCard;
    int32_t StarCount = 0;
    int32_t GameMoney = 0;
    int32_t GameMoneyLevelBonus = 0;
    std::array<int32_t, 4> LongNoteCombo{};
    double AnniversaryBonusValue = 0;
    int32_t AnniversaryBonusScore = 0;
    std::vector<std::optional<int32_t>> CardGrades;

    Results();
  };
  // An empty record until the first play's loading.
  static const Results& ResultsInstance();
  static bool HasResults();
  static void SetResults(Results results);
  // A fresh record becomes the current one.
  static Results& OpenResults();
  static void CloseResults();
  // Under the per-user "nqeswzlj"; nothing without a player or a record.
  static void SaveResults();
  // Closes, then reads the stored record; nothing stored leaves none. A text
  // that does not read throws the reader's error and leaves none.
  static void LoadResults();

  // The writer's rules. Per-card integer scores from the members' scores
  // (each rounded with the carry of the one before).
  static std::vector<int32_t> CardScoresOf(const std::vector<double>& memberScores);
  // The whole part of value percent of the total.
  static int32_t AnniversaryBonusScoreOf(double value, int32_t total);
  // The score rate of the most frequent of Good, Perfect and SuperPerfect,
  // ties to the better one.
  static double JudgementRateOf(int32_t good, int32_t perfect, int32_t superPerfect);
  // GameMoneyLevelBonus and GameMoney of a play.
  static std::pair<int32_t, int32_t> RhythmPointsOf(int32_t totalScore, double rate, Difficult difficult);
  // The song's stars for the misses of a play.
  static int32_t StarCountOf(int32_t missCount, int32_t noteCount, const MusicControl::Data& song);
  // The last step: the rehearsal and nova-league rules, the monthly
  // achievement and the song's local record.
  static void FinishResults(Results& results, const MusicControl::Data& song, Difficult difficult);

  static const std::shared_ptr<HiddenGameData>& SelectedHiddenGame();
  static void SetSelectedHiddenGame(std::shared_ptr<HiddenGameData> game);

  // "True" or "False"; every write broadcasts the Bluetooth update.
  static bool IsBluetooth();
  static void SetIsBluetooth(bool on);
  // Seconds; a write of 0 or less stores 0.
  static float BluetoothEarphonesDelayTime();
  static void SetBluetoothEarphonesDelayTime(float seconds);
  static int32_t PlayCount();
  static void SetPlayCount(int32_t count);
  // Decimal text; anything else reads as 0.
  static int64_t PlayTime();
  static void SetPlayTime(int64_t time);

  // Part of the song reached in a rehearsal play, 0 to 1.
  static float RehearsalProgress();
  static void SetRehearsalProgress(float progress);
  static int64_t TransactionID();
  static void SetTransactionID(int64_t id);
  static bool IsMonthlyAchievement();
  static void SetIsMonthlyAchievement(bool value);
  static URI_MUSIC_TYPE UriMusicType();
  static void SetUriMusicType(URI_MUSIC_TYPE type);
  static int16_t UriCode();
  static void SetUriCode(int16_t code);
  static const DateTime& MyRecordListingTime();
  static void SetMyRecordListingTime(DateTime time);
  static int32_t StarCountAll();
  static void SetStarCountAll(int32_t count);
  static double AnniversaryBonusValue();
  static void SetAnniversaryBonusValue(double value);
  static bool IsAlreadyOwnChapterReward(int16_t chapterCode);

  static PLAYMODE_TYPE PlayMode();
  static void SetPlayMode(PLAYMODE_TYPE mode);
  static LEAGUE_TYPE LeagueMode();
  static void SetLeagueMode(LEAGUE_TYPE mode);
  static LEAGUE_TYPE LeagueModeSelect();
  static void SetLeagueModeSelect(LEAGUE_TYPE mode);
  static LEAGUE_TYPE LeagueViewMode();
  static void SetLeagueViewMode(LEAGUE_TYPE mode);
  static bool IsArenaToggle();
  static void SetIsArenaToggle(bool value);
  // The league modes, never in the timing-calibration play.
  static bool IsGlintnovaLeague();
  static bool IsArenaLeague();
  static bool IsArenaLeagueSelect();
  static bool IsArenaView();

  // The song to play. Until the song catalogue answers by the selected code
  // the selection holds the song itself.
  static const std::shared_ptr<MusicControl::Data>& SelectedMusic();
  static void SetSelectedMusic(std::shared_ptr<MusicControl::Data> music);
  // The start and completion of a play on the server. The start sends the
  // start of the selected play's kind, charges it once the server accepts
  // and calls back once with 1000 or the failure code.
  static void StageStart(std::function<void(int32_t code)> callback);
  // The charge step of a start answer.
  static void ResultGameStart(const Client::Handle& handle,
                              std::function<void(int32_t code)> callback);
  // The result code, the granted rewards (none on failure) and the league
  // gift headphones.
  using StageCompleteCallback =
      std::function<void(int32_t code, const std::vector<RecentProvide>& grants, int32_t count)>;
  // A standard or rehearsal completion of the current results record; a
  // rehearsal reports 1000 with no rewards whatever the server answers.
  static void StageComplete(StageCompleteCallback callback);
  static void GlintnovaLeagueComplete(StageCompleteCallback callback);
  static void ArenaLeagueComplete(StageCompleteCallback callback);
  static void ResultGameComplete(const Client::Handle& handle,
                                 const std::optional<Challenge>& challenge, int64_t transactionID,
                                 const std::optional<std::vector<RecentProvide>>& grants, int32_t count,
                                 StageCompleteCallback callback);
  // The card-book registration of the grants, then the monthly recount.
  static void StageComplete_Step2(std::vector<RecentProvide> grants, int32_t count, StageCompleteCallback callback);

  // Sends Game.getStageStatus (whose answer refills the records); calls back
  // 1000 on success, else the answer's code.
  static void GetStageStatus(std::function<void(int32_t code)> callback);
  // "HiddenPlay" for a hidden song, else "Play".
  static std::string IngameAnalyticsCategory();
  static LeaderCard ToLeaderCard(const Card& card);
  // The leader card to report with a finished play: the new one when the
  // play beats the top score of the player's league row (a tie keeps the
  // row's card), or when there is no row or the row has no card.
  static InventoryControl::CardPtr CalcLeaderCard(int32_t totalScore, InventoryControl::CardPtr leaderCardNew);
  // The same rules against a given league or arena row.
  static InventoryControl::CardPtr LeaderCardAgainst(const Ranking* row, int32_t totalScore,
                                                     InventoryControl::CardPtr leaderCardNew);
  static InventoryControl::CardPtr LeaderCardAgainst(const ArenaRanking* row, int32_t totalScore,
                                                     InventoryControl::CardPtr leaderCardNew);

  // The player's records, one per song (the "Storage" table keyed by musicID).
  using RecordTable = Storage<int16_t, Record>;
  static std::shared_ptr<Record> GetRecord(int16_t musicCode);
  // Folds a finished play into its record: true when the record was made or
  // its high score raised. Scores count only in the server's record month;
  // updatedAt strictly rises; grades are never lowered.
  static bool SetRecord_ForClient(int16_t musicCode, int32_t score, int64_t timeMs,
                                  std::optional<ScoreGrade> easyGrade, std::optional<ScoreGrade> normalGrade,
                                  std::optional<ScoreGrade> hardGrade);
  static bool IsSameMonth();
  static void RecordScoreReset(int16_t musicCode);
  // Every record's month score back to 0 (the record month changed).
  static void RecordScoreAllReset();
  static void SetForceUnlock_Client(int16_t musicCode);
  static bool IsUnlock(const MusicControl::Data* musicData);

  static int32_t ParseStar(int32_t grade);
  static std::optional<ScoreGrade> ToScoreGrade(int32_t starCount, int32_t difficult);
  static int16_t GetRecordStarCountByDifficult(const Record* record, int32_t difficult);
  static int16_t GetRecordStarCount(const Record* record);
  static int32_t GetMusicStarCount_Easy(int16_t musicCode);
  static int32_t GetMusicStarCount_Normal(int16_t musicCode);
  static int32_t GetMusicStarCount_Hard(int16_t musicCode);
  static int32_t GetMusicStarCount(int32_t musicCode, int32_t difficult);
  static void CalcStarCountAll();
  static int32_t CalcMusicStarCountByMissRate(float missPercent);
  // A grade at the difficulty or a harder one.
  static bool ContainsGrade(int16_t musicCode, int32_t difficult);
  static bool ContainsGradeByDifficult(int16_t musicCode, int32_t difficult, bool clearLowDiffcult);
  // Not locked, or a grade at the difficulty or a harder one; the same
  // through the linked song. False for no song.
  static bool IsCleared(const MusicControl::Data* md, int32_t difficult);
  static bool IsLocked(const MusicControl::Data* md, int32_t difficult) { return !IsCleared(md, difficult); }
  // Cleared, or the unlock mission of the difficulty.
  static bool IsCanPlay(const MusicControl::Data* md, int32_t difficult);
  // -2 for the unlock mission of the difficulty, the target score of a
  // challenge on the song and difficulty, else -1.
  static int32_t GetGoalsValue(const MusicControl::Data* md, int32_t difficult);
  // The sum of the callback over the records of the songs; songs without a
  // record add nothing.
  using GetStarCallback = std::function<int16_t(const Record&)>;
  static int16_t ExtractStarCount(const std::vector<int16_t>& musics, const GetStarCallback& callback);
  static int16_t ExtractStarCount(const std::vector<const MusicControl::Data*>& musics,
                                  const GetStarCallback& callback);

  // The failed plays of a song at a difficulty, per user.
  static std::string StageFailedKey(int16_t musicCode, int32_t difficult);
  static void StageFailed(int16_t musicCode, int32_t difficult);
  static int32_t GetStageFailedCount(int16_t musicCode, int32_t difficult);

  class UnlockMission {
   public:
    // Per difficulty, the first song of the display list that is locked and
    // not cleared there.
    static void Update();
    // The locked song a difficulty points at, -1 when none.
    static int16_t GetMusicCode(int32_t difficult);
    // The difficulty has a mission, and it is the song or its linked song.
    static bool IsMision(const MusicControl::Data* musicData, int32_t difficult);
    static void SetMusicCode(int32_t difficult, int16_t code);
    static void Reset();
  };

  class ChallengeMission {
   public:
    static int32_t BeforeCount;
    static int16_t MusicCode;
    static int16_t MusicDifficult;
    static int32_t TargetScore;
    static int32_t TryCount;

    static void Set(const Challenge* challenge);
    // Keeps MusicDifficult and BeforeCount.
    static void Clear();
    static bool IsMision(int16_t musicCode, int32_t difficult);
    static bool IsMision();
    static void CheckMissionNotServer();
    static void CheckMissionStateClear();
    // Asks the server to drop the challenge; clears it and calls back only
    // when the server accepts.
    static void GiveUp(std::function<void()> callback);
  };
};

}  // namespace gn
