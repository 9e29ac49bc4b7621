/*
 * Holds the state of the coming or running play in one static record that the getters and setters
 * share. Open and Close both put that record back to its defaults, so values set before Open are
 * lost. The rehearsal mode and deck live in the user's preferences instead and outlast a Close,
 * while the bonus values are read from the configuration on each call.
 */
#include "play/game_control.h"

#include <map>
#include <utility>

#include "data/config_control.h"
#include "features/account/user_control.h"

namespace gn {

namespace {

struct State {
  bool opened = false;
  GameControl::PLAYMODE_TYPE playMode = GameControl::PLAYMODE_TYPE::Game;
  GameControl::LEAGUE_TYPE leagueMode = GameControl::LEAGUE_TYPE::Weekly;
  std::shared_ptr<MusicControl::Data> selectedMusic;
  int32_t selectedDifficult = 0;
  // Keyed by song code and difficulty, so stars won on hard say nothing about the same song on
  // easy.
  std::map<std::pair<int32_t, int32_t>, int32_t> stars;
  GameControl::Results results;
  int32_t challengeBeforeCount = 0;
  std::optional<int16_t> selectedHiddenGame;
};

// The record is built on first use, and its address stays the same for the whole run. The
// references given out by SelectedMusic and ResultsInstance therefore stay valid after a Close,
// but then show the reset values.
State& S() {
  static State state;
  return state;
}

}  // namespace

void GameControl::Open() {
  Close();
  S().opened = true;
}
// Assigning a fresh State resets every field at once, including the star counts and the hold on
// the selected song; a field added to State is covered without a change here.
void GameControl::Close() { S() = State{}; }
bool GameControl::IsOpened() { return S().opened; }
GameControl::Rehearsal GameControl::SelectedRehearsal() {
  return static_cast<Rehearsal>(UserControl::Prefs::GetInt("flgjtjf_ahem", 0));
}
void GameControl::SetSelectedRehearsal(Rehearsal mode) {
  UserControl::Prefs::SetInt("flgjtjf_ahem", static_cast<int32_t>(mode), false);
}
GameControl::RehearsalDeck GameControl::SelectedRehearsalDeck() {
  return static_cast<RehearsalDeck>(UserControl::Prefs::GetInt("rlgjtjf_epr", 0));
}
void GameControl::SetSelectedRehearsalDeck(RehearsalDeck deck) {
  UserControl::Prefs::SetInt("rlgjtjf_epr", static_cast<int32_t>(deck), false);
}

GameControl::PLAYMODE_TYPE GameControl::PlayMode() { return S().playMode; }
void GameControl::SetPlayMode(PLAYMODE_TYPE mode) { S().playMode = mode; }
GameControl::LEAGUE_TYPE GameControl::LeagueMode() { return S().leagueMode; }
void GameControl::SetLeagueMode(LEAGUE_TYPE mode) { S().leagueMode = mode; }
// The league mode alone is not enough: it keeps its value while a calibration runs, so the play
// mode is tested too. A hidden game under the nova league still counts.
bool GameControl::IsGlintnovaLeague() {
  return S().leagueMode == LEAGUE_TYPE::Glintnova && S().playMode != PLAYMODE_TYPE::AutoSync;
}
const std::shared_ptr<MusicControl::Data>& GameControl::SelectedMusic() { return S().selectedMusic; }
void GameControl::SetSelectedMusic(std::shared_ptr<MusicControl::Data> music) { S().selectedMusic = std::move(music); }

int32_t GameControl::SelectedDifficult() { return S().selectedDifficult; }
void GameControl::SetSelectedDifficult(int32_t difficult) { S().selectedDifficult = difficult; }
int32_t GameControl::GetMusicStarCount(int32_t musicCode, int32_t difficult) {
  const auto& stars = S().stars;
  // A lookup with find leaves the map unchanged, so asking about a song never played adds no entry
  // and answers 0.
  auto it = stars.find({musicCode, difficult});
  return it == stars.end() ? 0 : it->second;
}
void GameControl::SetMusicStarCount(int32_t musicCode, int32_t difficult, int32_t stars) {
  S().stars[{musicCode, difficult}] = stars;
}
// A stored count of 0 and a missing entry both mean not cleared.
bool GameControl::IsCleared(int32_t musicCode, int32_t difficult) { return GetMusicStarCount(musicCode, difficult) > 0; }

const GameControl::Results& GameControl::ResultsInstance() { return S().results; }
void GameControl::SetResults(Results results) { S().results = std::move(results); }
int32_t GameControl::ChallengeBeforeCount() { return S().challengeBeforeCount; }
void GameControl::SetChallengeBeforeCount(int32_t count) { S().challengeBeforeCount = count; }
std::optional<int16_t> GameControl::SelectedHiddenGame() { return S().selectedHiddenGame; }
void GameControl::SetSelectedHiddenGame(std::optional<int16_t> code) { S().selectedHiddenGame = code; }

int16_t GameControl::ReleaseBonusDays() { return ConfigControl::GetSafe(int16_t{3}, GameConfig::RELEASE_BONUS_DAYS); }
int16_t GameControl::BirthdayBonusDays() { return ConfigControl::GetSafe(int16_t{3}, GameConfig::BIRTHDAY_BONUS_DAYS); }
float GameControl::ReleaseBonusValue() { return ConfigControl::GetSafe(1.0f, GameConfig::RELEASE_BONUS_VALUE); }
float GameControl::BirthdayBonusValue() { return ConfigControl::GetSafe(0.5f, GameConfig::BIRTHDAY_BONUS_VALUE); }

}  // namespace gn
