#pragma once
// The coming or running play, as far as the server commands read it: its
// play mode and league mode, and whether it is a nova-league play; and the
// song to play.

#include <cstdint>
#include <memory>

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
