#pragma once
// The coming or running play: which song and difficulty, which kind of play
// and league, the rehearsal options, the Bluetooth-earphone compensation, the
// record month and the tuning values of the play's rewards. Process-wide
// static state; what must survive a restart lives in the preferences, part of
// it under per-user keys.

#include <cstdint>
#include <memory>
#include <string>

#include "data/asset/records/asset_base.h"
#include "features/select_music/hidden_game_control.h"
#include "features/select_music/music_control.h"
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

  // Stars won on a song at a difficulty, as the records report them.
  static int32_t GetMusicStarCount(int32_t musicCode, int32_t difficult);
  static void SetMusicStarCount(int32_t musicCode, int32_t difficult, int32_t stars);
  static bool IsCleared(int32_t musicCode, int32_t difficult);
};

}  // namespace gn
