/*
 * Shows a long list through a few cell views, creating or reusing only those inside the viewport.
 * ReloadData asks the data source for every cell's size and turns them into start offsets;
 * RefreshVisible searches these for the visible range, recycles cells that left it and asks the
 * source for those that entered. The source is expected to get its cells from GetCellView, which
 * draws on the same pool. LateUpdate drives tweened jumps and snapping and picks up movement made
 * by the ScrollRect.
 */
#include "engine/ui/recycling_scroll_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/input/input.h"
#include "engine/time/time.h"

namespace engine {

// Maps a time share to a progress share, both 0 to 1. EaseInOutQuad, for instance, gives 0.125 at
// 0.25 and 0.875 at 0.75. Immediate is 1 from the start.
float Ease(TweenType type, float t) {
  t = Mathf::Clamp01(t);
  switch (type) {
    case TweenType::Immediate:
      return 1;
    case TweenType::Linear:
      return t;
    case TweenType::EaseInQuad:
      return t * t;
    case TweenType::EaseOutQuad:
      return t * (2 - t);
    case TweenType::EaseInOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case TweenType::EaseInCubic:
      return t * t * t;
    case TweenType::EaseOutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case TweenType::EaseInOutCubic:
      return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
  }
  return t;
}

// Copies settings only. The cells, pool, data source and any running tween stay behind, so a copy
// needs its own SetDataSource and ReloadData.
RecyclingScrollList::RecyclingScrollList(const RecyclingScrollList& other)
    : ComponentOf<RecyclingScrollList>(other),
      snapVelocityThreshold(other.snapVelocityThreshold),
      snapWatchOffset(other.snapWatchOffset),
      snapJumpToOffset(other.snapJumpToOffset),
      snapCellCenterOffset(other.snapCellCenterOffset),
      snapUseCellSpacing(other.snapUseCellSpacing),
      snapTweenType(other.snapTweenType),
      snapTweenTime(other.snapTweenTime),
      spacing_(other.spacing_),
      paddingStart_(other.paddingStart_),
      paddingEnd_(other.paddingEnd_),
      snapping_(other.snapping_) {}

void RecyclingScrollList::VisitRefs(RefVisitor& v) {
  v(active_);
  v(pool_);
}

// A source that is a component is also held by a Ref, so dataSource can return null once it is
// destroyed. The flag tells that case from a source that never was a component; such a source must
// outlive its use here.
void RecyclingScrollList::SetDataSource(RecyclingListDataSource* source) {
  source_ = source;
  auto* c = dynamic_cast<Component*>(source);
  sourceIsComponent_ = c != nullptr;
  sourceLife_ = c;
}

RecyclingListDataSource* RecyclingScrollList::dataSource() const {
  if (sourceIsComponent_ && !sourceLife_) return nullptr;
  return source_;
}

ScrollRect* RecyclingScrollList::scrollRect() const { return gameObject()->GetComponent<ScrollRect>(); }

bool RecyclingScrollList::Vertical() const {
  ScrollRect* s = scrollRect();
  return !s || s->vertical();
}

float RecyclingScrollList::ScrollRectSize() const {
  ScrollRect* s = scrollRect();
  RectTransform* v = s ? s->viewport() : nullptr;
  if (!v) return 0;
  return Vertical() ? v->rect().height : v->rect().width;
}

float RecyclingScrollList::ScrollSize() const { return std::max(0.0f, total_ - ScrollRectSize()); }

// The position grows towards the end of the list. The content moves up for that (positive y) or
// left (negative x), hence the sign change.
float RecyclingScrollList::ScrollPosition() const {
  ScrollRect* s = scrollRect();
  RectTransform* c = s ? s->content() : nullptr;
  if (!c) return 0;
  return Vertical() ? c->anchoredPosition().y : -c->anchoredPosition().x;
}

void RecyclingScrollList::SetScrollPosition(float position) {
  ScrollRect* s = scrollRect();
  RectTransform* c = s ? s->content() : nullptr;
  if (!c) return;
  Vector2 p = c->anchoredPosition();
  if (Vertical())
    p.y = position;
  else
    p.x = -position;
  c->SetAnchoredPosition(p);
  // Leftover scroll velocity would otherwise carry the content away from the position just set.
  s->StopMovement();
  RefreshVisible(false);
}

float RecyclingScrollList::GetCellStart(int dataIndex) const {
  if (dataIndex < 0 || dataIndex >= NumberOfCells()) return 0;
  return starts_[static_cast<size_t>(dataIndex)];
}

// Pins the content's pivot to the start edge, so a change of total length extends the far end and
// position 0 remains the start.
void RecyclingScrollList::LayoutContent() {
  ScrollRect* s = scrollRect();
  RectTransform* c = s ? s->content() : nullptr;
  if (!c) return;
  if (Vertical()) {
    c->SetAnchorMin({0, 1});
    c->SetAnchorMax({1, 1});
    c->SetPivot({0.5f, 1});
    c->SetSizeDelta({0, total_});
  } else {
    c->SetAnchorMin({0, 0});
    c->SetAnchorMax({0, 1});
    c->SetPivot({0, 0.5f});
    c->SetSizeDelta({total_, 0});
  }
}

// Takes a pooled cell with the template's identifier, or its object name if that is empty, and
// instantiates a copy only when none matches.
RecyclingCellView* RecyclingScrollList::GetCellView(RecyclingCellView* cellTemplate) {
  if (!cellTemplate) return nullptr;
  const std::string& id =
      cellTemplate->cellIdentifier.empty() ? cellTemplate->gameObject()->name() : cellTemplate->cellIdentifier;
  for (size_t i = 0; i < pool_.size(); ++i) {
    RecyclingCellView* cell = pool_[i].get();
    if (cell && cell->cellIdentifier == id) {
      pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(i));
      return cell;
    }
  }
  ScrollRect* s = scrollRect();
  Transform* parent = s && s->content() ? static_cast<Transform*>(s->content()) : transform();
  GameObject* copy = Object::Instantiate(cellTemplate->gameObject(), parent);
  if (!copy) return nullptr;
  RecyclingCellView* cell = copy->GetComponent<RecyclingCellView>();
  // Stored on the copy so that it is found again in the pool even if the template has no
  // identifier of its own.
  if (cell) cell->cellIdentifier = id;
  return cell;
}

