/*
 * Feeds a recycling scroller with cells and passes their clicks on as one view event. SetSlot
 * stores the count, parameter function and event, then reloads the scroller, which calls back for
 * count, sizes and cells. Cells hold a forwarder that reads the current parameter function at call
 * time. A drag start begins the deceleration ramp, and Update steps it with the frame time.
 */
#include "features/select_music/views/select_music_slot_view.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/time/time.h"

namespace gn {

void SelectMusicSlotView::Awake() { Bind(); }

void SelectMusicSlotView::Bind() {
  // Awake and SetSlot both come here, whichever runs first; the flag keeps the drag listener from
  // being added twice.
  if (!scroller || bound_) return;
  bound_ = true;
  scroller->SetDataSource(this);
  dragId_ = scroller->onBeginDrag().AddListener([this] { OnBeginDrag(); });
  // One click handler for every cell: raises the list's event with the cell.
  onClick_ = [this](engine::GameObject* cellObject) { DoEvent(eventClick_, cellObject); };
  // Cells keep this forwarder, so a new parameter function reaches them
  // without handing each cell a new function.
  cellListener_ = [this](SelectMusicSlotCellView& cell, int32_t dataIndex) -> SelectMusicSlotCellView::Param* {
    return onEventListener_ ? onEventListener_(cell, dataIndex) : nullptr;
  };
}

void SelectMusicSlotView::OnDestroy() {
  if (scroller && bound_) {
    scroller->onBeginDrag().RemoveListener(dragId_);
    // A data source set by someone else in the meantime stays in place.
    if (scroller->dataSource() == this) scroller->SetDataSource(nullptr);
  }
  View::OnDestroy();
}

void SelectMusicSlotView::SetSlot(int32_t maxCount, SelectMusicSlotCellView::OnEventListener eventListener,
                                  EVENT eventClick) {
  Bind();
  // The fields must be set before ReloadData, because the scroller's callbacks read them. A
  // negative count becomes 0.
  maxCount_ = std::max(0, maxCount);
  onEventListener_ = std::move(eventListener);
  eventClick_ = eventClick;
  if (scroller) scroller->ReloadData(0);
}

void SelectMusicSlotView::Refresh() {
  if (scroller) scroller->RefreshActiveCellViews();
}

void SelectMusicSlotView::JumpToDataIndex(int32_t dataIndex, bool isTween) {
  if (dataIndex < 0 || !scroller) return;
  // With 10 cells, indices 8 and 9, and larger ones, go to the end at once, whatever isTween says.
  if (dataIndex >= maxCount_ - 2) {
    // The end of the list as the scroller measures it: every cell's own size
    // (the large one too), the spacing and the paddings, never before the start.
    scroller->SetScrollPosition(scroller->ScrollSize());
    return;
  }
  scroller->JumpToDataIndex(dataIndex, scroller->snapJumpToOffset, scroller->snapCellCenterOffset, true,
                            scroller->snapTweenType, isTween ? scroller->snapTweenTime : 0);
}

void SelectMusicSlotView::InitScroll() { ramp_.Stop(ScrollRect(), {speed, minRate, maxTime}); }

int SelectMusicSlotView::GetNumberOfCells(engine::RecyclingScrollList&) { return maxCount_; }

float SelectMusicSlotView::GetCellViewSize(engine::RecyclingScrollList&, int dataIndex) {
  // With a space of 200 the large cell measures 240.
  return largeCellIndex != -1 && dataIndex == largeCellIndex ? space * kLargeCellScale : space;
}

engine::RecyclingCellView* SelectMusicSlotView::GetCellView(engine::RecyclingScrollList& list, int dataIndex,
                                                            int cellIndex) {
  engine::RecyclingCellView* cell = list.GetCellView(cellTemplate.get());
  auto* slot = dynamic_cast<SelectMusicSlotCellView*>(cell);
  if (!slot) return cell;
  char name[16];
  const int n = std::snprintf(name, sizeof name, "%d", dataIndex);
  // A cell that already carries the right name is not renamed, which saves building a string.
  if (slot->gameObject()->name() != std::string_view(name, static_cast<size_t>(n)))
    slot->gameObject()->SetName(std::string(name, static_cast<size_t>(n)));
  slot->dataIndex = dataIndex;
  slot->cellIndex = cellIndex;
  slot->SetSlot(cellListener_, onClick_);
  return slot;
}

void SelectMusicSlotView::OnBeginDrag() { ramp_.Start(ScrollRect()); }

void SelectMusicSlotView::Update() { ramp_.Step(ScrollRect(), {speed, minRate, maxTime}, engine::Time::deltaTime()); }

}  // namespace gn
