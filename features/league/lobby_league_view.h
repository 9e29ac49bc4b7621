#pragma once
// The lobby's league panel: the header, the weekly class view, the nova
// standing, the weekly/nova toggle, the list of ranking rows and the
// countdown to the end of the league week.

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/view.h"
#include "engine/core/game_object.h"
#include "features/league/league_class_view.h"
#include "foundation/date_time.h"

namespace engine {
class RectTransform;
class Text;
}

namespace gn {

class LobbyLeagueView : public engine::ComponentOf<LobbyLeagueView, View> {
 public:
  enum class EVENT : int32_t { Item = 0 };

  // The countdown text: days, hours, minutes and seconds, two digits each.
  static std::string FormatRemainingTime(TimeSpan time);

  // The row count of the list (the rows are drawn from the lobby's data);
  // then the header of the league mode: the nova rank in the nova league,
  // the class badge in the weekly league and the arena, with the time box at
  // that header's x.
  void SetData(int32_t maxCount);
  void Awake() override;
  int32_t RowCount() const { return rowCount_; }
  // Writes the countdown only when the shown second changes.
  void UpdateRemainingTime(TimeSpan time);
  int32_t FormatCount() const { return formatCount_; }
  void ClearScroller() { rowCount_ = 0; }
  // The first and last rows in view (-1 with no row), and the cell count.
  int32_t StartIndex() const { return rowCount_ > 0 ? 0 : -1; }
  int32_t EndIndex() const { return rowCount_ > 0 ? rowCount_ - 1 : -1; }
  int32_t CellCount() const { return rowCount_; }
  // The toggle: on for the weekly league.
  void SetupToggle(bool isOn, const std::string& onText, const std::string& offText);
  bool ToggleOn() const { return toggleOn_; }
  const std::string& ToggleText() const { return toggleOn_ ? onText_ : offText_; }
  bool IsToggleMoving() const { return toggleMoving_; }
  void SetToggleMoving(bool moving) { toggleMoving_ = moving; }
  std::function<void(bool)> onToggleChanged;
  // A press on the toggle: flips it and tells the bound handler.
  void PressToggle();

  void VisitRefs(engine::RefVisitor& v) override {
    v(header, remaining, className, novaRanking, toggleLabel, leagueClass, leagueNovaClass, remainingTimeObj);
  }

  engine::Ref<engine::Text> header;
  engine::Ref<engine::Text> remaining;
  engine::Ref<engine::Text> className;
  engine::Ref<engine::Text> novaRanking;
  engine::Ref<engine::Text> toggleLabel;
  engine::Ref<LeagueClassView> leagueClass;
  engine::Ref<LeagueNovaClassView> leagueNovaClass;
  engine::Ref<engine::RectTransform> remainingTimeObj;
  float leagueRemainingTimeObjPosX = 0;     // taken from the layout at creation
  float novaLeagueRemainingTimeObjPosX = 0;  // set in the layout

 private:
  int32_t rowCount_ = 0;
  int64_t shownSeconds_ = -1;
  int32_t formatCount_ = 0;
  bool toggleOn_ = true;
  bool toggleMoving_ = false;
  std::string onText_;
  std::string offText_;
};

}  // namespace gn