void RecyclingScrollList::Recycle(RecyclingCellView* cell) {
  if (!cell) return;
  cell->gameObject()->SetActive(false);
  // Marks the cell as showing no data. Null, which a Ref to a destroyed cell gives, was already
  // turned away above.
  cell->dataIndex = -1;
  pool_.push_back(Ref<RecyclingCellView>(cell));
}

void RecyclingScrollList::PlaceCell(RecyclingCellView* cell, int i) {
  auto* rt = ComponentCast<RectTransform>(cell->transform());
  if (!rt) return;
  const float size = sizes_[static_cast<size_t>(i)], start = starts_[static_cast<size_t>(i)];
  if (Vertical()) {
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, size});
    // y points up, so cells further down the list have more negative positions.
    rt->SetAnchoredPosition({0, -start});
  } else {
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 1});
    rt->SetPivot({0, 0.5f});
    rt->SetSizeDelta({size, 0});
    rt->SetAnchoredPosition({start, 0});
  }
}

// Needs starts_ in ascending order. With starts 0, 100, 200 and position 150, the search stops at
// index 2 and the result is 1. A position inside the start padding is clamped to cell 0; an empty
// list gives -1.
int RecyclingScrollList::IndexAt(float position) const {
  if (starts_.empty()) return -1;
  // The last cell starting at or before the position.
  auto it = std::upper_bound(starts_.begin(), starts_.end(), position);
  int i = static_cast<int>(it - starts_.begin()) - 1;
  return std::clamp(i, 0, NumberOfCells() - 1);
}

