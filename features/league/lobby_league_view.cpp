#include "features/league/lobby_league_view.h"

#include "engine/core/rect_transform.h"
#include "engine/ui/text.h"
#include "play/session/game_control.h"
#include "foundation/format.h"

namespace gn {

std::string LobbyLeagueView::FormatRemainingTime(TimeSpan time) {
  return Format("{0:D2}:{1:D2}:{2:D2}:{3:D2}", time.Days(), time.Hours(), time.Minutes(), time.Seconds());
}

void LobbyLeagueView::Awake() {
  if (remainingTimeObj) leagueRemainingTimeObjPosX = remainingTimeObj->anchoredPosition().x;
}

void LobbyLeagueView::SetData(int32_t maxCount) {
  rowCount_ = maxCount < 0 ? 0 : maxCount;
  const bool nova = GameControl::LeagueMode() == GameControl::LEAGUE_TYPE::Glintnova;
  if (leagueClass) leagueClass->gameObject()->SetActive(!nova);
  if (leagueNovaClass) leagueNovaClass->gameObject()->SetActive(nova);
  if (remainingTimeObj) {
    engine::Vector2 at = remainingTimeObj->anchoredPosition();
    at.x = nova ? novaLeagueRemainingTimeObjPosX : leagueRemainingTimeObjPosX;
    remainingTimeObj->SetAnchoredPosition(at);
  }
}

void LobbyLeagueView::UpdateRemainingTime(TimeSpan time) {
  const int64_t seconds = time.Ticks() / kTicksPerSecond;
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  ++formatCount_;
  if (remaining) remaining->SetText(FormatRemainingTime(time));
}

void LobbyLeagueView::SetupToggle(bool isOn, const std::string& onText, const std::string& offText) {
  toggleOn_ = isOn;
  onText_ = onText;
  offText_ = offText;
  if (toggleLabel) toggleLabel->SetText(ToggleText());
}

void LobbyLeagueView::PressToggle() {
  toggleOn_ = !toggleOn_;
  if (toggleLabel) toggleLabel->SetText(ToggleText());
  if (onToggleChanged) onToggleChanged(toggleOn_);
}

}  // namespace gn
