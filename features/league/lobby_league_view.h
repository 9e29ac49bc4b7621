#pragma once
// The lobby's league panel: the header, the weekly class view, the nova
// standing, the weekly/nova toggle, the list of ranking rows and the
// countdown to the end of the league week.

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/view.h"
#include "features/league/ranking_item_params.h"
#include "engine/core/game_object.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/league/league_class_view.h"
#include "features/league/league_ranking_row.h"
#include "foundation/date_time.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}

namespace gn {

// A cell of the panel's ranking list: its button and its row view, at first
// the template row inside the cell; the cell makes its own row once and
// from then on only redraws it.
class LobbyLeagueCellView : public engine::ComponentOf<LobbyLeagueCellView, engine::RecyclingCellView> {
 public:
  // A row's parameters for a data index (asked when a cell is drawn, not per frame).
  using OnGetParamDelegate = std::function<RankingItemParams(LeagueRankingRow& row, int32_t dataIndex)>;
  // Nothing without a row view; a cell that made its row only redraws it;
  // otherwise the template row is copied under the cell, the provider
  // stored, the row drawn and the button's tap listeners replaced by one
  // calling `callback` with the cell's object.
  void SetItem(OnGetParamDelegate provider, std::function<void(engine::GameObject*)> callback);
  // Draws the row with the stored provider for the cell's data index.
  void RefreshCellView() override;
  bool IsInstantiate() const { return isInstantiate_; }
  void VisitRefs(engine::RefVisitor& v) override { v(button, item); }

  engine::Ref<engine::Button> button;
  engine::Ref<LeagueRankingRow> item;

 private:
  bool isInstantiate_ = false;
  OnGetParamDelegate provider_;
};

class LobbyLeagueView : public engine::ComponentOf<LobbyLeagueView, View>, public engine::RecyclingListDataSource {
 public:
  enum class EVENT : int32_t { Item = 0 };

  // The countdown text: days, hours, minutes and seconds, two digits each.
  static std::string FormatRemainingTime(TimeSpan time);

  // The row count of the list (the rows are drawn from the lobby's data);
  // then the header of the league mode: the nova rank in the nova league,
  // the class badge in the weekly league and the arena, with the time box at
  // that header's x.
  void SetData(int32_t maxCount, LobbyLeagueCellView::OnGetParamDelegate provider = {});
  void Awake() override;
  int32_t RowCount() const { return rowCount_; }
  // Redraws the cells shown.
  void Refresh();
  // The list's data source: the row count, the cell height `space`, and a
  // cell of the template named by its data index whose tap raises
  // EVENT::Item with the cell's object.
  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;
  // Writes the countdown only when the shown second changes.
  void UpdateRemainingTime(TimeSpan time);
  int32_t FormatCount() const { return formatCount_; }
  void ClearScroller() { rowCount_ = 0; }
  // The first and last rows in view (-1 with no row), and the cell count.
  int32_t StartIndex() const;
  int32_t EndIndex() const;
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
    v(header, remaining, className, novaRanking, toggleLabel, leagueClass, leagueNovaClass, remainingTimeObj, scroller,
      cellTemplate);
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
  engine::Ref<engine::RecyclingScrollList> scroller;
  engine::Ref<LobbyLeagueCellView> cellTemplate;
  float space = 56;  // one cell's height

 private:
  int32_t rowCount_ = 0;
  LobbyLeagueCellView::OnGetParamDelegate provider_;
  int64_t shownSeconds_ = -1;
  int32_t formatCount_ = 0;
  bool toggleOn_ = true;
  bool toggleMoving_ = false;
  std::string onText_;
  std::string offText_;
};

}  // namespace gn