void RecyclingScrollList::ReloadData(float scrollPositionFactor) {
  for (auto& r : active_) Recycle(r.get());
  active_.clear();
  first_ = last_ = -1;
  sizes_.clear();
  starts_.clear();
  RecyclingListDataSource* ds = dataSource();
  const int n = ds ? std::max(0, ds->GetNumberOfCells(*this)) : 0;
  float at = paddingStart_;
  // Spacing goes between cells only. Padding 10 at both ends, two cells of 100 and spacing 5 give
  // starts 10 and 115 and a total of 225.
  for (int i = 0; i < n; ++i) {
    const float size = std::max(0.0f, ds->GetCellViewSize(*this, i));
    sizes_.push_back(size);
    starts_.push_back(at);
    at += size + (i + 1 < n ? spacing_ : 0);
  }
  total_ = at + paddingEnd_;
  LayoutContent();
  // A running tween aims at an offset in the old layout, so it ends here, without its completion
  // call.
  tweening_ = false;
  SetScrollPosition(Mathf::Clamp01(scrollPositionFactor) * ScrollSize());
  // Forced, since position and view size may equal the last ones although the data is new.
  RefreshVisible(true);
}

void RecyclingScrollList::RefreshActiveCellViews() {
  for (auto& r : active_)
    if (RecyclingCellView* c = r.get()) c->RefreshCellView();
}

