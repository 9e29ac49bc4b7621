/*
 * Feeds a recycling scroll list with store rows and draws each row through delegates. Setting up
 * the list stores the row kind, count and delegates, then reloads the scroller, which asks its
 * data source for cells. A cell builds its item once and afterwards redraws it for whatever data
 * index it is given, while a plain refresh goes straight to the active cells. Two things run per
 * frame apart from that path: each cell polls its countdown on the store's beat, and the list
 * steps the drag ramp.
 */
#include "features/store/screen/store_slot_view.h"

#include <algorithm>

#include "app/shell/time_control.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "engine/ui/selectable.h"

namespace gn {

// ---- cells

StoreCellView::StoreCellView(const StoreCellView& other)
    : engine::ComponentOf<StoreCellView, engine::RecyclingCellView>(other),
      button(other.button),
      light(other.light),
      itemPrefabs(other.itemPrefabs) {}

void StoreCellView::SetSlot(ITEM_TYPE type, OnGetParamDelegate getParam, OnGetTimeDelegate getTime,
                            OnClickListener onClick) {
  itemType_ = type;
  StoreItem* prefab = itemPrefabs[static_cast<size_t>(type)].get();
  if (!prefab) return;
  // First use builds the item and takes the delegates; later calls drop the delegates they pass
  // and go on to the redraw.
  if (!isInstantiate_) {
    if (!item) {
      engine::Transform* holder = transform()->Find("Item");
      if (!holder) holder = transform();
      item = engine::Object::Instantiate(prefab, holder);
      item->gameObject()->SetName(prefab->gameObject()->name());
      item->transform()->SetLocalScale({1, 1, 1});
      item->transform()->SetLocalPosition({0, 0, 0});
      // The item's events reach the cell's listener with the cell's object.
      auto forward = [this](int32_t evt, View::Payload) {
        if (onClick_) onClick_(evt, gameObject());
      };
      if (type == ITEM_TYPE::Special) {
        // The codes pass through unchanged, so the list's listeners can tell the four events apart
        // by number.
        for (int32_t evt : {20, 21, 22, 23}) item->BindEvent(evt, forward);
      } else {
        item->BindEvent(10, forward);
      }
    }
    getParam_ = std::move(getParam);
    getTime_ = std::move(getTime);
    onClick_ = std::move(onClick);
    isInstantiate_ = true;
  }
  RefreshCellView();
}

bool StoreCellView::CellPressable() const {
  // The answer comes from the param the item holds, so RefreshCellView asks after item->Refresh,
  // not before.
  if (itemType_ != ITEM_TYPE::Recommand || !item) return false;
  const auto* p = dynamic_cast<const RecommendStoreItem::Param*>(item->LastParam());
  return p && !p->isSoldout;
}

void StoreCellView::RefreshCellView() {
  if (!getParam_ || !item) return;
  std::shared_ptr<StoreItem::Param> p = getParam_(*this, dataIndex);
  if (!p) return;
  item->gameObject()->SetActive(true);
  item->Refresh(p);
  if (button) {
    // A cell is refreshed many times; without clearing, each refresh would add a listener and one
    // press would raise the event repeatedly.
    button->onClick().RemoveAllListeners();
    const bool pressable = CellPressable();
    button->SetInteractable(pressable);
    if (pressable) {
      clickId_ = button->onClick().AddListener([this] {
        if (onClick_) onClick_(static_cast<int32_t>(EVENT::Cell), gameObject());
      });
    } else if (light) {
      light->SetActive(false);
    }
  }
  // Without this reset a reused cell could show the previous row's countdown until the next beat.
  lastTime_ = DateTime::MinValue;  // the countdown is drawn on the next frame
}

void StoreCellView::Update() {
  if (!getTime_ || !item) return;
  // A due beat also moves lastTime_ to now, so the null checks come first and a gap of exactly 0.1
  // s still waits.
  if (!StoreBeatDue(lastTime_, TimeControl::CurrentTime())) return;
  const std::string_view text = getTime_(*this, dataIndex);
  if (auto* special = dynamic_cast<SpecialStoreItem*>(item.get()))
    special->RefreshRemainingTime(text);
  else if (auto* recommend = dynamic_cast<RecommendStoreItem*>(item.get()))
    recommend->RefreshRemainingTime(text);
}

// ---- the list

void StoreSlotView::Awake() { Bind(); }

void StoreSlotView::Bind() {
  // Awake and SetSlot both call this, and bound_ keeps the second call from adding another drag
  // listener. With no scroller the flag stays false, so a later call can still bind.
  if (!scroller || bound_) return;
  bound_ = true;
  scroller->SetDataSource(this);
  dragId_ = scroller->onBeginDrag().AddListener([this] { OnBeginDrag(); });
}

void StoreSlotView::OnDestroy() {
  if (scroller && bound_) {
    scroller->onBeginDrag().RemoveListener(dragId_);
    // Another view may have become the data source since, and must not be detached here.
    if (scroller->dataSource() == this) scroller->SetDataSource(nullptr);
  }
  View::OnDestroy();
}

void StoreSlotView::SetSlot(StoreCellView::ITEM_TYPE type, int32_t maxCount, StoreCellView::OnGetParamDelegate getParam,
                            StoreCellView::OnGetTimeDelegate getTime) {
  // ReloadData needs a data source, and SetSlot may run before Awake.
  Bind();
  itemType_ = type;
  maxCount_ = std::max(0, maxCount);
  getParam_ = std::move(getParam);
  getTime_ = std::move(getTime);
  if (scroller) scroller->ReloadData(0);
}

void StoreSlotView::Refresh(bool jump, int32_t jumpIndex) {
  if (jump)
    JumpToDataIndex(jumpIndex, true);
  else if (scroller)
    scroller->RefreshActiveCellViews();
}

void StoreSlotView::JumpToDataIndex(int32_t dataIndex, bool isTween) {
  if (dataIndex < 0 || !scroller) return;
  // The last two rows and anything beyond go straight to the end, without a tween. With 10 rows,
  // indices 8 and 9 land here and 7 takes the normal jump.
  if (dataIndex >= maxCount_ - 2) {
    scroller->SetScrollPosition(scroller->ScrollSize());
    return;
  }
  scroller->JumpToDataIndex(dataIndex, scroller->snapJumpToOffset, scroller->snapCellCenterOffset, true,
                            scroller->snapTweenType, isTween ? scroller->snapTweenTime : 0);
}

void StoreSlotView::InitScroll() {
  ramp_.Stop(scroller ? scroller->scrollRect() : nullptr, {speed, minRate, maxTime});
}

int StoreSlotView::GetNumberOfCells(engine::RecyclingScrollList&) { return maxCount_; }
float StoreSlotView::GetCellViewSize(engine::RecyclingScrollList&, int) { return space; }

engine::RecyclingCellView* StoreSlotView::GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) {
  auto* cell = dynamic_cast<StoreCellView*>(list.GetCellView(cellViewPrefab.get()));
  if (!cell) return nullptr;
  cell->gameObject()->SetName(std::to_string(dataIndex));
  // Both indices must be set before SetSlot, whose closing refresh passes dataIndex to the
  // delegates.
  cell->dataIndex = dataIndex;
  cell->cellIndex = cellIndex;
  // Cells keep their first delegates: these forward to the list's current ones.
  cell->SetSlot(
      itemType_,
      [this](StoreCellView& c, int32_t i) { return getParam_ ? getParam_(c, i) : nullptr; },
      [this](StoreCellView& c, int32_t i) { return getTime_ ? getTime_(c, i) : std::string_view(); },
      [this](int32_t evt, engine::GameObject* go) { OnClickListener(evt, go); });
  return cell;
}

void StoreSlotView::OnBeginDrag() { ramp_.Start(scroller ? scroller->scrollRect() : nullptr); }

void StoreSlotView::Update() {
  ramp_.Step(scroller ? scroller->scrollRect() : nullptr, {speed, minRate, maxTime}, engine::Time::deltaTime());
}

}  // namespace gn
