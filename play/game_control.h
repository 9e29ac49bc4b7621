#pragma once
// The coming or running play, as far as the server commands read it: its
// play mode and league mode, and whether it is a nova-league play; and the
// song to play.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "features/select_music/music_control.h"

namespace gn {

class GameControl {
 public:
  enum class PLAYMODE_TYPE : int32_t { Game = 0, AutoSync = 1, HiddenGame = 2 };
  enum class LEAGUE_TYPE : int32_t { Weekly = 0, Glintnova = 1, Arena = 2 };
  enum class Rehearsal : int32_t { STANDARD = 0, REHEARSAL = 1 };
  enum class RehearsalDeck : int32_t { MY = 0, SPECIAL = 1 };

  static void Open();
  static void Close();
  static bool IsOpened();

  // 0 easy, 1 normal, 2 hard; 0 until chosen.
  static int32_t SelectedDifficult();
  static void SetSelectedDifficult(int32_t difficult);
  // The stars won on a song at a difficulty (0 none); a song with a star is cleared.
  static int32_t GetMusicStarCount(int32_t musicCode, int32_t difficult);
  static void SetMusicStarCount(int32_t musicCode, int32_t difficult, int32_t stars);
  static bool IsCleared(int32_t musicCode, int32_t difficult);

  // The player's stored play mode ("flgjtjf_ahem") and rehearsal deck
  // ("rlgjtjf_epr"), per user, standard and the own deck when absent.
  static Rehearsal SelectedRehearsal();
  static void SetSelectedRehearsal(Rehearsal mode);
  static RehearsalDeck SelectedRehearsalDeck();
  static void SetSelectedRehearsalDeck(RehearsalDeck deck);
  static bool RehearsalModeState() { return SelectedRehearsal() == Rehearsal::REHEARSAL; }

  // The anniversary bonuses, from the server configuration (keys 40 to 43):
  // the window's day count either side and the bonus of a release anniversary
  // and of one artist's birthday.
  static int16_t ReleaseBonusDays();
  static int16_t BirthdayBonusDays();
  static float ReleaseBonusValue();
  static float BirthdayBonusValue();

  // What the result scene and the hidden games read of the play just
  // finished; CardGrades holds the grade of each deck slot's card, none for
  // an empty slot.
  struct Results {
    bool IsChallengeMode = false;
    int32_t MissCount = 0;
    int32_t GoodCount = 0;
    int32_t PerfectCount = 0;
    int32_t SPerfectCount = 0;
    int32_t TotalScore = 0;
    int32_t MaxCombo = 0;
    std::vector<std::optional<int32_t>> CardGrades;
  };
  static const Results& ResultsInstance();
  static void SetResults(Results results);
  // The challenge tries counted before the play.
  static int32_t ChallengeBeforeCount();
  static void SetChallengeBeforeCount(int32_t count);
  // The code of the hidden game chosen to be played next; none otherwise.
  static std::optional<int16_t> SelectedHiddenGame();
  static void SetSelectedHiddenGame(std::optional<int16_t> code);

  static PLAYMODE_TYPE PlayMode();
  static void SetPlayMode(PLAYMODE_TYPE mode);
  static LEAGUE_TYPE LeagueMode();
  static void SetLeagueMode(LEAGUE_TYPE mode);
  // The league mode is the nova league and the play is not the timing calibration.
  static bool IsGlintnovaLeague();
  // The selected song, or today's league song in league mode; none before a choice.
  static const std::shared_ptr<MusicControl::Data>& SelectedMusic();
  static void SetSelectedMusic(std::shared_ptr<MusicControl::Data> music);
};

}  // namespace gn