void RecyclingScrollList::RefreshVisible(bool force) {
  const float position = ScrollPosition(), view = ScrollRectSize();
  if (!force && position == lastPosition_ && view == lastViewSize_) return;
  const bool moved = position != lastPosition_;
  lastPosition_ = position;
  lastViewSize_ = view;
  int first = -1, last = -1;
  // An empty list or a viewport without size keeps the range at -1, which recycles every active
  // cell below.
  if (NumberOfCells() > 0 && view > 0) {
    // With cells of 100, position 100 and view 200, the end falls on cell 3's start at 300, so the
    // range is 1 to 2.
    first = IndexAt(position);
    last = IndexAt(position + view);
    // A cell that only touches the view's end is not shown.
    if (last > first && starts_[static_cast<size_t>(last)] >= position + view) --last;
  }
  if (force || first != first_ || last != last_) {
    // Cells that left the range go back to the pool.
    for (size_t i = 0; i < active_.size();) {
      RecyclingCellView* c = active_[i].get();
      // Leaving cells are recycled before new ones are requested, so the same pass can reuse them.
      if (!c || c->dataIndex < first || c->dataIndex > last) {
        Recycle(c);
        active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    RecyclingListDataSource* ds = dataSource();
    for (int i = first; ds && i >= 0 && i <= last; ++i) {
      bool shown = false;
      for (auto& r : active_)
        if (r && r->dataIndex == i) shown = true;
      if (shown) continue;
      RecyclingCellView* cell = ds->GetCellView(*this, i, i);
      if (!cell) continue;
      cell->dataIndex = i;
      cell->cellIndex = i;
      // Placed before it is activated, so a reused cell does not appear at its former position.
      PlaceCell(cell, i);
      cell->gameObject()->SetActive(true);
      active_.push_back(Ref<RecyclingCellView>(cell));
    }
    first_ = first;
    last_ = last;
  }
  // Comes last, so a listener that scrolls again finds the range and the cells up to date.
  if (moved) onScrolled_.Invoke(position);
}

// Scrolls so that the point cellOffset along the cell meets the point scrollerOffset along the
// view. For a cell at 300 of size 100, a view of 200 and both offsets 0.5, the target is 300 + 50
// - 100 = 250, which centres the cell. The target is clamped to the scrollable range, so cells
// near the ends may not reach that point.
void RecyclingScrollList::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing,
                                          TweenType tweenType, float tweenTime, std::function<void()> jumpComplete) {
  if (NumberOfCells() == 0) return;
  dataIndex = std::clamp(dataIndex, 0, NumberOfCells() - 1);
  const float size = sizes_[static_cast<size_t>(dataIndex)];
  float start = starts_[static_cast<size_t>(dataIndex)], span = size;
  if (useSpacing) {
    // The span grows by half the spacing on either side, so its centre stays the cell's centre.
    start -= spacing_ / 2;
    span += spacing_;
  }
  const float target = std::clamp(start + cellOffset * span - scrollerOffset * ScrollRectSize(), 0.0f, ScrollSize());
  if (ScrollRect* s = scrollRect()) s->StopMovement();
  if (tweenType == TweenType::Immediate || tweenTime <= 0) {
    tweening_ = false;
    SetScrollPosition(target);
    if (jumpComplete) jumpComplete();
    return;
  }
  tweening_ = true;
  tweenFrom_ = ScrollPosition();
  tweenTo_ = target;
  tweenTime_ = tweenTime;
  tweenElapsed_ = 0;
  tweenType_ = tweenType;
  // A jump started during another tween replaces it, including its completion call.
  jumpComplete_ = std::move(jumpComplete);
}

// The finger id is kept after release, so the current touches decide; an id that is no longer
// among them counts as not pressed.
bool RecyclingScrollList::IsPressed() const {
  if (pressedFinger_ < 0) return false;
  for (int32_t i = 0; i < Input::TouchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    if (t.fingerId == pressedFinger_) return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  }
  return false;
}

void RecyclingScrollList::OnInitializePotentialDrag(PointerEventData& data) { pressedFinger_ = data.pointerId; }

void RecyclingScrollList::OnBeginDrag(PointerEventData&) {
  // The user's drag overrides a running tween, and clearing snapped_ allows a new snap after
  // release.
  tweening_ = false;
  snapped_ = false;
  onBeginDrag_.Invoke();
}

void RecyclingScrollList::OnEndDrag(PointerEventData&) { snapped_ = false; }

void RecyclingScrollList::LateUpdate() {
  ScrollRect* s = scrollRect();
  if (!s) return;
  if (tweening_) {
    // Unscaled time keeps the tween moving while the game's time scale is 0.
    tweenElapsed_ += Time::unscaledDeltaTime();
    const float k = Ease(tweenType_, tweenTime_ > 0 ? tweenElapsed_ / tweenTime_ : 1);
    SetScrollPosition(tweenFrom_ + (tweenTo_ - tweenFrom_) * k);
    if (tweenElapsed_ >= tweenTime_) {
      tweening_ = false;
      SetScrollPosition(tweenTo_);
      // Moved out before the call, because the callback may start another jump that stores its own
      // completion.
      auto done = std::move(jumpComplete_);
      jumpComplete_ = nullptr;
      if (done) done();
    }
  } else if (snapping_ && !snapped_ && !s->isDragging() && NumberOfCells() > 0) {
    const float speed = std::fabs(Vertical() ? s->velocity().y : s->velocity().x);
    if (speed < snapVelocityThreshold) {
      // Set before the jump, so that later frames do not snap again until a drag clears it.
      snapped_ = true;
      const int index = IndexAt(ScrollPosition() + ScrollRectSize() * snapWatchOffset);
      // The callback may run frames later; the Ref reads null if the list has been destroyed by
      // then.
      Ref<RecyclingScrollList> self(this);
      JumpToDataIndex(index, snapJumpToOffset, snapCellCenterOffset, snapUseCellSpacing, snapTweenType, snapTweenTime,
                      [self, index] {
                        if (RecyclingScrollList* l = self.get()) l->onSnapped_.Invoke(index);
                      });
    }
  }
  // Catches dragging, inertia and viewport resizing, which do not pass through SetScrollPosition.
  RefreshVisible(false);
}

}  // namespace engine
