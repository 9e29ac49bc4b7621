/*
 * Scrolls a long list with a small set of child controls, which are moved and given new indexes as
 * they leave the view. Position changes mostly go through SetScroll, which bounds the position,
 * pairs controls with indexes, places them and then sends events. Drags scroll at once and build
 * momentum; LateUpdate spends that momentum, pulls an overscrolled list back and fades the scroll
 * bar. Items, ChangeBuffers and the event parameter objects are shared between these steps. Start
 * has to size the view and build Items before SetItemCount gives the list its length.
 */
#include "app/sprite_ui/controls/ui_draggable_circular_panel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "app/sprite_ui/core/ui_camera.h"
#include "engine/device/screen.h"
#include "engine/time/time.h"

namespace gn {
namespace {

// True only if the whole string is a number: "12" passes, while "12a" and an empty name fail.
bool ParseWhole(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// The rounding absorbs float error just below a whole number: 99.97 becomes 1000 tenths and then
// 100, while 99.9 stays at 99. The value times ten has to fit an int32_t.
int32_t UIDraggableCircularPanel::FloatToInt(float v) {
  // Rounded to one decimal, then cut toward zero to a whole number.
  return static_cast<int32_t>(v * 10 + 0.5f) / 10;
}

// Compares as numbers, so "10" comes after "9". A name without leading digits counts as 0.
int UIDraggableCircularPanel::NameSort(const engine::GameObject* a, const engine::GameObject* b) {
  int64_t x = 0, y = 0;
  ParseWhole(a->name(), x);
  ParseWhole(b->name(), y);
  return x < y ? -1 : (x > y ? 1 : 0);
}

void UIDraggableCircularPanel::ResetSize() {
  ViewSizeHalf = ViewSize * 0.5f;
  ItemSizeHalf = ItemSize * 0.5f;
}

void UIDraggableCircularPanel::Start() {
  // A partly visible item still needs a control: a view of 500 with items of 120 gives 4.17, so 5.
  CurrentViewItemCount = static_cast<int32_t>(std::ceil(static_cast<float>(ViewSize) / static_cast<float>(ItemSize)));
  CurrentScrollPosition = OldScrollPosition = 0;
  // -1 makes the first SetScroll at position 0 see a new first index and pair the controls.
  CurrentFirstIndex = OldFirstIndex = -1;
  SpringTargetPosition = kNoSpring;
  ResetSize();
  BuildItems(true);
  const size_t controls = BasePositionTransfrom ? static_cast<size_t>(BasePositionTransfrom->childCount()) : 0;
  // Room for one entry per control is set aside now, so scrolling need not grow the buffer.
  ChangeBuffers.reserve(std::max(controls, Items.size()));
  ChangeBuffers.clear();
  Panel = ExternalPanel ? ExternalPanel.get() : gameObject()->GetComponent<UIPanel>();
  // The parameter objects are reused for each event, so the back pointer is set once, before
  // SetItemCount can send any.
  mCurrentParam.cp = mNextParam.cp = mPageParam.cp = mDataParam.cp = mScrollParam.cp = this;
  Trans = transform();
  if (testItemCount != -1) SetItemCount(testItemCount, 0, true);
  SetupDragAlgorithm();
  if (ScrollBar) {
    engine::Ref<UIDraggableCircularPanel> self(this);
    // The bar's earlier handler is kept and called first, so other users of the bar go on working.
    auto prevChange = std::move(ScrollBar->onChange);
    ScrollBar->onChange = [self, prevChange](UIScrollBar* bar) {
      if (prevChange) prevChange(bar);
      if (self) self->OnScrollBar();
    };
    auto prevEnd = std::move(ScrollBar->onEnd);
    ScrollBar->onEnd = [self, prevEnd](UIScrollBar* bar) {
      if (prevEnd) prevEnd(bar);
      if (self) self->OnScrollBarPressEnd();
    };
    ScrollBar->SetAlpha(ShowScrollBars == ShowCondition::Always || IsScrollEnabled() ? 1.0f : 0.0f);
  }
}

void UIDraggableCircularPanel::SetupDragAlgorithm() {
  // LateUpdate removes a fraction of the momentum each frame; a stop distance above zero gives
  // that decay a definite end.
  DragMomentumStopDistance = std::max(DragMomentumStopDistance, 0.0001f);
}

// Makes one Item per child. At runtime only children with whole-number names are used, in numeric
// order, and the remaining slots at the end have no object: children "2", "x" and "10" give the
// old "2", the old "10" and an empty slot. Otherwise child order is kept. Objects are renamed
// after their slot.
void UIDraggableCircularPanel::BuildItems(bool runtime) {
  Items.clear();
  if (!BasePositionTransfrom) return;
  const int n = BasePositionTransfrom->childCount();
  std::vector<engine::GameObject*> objects(static_cast<size_t>(n), nullptr);
  if (runtime) {
    std::vector<engine::GameObject*> named;
    for (int i = 0; i < n; ++i) {
      engine::GameObject* go = BasePositionTransfrom->GetChild(i)->gameObject();
      int64_t v = 0;
      if (ParseWhole(go->name(), v)) named.push_back(go);
    }
    std::stable_sort(named.begin(), named.end(),
                     [](const engine::GameObject* a, const engine::GameObject* b) { return NameSort(a, b) < 0; });
    std::copy(named.begin(), named.end(), objects.begin());
  } else {
    for (int i = 0; i < n; ++i) objects[static_cast<size_t>(i)] = BasePositionTransfrom->GetChild(i)->gameObject();
  }
  Items.reserve(static_cast<size_t>(n));
  mScratch.reserve(static_cast<size_t>(n));
  mSlotSource.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Item it;
    it.go = objects[static_cast<size_t>(i)];
    if (it.go) it.go->SetName(std::to_string(i));
    it.index = i;
    // offsetIndex is the data row. With ItemOffsetCount 1, slot 0 gets -1, which stays hidden
    // unless the list is circular.
    it.offsetIndex = i - ItemOffsetCount;
    if (ListAlgorithm == LIST_ALGORITHM::Circular) it.offsetIndex = CalcIndex(it.offsetIndex);
    it.originalControlArrayIndex = i;
    Items.push_back(it);
  }
  UpdateItemPositions();
  UpdateItemTransforms();
}

// Limit holds the index between 0 and ItemCount + ItemOffsetCount, LimitSpring leaves it alone,
// and Circular wraps it.
int32_t UIDraggableCircularPanel::CalcIndex(int32_t idx) const {
  if (ItemCount == 0) return 0;
  switch (ListAlgorithm) {
    case LIST_ALGORITHM::Limit: return idx < 0 ? 0 : std::min(idx, ItemCount + ItemOffsetCount);
    case LIST_ALGORITHM::LimitSpring: return idx;
    case LIST_ALGORITHM::Circular: {
      if (ItemCount == 1) return 0;
      int32_t m = idx % ItemCount;
      // The remainder keeps the sign of idx: with 10 items, -1 % 10 is -1, and adding 10 gives 9.
      return m < 0 ? m + ItemCount : m;
    }
  }
  return idx;
}

// With first index 5, index 7 is in slot 2; index 4 gives -1, meaning no slot.
int32_t UIDraggableCircularPanel::ToControlIndex(int32_t idx) const {
  int32_t c = idx - CurrentFirstIndex;
  return (c >= 0 && c < static_cast<int32_t>(Items.size())) ? c : -1;
}

void UIDraggableCircularPanel::SetItemCount(int32_t count, float scrollPosition, bool forceUpdate) {
  ItemCount = count;
  const float m = CalcMaximumScrollBounds(count);
  if (m < 0) {
    MaximumScrollBounds = 0;
  } else {
    MaximumScrollBounds = m;
    const float shown = static_cast<float>(CurrentViewItemCount * ItemSize);
    if (ListAlgorithm != LIST_ALGORITHM::Circular && shown > static_cast<float>(ViewSize))
      MaximumScrollBounds = shown - static_cast<float>(ViewSize) + m;
  }
  if (count > 0) {
    // Forgets what was last announced, so the next and page indexes are reported again for the new
    // list.
    NextFirstIndex = OldNextFirstIndex = PageIndex = OldPageIndex = -1;
    SetScroll(scrollPosition, forceUpdate);
  } else {
    // SetScroll refuses to run for an empty list, so the controls are hidden here.
    for (Item& it : Items)
      if (it.go) it.go->SetActive(false);
  }
}

float UIDraggableCircularPanel::CalcScrollBoundsDefault(float pos) const {
  return std::clamp(pos, 0.0f, MaximumScrollBounds);
}

// Besides bounding the position, this sets or clears the spring target in LimitSpring mode. With a
// maximum of 300, a position of 330 is returned unchanged and 300 becomes the target that
// LateUpdate pulls towards.
float UIDraggableCircularPanel::CalcScrollBounds(float pos) {
  switch (ListAlgorithm) {
    case LIST_ALGORITHM::Limit: return CalcScrollBoundsDefault(pos);
    case LIST_ALGORITHM::LimitSpring:
      if (pos < 0) SpringTargetPosition = 0;
      else if (pos > MaximumScrollBounds) SpringTargetPosition = MaximumScrollBounds;
      else SpringTargetPosition = kNoSpring;
      return pos;
    case LIST_ALGORITHM::Circular: {
      const float total = MaximumScrollBounds + static_cast<float>(CurrentViewItemCount * ItemSize);
      if (total <= 0) return 0;
      // fmod keeps the sign: with a total of 1000, -30 becomes 970, and below 1030 becomes 30.
      if (pos < 0) return total + std::fmod(pos, total);
      if (pos > total) return std::fmod(pos, total);
      return pos;
    }
  }
  return pos;
}

// The order matters: pairing fills ChangeBuffers, placing uses the new pairs, and the events come
// last so that handlers find the controls in place. force repeats the work for an unchanged
// position, resends the data and stops a running animation.
void UIDraggableCircularPanel::SetScroll(float pos, bool force) {
  if (ItemCount <= 0 || (pos == CurrentScrollPosition && !force)) return;
  CurrentScrollPosition = CalcScrollBounds(pos);
  UpdateItemIndexes(force);
  UpdateItemPositions();
  UpdateItemTransforms();
  UpdateItemFinally(force);
  if (Panel && ScrollBar) {
    // Keeps OnScrollBar from treating this write as a move by the user.
    IgnoreScrollBarCallbacks = true;
    ScrollBar->SetScrollValue(IsScrollEnabled() ? CurrentScrollPosition / MaximumScrollBounds : 0);
    IgnoreScrollBarCallbacks = false;
  }
  if (force) StopDragAnimation();
}

// Controls, events and scroll bar keep their old state until a later SetScroll, which must be
// forced if it names this same position.
void UIDraggableCircularPanel::SetScrollWithoutUpdate(float pos) {
  if (ItemCount <= 0 || pos == CurrentScrollPosition) return;
  CurrentScrollPosition = CalcScrollBounds(pos);
}

float UIDraggableCircularPanel::NormalizedPos() const {
  return MaximumScrollBounds != 0 ? CurrentScrollPosition / MaximumScrollBounds : 0;
}

void UIDraggableCircularPanel::SetNormalizedPos(float v) {
  // Values outside 0 to 1 wrap instead of stopping: -0.25 becomes 0.75 and 1.25 becomes 0.25,
  // while exactly 1 stays.
  if (v < 0) v = std::fmod(v, 1.0f) + 1;
  else if (v > 1) v = std::fmod(v, 1.0f);
  SetScroll(v * MaximumScrollBounds, false);
}

void UIDraggableCircularPanel::SetAnimateScroll(float pos) {
  // Must come first: a forced SetScroll clears the momentum that the next lines set.
  SetScroll(CurrentScrollPosition, true);
  // The whole distance is stored as momentum. LateUpdate adds to the scroll position what it takes
  // from the momentum, so the list ends at pos.
  DragMomentum = DragMomentumUpdateStart = pos - CurrentScrollPosition;
  DragMomentumUpdateSpeed = 1;
}

void UIDraggableCircularPanel::SetFirstIndex(int32_t idx, bool animation) {
  const float target = CalcScrollBoundsDefault(static_cast<float>(idx * ItemSize));
  if (animation) SetAnimateScroll(target);
  else SetScroll(target, true);
}

void UIDraggableCircularPanel::SetCenterIndex(int32_t cenIdx, bool animation) {
  const float target = CalcScrollBoundsDefault(CalcCenterScrollPos(cenIdx));
  if (animation) SetAnimateScroll(target);
  else SetScroll(target, true);
}

void UIDraggableCircularPanel::PlayDragAnimation() {
  // The start value is the reference for how much momentum is left, which sets the easing in
  // LateUpdate.
  DragMomentumUpdateStart = DragMomentum;
  DragMomentumUpdateSpeed = 1;
}

void UIDraggableCircularPanel::StopDragAnimation() { DragMomentum = DragMomentumUpdateStart = DragMomentumUpdateSpeed = 0; }

// Fills the one shared parameter object, so its contents last only until the next data event. slot
// must be a valid position in Items.
void UIDraggableCircularPanel::FillDataParam(int32_t slot) {
  const Item& it = Items[static_cast<size_t>(slot)];
  mDataParam.dpo = it.go.get();
  mDataParam.index = it.index;
  mDataParam.offsetIndex = it.offsetIndex;
  mDataParam.controlIndex = slot;
  mDataParam.controlOriginalArrayIndex = it.originalControlArrayIndex;
}

// Sends the data event again for a single index. False means the index has no control in view;
// true doesn't depend on a handler being set.
bool UIDraggableCircularPanel::SendEventUpdateData(int32_t idx, bool isValid) {
  if (!ContainsCurrentView(idx)) return false;
  const int32_t slot = ToControlIndex(idx);
  if (slot < 0) return false;
  FillDataParam(slot);
  if (isValid) {
    if (OnEventUpdateData) OnEventUpdateData(mDataParam);
  } else if (OnEventReleaseData) {
    OnEventReleaseData(mDataParam);
  }
  return true;
}

// Gives each slot k the index first + k. When slots 0 to 3 hold 0 to 3 and first goes to 1, slots
// 0 to 2 take over the controls for 1 to 3, and the control that held 0 moves to slot 3 as index
// 4.
void UIDraggableCircularPanel::UpdateItemIndexes(bool force) {
  const int32_t first = CalcIndex(FloatToInt(CurrentScrollPosition) / ItemSize);
  const bool changed = first != CurrentFirstIndex;
  CurrentFirstIndex = first;
  // ChangeBuffers is left empty here, so scrolling within one item sends no data events.
  if (!changed && !force) return;

  const int32_t c = static_cast<int32_t>(Items.size());
  // Items is overwritten slot by slot below, so the old pairs are read from a copy.
  mScratch.assign(Items.begin(), Items.end());
  mSlotSource.assign(static_cast<size_t>(c), -1);
  ChangeBuffers.assign(static_cast<size_t>(c), ChangeBuffer{});
  // Controls that already show an index in view keep it.
  for (int32_t k = c - 1; k >= 0; --k) {
    const int32_t want = CalcIndex(first + k);
    for (int32_t j = static_cast<int32_t>(mScratch.size()) - 1; j >= 0; --j) {
      if (mScratch[static_cast<size_t>(j)].index != want) continue;
      Items[static_cast<size_t>(k)] = mScratch[static_cast<size_t>(j)];
      ChangeBuffers[static_cast<size_t>(k)] = {k, want};
      mSlotSource[static_cast<size_t>(k)] = 1;
      // A control that has been taken is removed, so two slots that want the same index can't
      // share it.
      mScratch.erase(mScratch.begin() + j);
      break;
    }
  }
  // The others take the controls that wrapped around.
  for (int32_t k = c - 1; k >= 0; --k) {
    if (mSlotSource[static_cast<size_t>(k)] != -1) continue;
    // Each match above removed one control and filled one slot, so there is one left for each open
    // slot.
    Item it = mScratch.back();
    mScratch.pop_back();
    const int32_t oldIndex = it.index;
    it.index = CalcIndex(first + k);
    if (it.go) it.go->SetName(std::to_string(it.index));
    Items[static_cast<size_t>(k)] = it;
    // Keeps the old index; UpdateItemFinally compares it with the new one to see whether the
    // control needs data.
    ChangeBuffers[static_cast<size_t>(k)] = {k, oldIndex};
  }
  for (Item& it : Items) {
    it.offsetIndex = it.index - ItemOffsetCount;
    if (ListAlgorithm == LIST_ALGORITHM::Circular) it.offsetIndex = CalcIndex(it.offsetIndex);
    if (!it.go) continue;
    if (ListAlgorithm == LIST_ALGORITHM::Circular) {
      if (!it.go->activeSelf()) it.go->SetActive(true);
    } else {
      // UpdateItemFinally later reads this active state to choose between an update and a release
      // event.
      it.go->SetActive(it.offsetIndex >= 0 && it.offsetIndex < ItemCount);
    }
  }
}

void UIDraggableCircularPanel::UpdateItemPositions() {
  // Uses the same rounding as the first index, so both step together. At 250 with items of 120 the
  // rest is 10, and the slots lie at -10, 110 and 230.
  const int32_t r = ItemSize != 0 ? FloatToInt(CurrentScrollPosition) % ItemSize : 0;
  for (size_t k = 0; k < Items.size(); ++k) Items[k].position = static_cast<float>(static_cast<int32_t>(k) * ItemSize - r);
}

void UIDraggableCircularPanel::UpdateItemTransforms() {
  for (Item& it : Items) {
    if (!it.go) continue;
    engine::Transform* t = it.go->transform();
    engine::Vector3 p = t->localPosition();
    t->SetLocalPosition({static_cast<float>(FloatToInt(it.position)), p.y, p.z});
  }
}

void UIDraggableCircularPanel::UpdateItemFinally(bool force) {
  float m = DragMomentum;
  // During a drag the accumulated movement isn't in the momentum yet. It is added here to predict
  // where a release now would end.
  if (IsPressed && !IsDragMomentumAccumApplyed) m = CalcDragMomentumAll(m);
  NextFirstIndex = CalcIndex(FloatToInt((CurrentScrollPosition + m) / static_cast<float>(ItemSize)));
  const bool page = DragAlgorithm == DRAG_ALGORITHM::Page;
  // The page index waits for the release, so no page event is sent for a page that is merely
  // dragged past.
  if (!IsPressed && page)
    PageIndex = CalcIndex(FloatToInt((CurrentScrollPosition + DragMomentum) / static_cast<float>(ItemSize)));

  if (CurrentFirstIndex != OldFirstIndex && OnEventUpdateCurrentIndex) {
    mCurrentParam.currentFirstIndex = CurrentFirstIndex;
    OnEventUpdateCurrentIndex(mCurrentParam);
  }
  // Updated even without a handler, so one that is added later isn't told of an old change.
  OldFirstIndex = CurrentFirstIndex;
  if (NextFirstIndex != OldNextFirstIndex && OnEventUpdateNextIndex) {
    mNextParam.nextIndex = NextFirstIndex;
    OnEventUpdateNextIndex(mNextParam);
  }
  OldNextFirstIndex = NextFirstIndex;
  if (page) {
    if (PageIndex != OldPageIndex && OnEventUpdatePage) {
      mPageParam.pageIndex = PageIndex;
      OnEventUpdatePage(mPageParam);
    }
    OldPageIndex = PageIndex;
  }

  for (size_t k = 0; k < ChangeBuffers.size(); ++k) {
    const ChangeBuffer& b = ChangeBuffers[k];
    if (b.slot < 0) continue;
    const Item& it = Items[static_cast<size_t>(b.slot)];
    if (!it.go) continue;
    // Controls that kept their index have equal values and are skipped, unless the update is
    // forced.
    const bool differs = force || b.oldIndex != it.index;
    if (it.go->activeSelf() && differs) {
      FillDataParam(b.slot);
      if (OnEventUpdateData) OnEventUpdateData(mDataParam);
    } else if (!it.go->activeSelf() && differs) {
      FillDataParam(b.slot);
      if (OnEventReleaseData) OnEventReleaseData(mDataParam);
    }
  }

  if (CurrentScrollPosition != OldScrollPosition && OnEventUpdateScroll) {
    mScrollParam.oldPosition = OldScrollPosition;
    OnEventUpdateScroll(mScrollParam);
  }
  OldScrollPosition = CurrentScrollPosition;
  // The entries are used up; otherwise the next small scroll would send them again.
  ChangeBuffers.clear();
}

float UIDraggableCircularPanel::Acceleration(float value, float power) {
  // Below 1 a power above 1 would shrink the value, so small values pass unchanged. The sign is
  // handled separately: -3 with power 2 gives -9.
  if (power == 1 || std::fabs(value) < 1) return value;
  const float r = std::pow(std::fabs(value), power);
  return value < 0 ? -r : r;
}

float UIDraggableCircularPanel::CalcDragMomentumAccum(float accum, float accel) {
  return accum == 0 ? 0 : Acceleration(accum, accel);
}

float UIDraggableCircularPanel::CalcDragAccumulate(float momentum) const {
  const float a = DragMomentumAccum * DragMomentumAccumulateScale;
  return CalcDragMomentumAccum(a, DragMomentumAccumulateAcceleration) + momentum;
}

float UIDraggableCircularPanel::CalcDragMomentumAll(float m) {
  const float all = CalcDragAccumulate(m);
  if (DragAlgorithm == DRAG_ALGORITHM::Momentum) return all;
  // In page mode the momentum is exactly the distance to the chosen page, so spending it ends on a
  // page start.
  return CalcNextPagePos(all / static_cast<float>(ItemSize)) - CurrentScrollPosition;
}

// Picks the page nearest to the expected landing point. At 240 with items of 120 and PageMoveLimit
// 1, a large move is cut to 0.6, and (240 + 72 + 60) / 120 = 3.1 gives page 3; a move of 0.4 gives
// 2.9 and stays on page 2. CalcScrollBounds may also change the spring target.
float UIDraggableCircularPanel::CalcNextPagePos(float moveCount) {
  if (PageMoveLimit < 1) PageMoveLimit = 1;
  const float limit = PageMoveLimit - 0.4f;
  const float m = std::clamp(moveCount, -limit, limit);
  const int32_t pageNo = FloatToInt((CurrentScrollPosition + m * ItemSize + ItemSizeHalf) / static_cast<float>(ItemSize));
  return CalcScrollBounds(static_cast<float>(pageNo * ItemSize));
}

void UIDraggableCircularPanel::OnPress(bool pressed) {
  if (IsLock) return;
  // Done before the check for an unchanged state, so the id is freed even if IsPressed is already
  // false.
  if (!pressed && DragId == UICamera::currentTouchID()) DragId = kNoDrag;
  if (IsPressed == pressed) return;
  IsPressed = pressed;
  if (!isActiveAndEnabled()) return;
  if (pressed) {
    IsDragHold = DragHoldDistance > 0;
    if (DragAlgorithm == DRAG_ALGORITHM::Page) DragMomentum = CalcDragPageMomentum(DragMomentum);
    else DragMomentum = 0;
    DragMomentumTimeScaleCurrent = 1;
    if (DragMomentumAccumulateScale != 0) DragMomentumAccum = 0;
    DragHitPos = UICamera::lastHit().point;
    engine::Transform* pt = Panel ? Panel->transform() : transform();
    // Later touch positions are projected onto this plane through the panel, starting from the
    // point that was hit.
    DragPlane = KitPlane(pt->rotation() * engine::Vector3(0, 0, -1), pt->position());
    if (OnEventDragStart) OnEventDragStart(this);
    IsDragMomentumAccumApplyed = false;
  } else {
    DragMomentum = CalcDragMomentumAll(DragMomentum);
    DragMomentumUpdateStart = DragMomentum;
    DragMomentumUpdateSpeed = 1;
    // Tells UpdateItemFinally that the accumulated drag is now part of the momentum and must not
    // be added twice.
    IsDragMomentumAccumApplyed = true;
    if (OnEventDragEnd) OnEventDragEnd(this);
    // A touch that never passed the hold distance ends the drag without counting as a success.
    if (!IsDragHold && OnEventDragSucceed) OnEventDragSucceed(this);
  }
}

void UIDraggableCircularPanel::OnDrag(engine::Vector2 /*delta*/) {
  if (!isActiveAndEnabled() || IsLock) return;
  if (UseDragBounds && !(Panel && Panel->isHit())) return;
  UICamera::MouseOrTouch* touch = UICamera::currentTouch();
  engine::Camera* cam = UICamera::currentCamera();
  if (!touch || !cam || !BasePositionTransfrom) return;
  if (DragId == kNoDrag) DragId = UICamera::currentTouchID();
  touch->clickNotification = UICamera::ClickNotification::BasedOnDelta;

  const engine::Ray ray = cam->ScreenPointToRay(touch->pos);
  float dist = 0;
  if (!DragPlane.Raycast(ray, dist)) return;
  const engine::Vector3 p = ray.GetPoint(dist);
  // Old point minus new point, so moving the finger left gives a positive x and scrolls forward.
  engine::Vector3 o = DragHitPos - p;
  if (IsDragHold) {
    const float h = static_cast<float>(engine::Screen::Height() / 2);
    const engine::Vector2 s{o.x * h, o.y * h};
    // DragHitPos is left alone until the hold is passed, so the distance goes on counting from the
    // press.
    if (s.magnitude() < DragHoldDistance) return;
    IsDragHold = false;
    o.x = std::max(s.x - DragHoldDistance, 0.0f) / h;
  }
  DragHitPos = p;
  if (o.x == 0 && o.y == 0) return;
  // Turns the world offset into the list's own units; y is dropped because the list scrolls along
  // x.
  const float d = BasePositionTransfrom->worldToLocalMatrix().MultiplyVector({o.x, 0, 0}).x;
  DragMomentum = (DragMomentum + d * DragMomentumAmount) * std::clamp(DragMomentumTimeScaleCurrent, 0.0f, 1.0f);
  // Shrinks or keeps the factor for the next drag event according to DragMomentumTimeScale; the
  // line above limits its use to 0 to 1.
  DragMomentumTimeScaleCurrent *= DragMomentumTimeScale;
  if (DragMomentumAccumulateScale != 0) DragMomentumAccum += d;
  SetScroll(CurrentScrollPosition + d * DragFixedScale, false);
  if (OnEventDragging) OnEventDragging(this);
}

// Returns unscaled time in whole milliseconds and carries the rest over, so no time is lost.
// Frames of 16.7 ms return 17 and carry -0.3, then return 16 and carry 0.4.
float UIDraggableCircularPanel::StepTime() {
  if (!mStartedOnce) {
    mStartedOnce = true;
    mTimeCarry = 0;
  }
  mTimeCarry += engine::Time::unscaledDeltaTime();
  const double ms = std::nearbyint(mTimeCarry * 1000.0);  // halves to the even number
  const double dt = ms / 1000.0;
  mTimeCarry -= dt;
  return static_cast<float>(dt);
}

void UIDraggableCircularPanel::LateUpdate() {
  const float dt = StepTime();
  if (SpringTargetPosition != kNoSpring && !IsPressed) {
    const float target = SpringTargetPosition;
    // The cap at 1 keeps a long frame from shooting past the target.
    const float step = (target - CurrentScrollPosition) * std::min(1.0f, SpringSpeed * dt);
    float next = CurrentScrollPosition + step;
    if (std::fabs(step) <= 0.001f) {
      SpringTargetPosition = kNoSpring;
      next = static_cast<float>(FloatToInt(target));
    }
    // SetScroll goes through CalcScrollBounds, which renews the spring target while the position
    // is outside the limits and clears it once inside.
    SetScroll(next, false);
  }
  if (DragMomentum != 0 && !IsPressed) {
    const float k = std::clamp(DragMomentumUpdateStrength * dt, 0.0f, DragMomentumUpdateSpeed);
    const float step = DragMomentum * std::min(1.0f, k);
    // Taken off before SetScroll, so position plus momentum still predicts the same end index.
    DragMomentum -= step;
    if (DragMomentumUpdateStart == 0) {
      DragMomentumUpdateSpeed = 1;
    } else {
      const float left = std::clamp(DragMomentum / DragMomentumUpdateStart, 0.0f, 1.0f);
      // Slows down as the momentum runs out: with a minimum of 0.2 and a quarter left, the speed
      // limit is 0.2 + 0.8 * 0.25 = 0.4.
      DragMomentumUpdateSpeed = DragMomentumUpdateSpeedMinimum + (1 - DragMomentumUpdateSpeedMinimum) * left;
    }
    float next = CurrentScrollPosition + step;
    if (std::fabs(DragMomentum) <= DragMomentumStopDistance) {
      // Adds the remainder in one go, so the total distance isn't cut short by the stop.
      next = static_cast<float>(FloatToInt(CurrentScrollPosition + step + DragMomentum));
      StopDragAnimation();
    }
    SetScroll(next, false);
  }
  if (ScrollBar && ShowScrollBars != ShowCondition::Always) {
    // Alpha per second: a full fade-out takes a third of a second, and a fade-in at 6 takes a
    // sixth.
    float rate = -3;
    if (IsScrollEnabled()) {
      if (ShowScrollBars == ShowCondition::OnlyIfNeeded) rate = 6;
      else rate = DragId != kNoDrag ? 6.0f : -3.0f;
    }
    const float a = std::clamp(ScrollBar->alpha() + rate * dt, 0.0f, 1.0f);
    if (a != ScrollBar->alpha()) ScrollBar->SetAlpha(a);
  }
}

void UIDraggableCircularPanel::OnScrollBar() {
  if (IgnoreScrollBarCallbacks || !ScrollBar) return;
  // The first change of a bar drag stops the running momentum, which would otherwise move the list
  // against the bar.
  if (!IsScrollBarPress) {
    IsScrollBarPress = true;
    StopDragAnimation();
    if (OnScrollStartAndStop) OnScrollStartAndStop(false);
  }
  SetNormalizedPos(ScrollBar->scrollValue());
}

void UIDraggableCircularPanel::OnScrollBarPressEnd() {
  IsScrollBarPress = false;
  if (OnScrollStartAndStop) OnScrollStartAndStop(true);
  if (DragAlgorithm == DRAG_ALGORITHM::Page) DragMomentum = CalcDragPageMomentum(DragMomentum);
  DragMomentumUpdateStart = DragMomentum;
  DragMomentumUpdateSpeed = 1;
}

void UIDraggableCircularPanel::OnUIMessage(std::string_view name, const UIMessageArg& arg) {
  if (name == "OnPress") OnPress(arg.boolValue);
  else if (name == "OnDrag") OnDrag(arg.vector);
}

// Reports a release for each control still shown, so handlers can let go of what they attached to
// it.
void UIDraggableCircularPanel::OnDestroy() {
  for (size_t k = 0; k < Items.size(); ++k) {
    if (!Items[k].go || !Items[k].go->activeSelf()) continue;
    FillDataParam(static_cast<int32_t>(k));
    if (OnEventReleaseData) OnEventReleaseData(mDataParam);
  }
  Items.clear();
}

void UIDraggableCircularPanel::VisitRefs(engine::RefVisitor& v) {
  v(BasePositionTransfrom), v(ExternalPanel), v(ScrollBar), v(Panel), v(Trans);
  for (Item& it : Items) v(it.go);
}

void UIDraggableCircularPanelContents::Awake() {
  if (panel && !draggableCircularPanel) {
    draggableCircularPanel = panel->gameObject()->GetComponent<UIDraggableCircularPanel>();
    // Adds the scrolling component to the panel's object if it has none, so naming a plain panel
    // is enough.
    if (!draggableCircularPanel) draggableCircularPanel = panel->gameObject()->AddComponent<UIDraggableCircularPanel>();
  }
  panel = nullptr;
}

void UIDraggableCircularPanelContents::Start() {
  if (!draggableCircularPanel) draggableCircularPanel = gameObject()->GetComponentInParent<UIDraggableCircularPanel>();
}

void UIDraggableCircularPanelContents::OnUIMessage(std::string_view name, const UIMessageArg& arg) {
  if (!isActiveAndEnabled() || !draggableCircularPanel) return;
  if (name == "OnPress") {
    if (!block) draggableCircularPanel->OnPress(arg.boolValue);
  } else if (name == "OnDrag") {
    draggableCircularPanel->OnDrag(arg.vector);
    if (UICamera::MouseOrTouch* touch = UICamera::currentTouch()) touch->pressed = draggableCircularPanel->gameObject();
    // The release sent below comes back to this method too. block keeps it from reaching the
    // panel, where it would end the drag that has just been handed over.
    block = true;
    SendUIMessage(gameObject(), "OnPress", UIMessageArg::Bool(false));
    block = false;
  }
}

}  // namespace gn
