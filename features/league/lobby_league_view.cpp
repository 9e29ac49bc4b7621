/*
 * Drives the lobby's ranking list, countdown and toggle. SetData stores the row count and
 * provider, then reloads the list, which calls back for cells; GetCellView gives a cell its index,
 * and SetItem draws its row through the provider. A tap on a cell travels back through the cell's
 * callback to DoEvent. SetData also picks the header by league mode, while UpdateRemainingTime
 * runs apart from the list and writes only when the whole second changes.
 */
#include "features/league/lobby_league_view.h"

#include <array>
#include <charconv>
#include <string_view>

#include "engine/core/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "play/session/game_control.h"
#include "foundation/format.h"

namespace gn {

std::string LobbyLeagueView::FormatRemainingTime(TimeSpan time) {
  return Format("{0:D2}:{1:D2}:{2:D2}:{3:D2}", time.Days(), time.Hours(), time.Minutes(), time.Seconds());
}

// ---- a cell ----

void LobbyLeagueCellView::SetItem(OnGetParamDelegate provider, std::function<void(engine::GameObject*)> callback) {
  if (!item) return;
  // A reused cell keeps the row, provider and tap listener it already has; what differs is the
  // data index, set before this call.
  if (isInstantiate_) {
    RefreshCellView();
    return;
  }
  engine::GameObject* copy = engine::Object::Instantiate(item->gameObject(), transform());
  copy->SetName(item->gameObject()->name());
  copy->transform()->SetLocalScale({1, 1, 1});
  if (auto* rt = dynamic_cast<engine::RectTransform*>(copy->transform())) rt->SetAnchoredPosition({0, 0});
  copy->SetActive(true);
  auto* row = copy->GetComponent<LeagueRankingRow>();
  if (!row) return;
  // The template is hidden while item still points to it; once item is reassigned it names the
  // copy, which must stay visible.
  item->gameObject()->SetActive(false);
  provider_ = std::move(provider);
  item = row;
  isInstantiate_ = true;
  RefreshCellView();
  if (engine::Button* b = button.get()) {
    b->onClick().RemoveAllListeners();
    engine::GameObject* self = gameObject();
    // The listener passes the cell's object, so after reuse the receiver can read the cell's
    // current data index, not the one at binding.
    b->onClick().AddListener([callback = std::move(callback), self] {
      if (callback) callback(self);
    });
  }
}

void LobbyLeagueCellView::RefreshCellView() {
  if (!provider_ || !item) return;
  item->Refresh(provider_(*item, dataIndex));
}

// ---- the panel ----

void LobbyLeagueView::Awake() {
  // Read before SetData first moves the box; later it could hold the nova position.
  if (remainingTimeObj) leagueRemainingTimeObjPosX = remainingTimeObj->anchoredPosition().x;
  if (engine::RecyclingScrollList* list = scroller.get()) list->SetDataSource(this);
}

int32_t LobbyLeagueView::StartIndex() const {
  // Without a list all rows count as in view: 8 rows give 0 here and 7 in EndIndex.
  if (const engine::RecyclingScrollList* list = scroller.get(); list && rowCount_ > 0) return list->StartDataIndex();
  return rowCount_ > 0 ? 0 : -1;
}

int32_t LobbyLeagueView::EndIndex() const {
  if (const engine::RecyclingScrollList* list = scroller.get(); list && rowCount_ > 0) return list->EndDataIndex();
  return rowCount_ > 0 ? rowCount_ - 1 : -1;
}

void LobbyLeagueView::Refresh() {
  if (engine::RecyclingScrollList* list = scroller.get()) list->RefreshActiveCellViews();
}

int LobbyLeagueView::GetNumberOfCells(engine::RecyclingScrollList&) { return rowCount_; }

float LobbyLeagueView::GetCellViewSize(engine::RecyclingScrollList&, int) { return space; }

engine::RecyclingCellView* LobbyLeagueView::GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) {
  auto* cell = dynamic_cast<LobbyLeagueCellView*>(list.GetCellView(cellTemplate.get()));
  if (!cell) return nullptr;
  cell->gameObject()->SetName(std::to_string(dataIndex));
  // Set before SetItem, which draws the row for this index at once.
  cell->dataIndex = dataIndex;
  cell->cellIndex = cellIndex;
  cell->SetItem(provider_, [this](engine::GameObject* go) { DoEvent(EVENT::Item, go); });
  return cell;
}

void LobbyLeagueView::SetData(int32_t maxCount, LobbyLeagueCellView::OnGetParamDelegate provider) {
  // Count and provider are stored before the reload, since the list asks for them through the data
  // source calls.
  rowCount_ = maxCount < 0 ? 0 : maxCount;
  provider_ = std::move(provider);
  if (engine::RecyclingScrollList* list = scroller.get()) {
    list->SetDataSource(this);
    list->ReloadData(0);
  }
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
  // Calls within one second stop at the check below: 4.2 s and 4.9 s both give 4.
  const int64_t seconds = time.Ticks() / kTicksPerSecond;
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  ++formatCount_;
  if (!remaining) return;
  // Written into a buffer of the frame: the text keeps its storage, so a
  // new second allocates nothing (FormatRemainingTime gives the same text).
  std::array<char, 32> text{};
  // Writes a part with at least two digits and returns the position after it: 4 gives 04, 12 gives
  // 12, 120 days give 120, and a negative part gives 00.
  auto put = [&text](size_t at, int64_t value) {
    const int64_t v = value < 0 ? 0 : value;
    if (v < 10) text[at++] = '0';
    auto [end, ec] = std::to_chars(text.data() + at, text.data() + text.size() - 1, v);
    return ec == std::errc() ? static_cast<size_t>(end - text.data()) : at;
  };
  size_t at = put(0, time.Days());
  for (int64_t part : {static_cast<int64_t>(time.Hours()), static_cast<int64_t>(time.Minutes()),
                       static_cast<int64_t>(time.Seconds())}) {
    text[at++] = ':';
    at = put(at, part);
  }
  remaining->SetText(std::string_view(text.data(), at));
}

void LobbyLeagueView::SetupToggle(bool isOn, const std::string& onText, const std::string& offText) {
  toggleOn_ = isOn;
  onText_ = onText;
  offText_ = offText;
  if (toggleLabel) toggleLabel->SetText(ToggleText());
}

void LobbyLeagueView::PressToggle() {
  // Flipped first, so that the label and the handler both see the new state. SetupToggle sets the
  // state without calling the handler.
  toggleOn_ = !toggleOn_;
  if (toggleLabel) toggleLabel->SetText(ToggleText());
  if (onToggleChanged) onToggleChanged(toggleOn_);
}

}  // namespace gn
