#include "play/game_control.h"

namespace gn {

namespace {

struct State {
  bool opened = false;
  GameControl::PLAYMODE_TYPE playMode = GameControl::PLAYMODE_TYPE::Game;
  GameControl::LEAGUE_TYPE leagueMode = GameControl::LEAGUE_TYPE::Weekly;
  std::shared_ptr<MusicControl::Data> selectedMusic;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void GameControl::Open() {
  Close();
  S().opened = true;
}
void GameControl::Close() { S() = State{}; }
bool GameControl::IsOpened() { return S().opened; }
GameControl::PLAYMODE_TYPE GameControl::PlayMode() { return S().playMode; }
void GameControl::SetPlayMode(PLAYMODE_TYPE mode) { S().playMode = mode; }
GameControl::LEAGUE_TYPE GameControl::LeagueMode() { return S().leagueMode; }
void GameControl::SetLeagueMode(LEAGUE_TYPE mode) { S().leagueMode = mode; }
bool GameControl::IsGlintnovaLeague() {
  return S().leagueMode == LEAGUE_TYPE::Glintnova && S().playMode != PLAYMODE_TYPE::AutoSync;
}
const std::shared_ptr<MusicControl::Data>& GameControl::SelectedMusic() { return S().selectedMusic; }
void GameControl::SetSelectedMusic(std::shared_ptr<MusicControl::Data> music) { S().selectedMusic = std::move(music); }

}  // namespace gn
