/*
 * Keeps a scrolling list as one number, CurrentScrollPosition, from which the slots in Items
 * derive their indexes and positions. A scroll change passes through the four virtual update
 * steps, from UpdateItemIndexes to UpdateItemFinally, and the owner hears of it through the
 * callbacks. Movement that outlives a touch is held between frames as state: DragMomentum for a
 * glide or page move, SpringTargetPosition for the pull back to an end. The inline helpers convert
 * between index, position and bounds, so they give useful results only once the sizes and
 * CurrentViewItemCount are set.
 */
#pragma once
// A horizontal scrolling list that shows any number of data items with a
// fixed set of control objects (the children of BasePositionTransfrom, named
// 0, 1, 2, ...): controls that leave the view move to the other end and take
// new indexes, and the owner is told which control now shows which index. The
// list stops at its ends (Limit), stretches and springs back (LimitSpring) or
// wraps (Circular); a flick coasts (Momentum) or snaps to a page (Page).

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "app/sprite_ui/core/kit_plane.h"
#include "app/sprite_ui/core/ui_message.h"
#include "app/sprite_ui/core/ui_panel.h"
#include "app/sprite_ui/core/ui_scroll_bar.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace gn {

class UIDraggableCircularPanel : public engine::ComponentOf<UIDraggableCircularPanel>, public UIMessageReceiver {
 public:
  enum class LIST_ALGORITHM : int32_t { Limit = 0, LimitSpring = 1, Circular = 2 };
  enum class DRAG_ALGORITHM : int32_t { Momentum = 0, Page = 1 };
  enum class ShowCondition : int32_t { Always = 0, OnlyIfNeeded = 1, WhenDragging = 2 };
  // Starting value of DragId. It is negative because 0 is a real touch id and could not stand for
  // "none".
  static constexpr int32_t kNoDrag = -10;
  // Marks SpringTargetPosition as unset. Zero cannot do that job, since it is a real target: a
  // LimitSpring list pulled to -80 springs back to 0.
  static constexpr float kNoSpring = std::numeric_limits<float>::max();

  struct Item {
    engine::Ref<engine::GameObject> go;
    int32_t index = 0;
    int32_t offsetIndex = 0;
    // Measured from the start of the view. Without wrapping it is index * ItemSize minus the
    // scroll position, so index 2 with items of 100 at scroll 250 stands at -50, half outside.
    float position = -1;
    int32_t originalControlArrayIndex = 0;
  };
  struct ChangeBuffer {
    int32_t slot = -1;  // the control's slot in Items
    int32_t oldIndex = 0;
  };
  struct OnEventUpdateCurrentIndexParam {
    UIDraggableCircularPanel* cp = nullptr;
    int32_t currentFirstIndex = 0;
  };
  struct OnEventUpdateNextIndexParam {
    UIDraggableCircularPanel* cp = nullptr;
    int32_t nextIndex = 0;
  };
  struct OnEventUpdatePageParam {
    UIDraggableCircularPanel* cp = nullptr;
    int32_t pageIndex = 0;
  };
  // index names the data item, controlIndex the slot that shows it. One payload object serves call
  // after call, so a handler that needs the values later has to copy them.
  struct OnEventUpdateDataParam {
    UIDraggableCircularPanel* cp = nullptr;
    engine::GameObject* dpo = nullptr;
    int32_t index = 0;
    int32_t offsetIndex = 0;
    int32_t controlIndex = 0;
    int32_t controlOriginalArrayIndex = 0;
  };
  struct OnEventUpdateScrollParam {
    UIDraggableCircularPanel* cp = nullptr;
    float oldPosition = 0;
  };

  // ---- settings ----
  engine::Ref<engine::Transform> BasePositionTransfrom;
  LIST_ALGORITHM ListAlgorithm = LIST_ALGORITHM::Limit;
  int32_t ViewSize = 1;
  // Must not be 0: CalcDragPageMomentum divides by it to turn a distance into a number of items.
  int32_t ItemSize = 1;
  int32_t ItemOffsetCount = 0;
  float SpringSpeed = 15;
  engine::Ref<UIPanel> ExternalPanel;
  int32_t testItemCount = -1;
  DRAG_ALGORITHM DragAlgorithm = DRAG_ALGORITHM::Momentum;
  // Travel a touch must cover before the list follows it. This part is swallowed, not caught up:
  // with 1, a drag of 50 units scrolls by 49.
  float DragHoldDistance = 1;
  float DragFixedScale = 1;
  float DragMomentumAmount = 35;
  float DragMomentumTimeScale = 0.67f;
  float DragMomentumUpdateStrength = 9;
  float DragMomentumAccumulateScale = 0;
  float DragMomentumAccumulateAcceleration = 1;
  float DragMomentumUpdateSpeedMinimum = 0.55f;
  float DragMomentumStopDistance = 0.5f;
  bool UseDragBounds = false;
  float PageMoveLimit = 1;
  engine::Ref<UIScrollBar> ScrollBar;
  ShowCondition ShowScrollBars = ShowCondition::OnlyIfNeeded;

  // ---- state ----
  float ViewSizeHalf = 0, ItemSizeHalf = 0;
  int32_t CurrentViewItemCount = 0;
  std::vector<Item> Items;
  std::vector<ChangeBuffer> ChangeBuffers;
  float CurrentScrollPosition = 0, OldScrollPosition = 0;
  // -1 is an index Contains rejects, so the starting state cannot be mistaken for a list standing
  // at item 0.
  int32_t CurrentFirstIndex = -1, OldFirstIndex = -1;
  int32_t NextFirstIndex = -1, OldNextFirstIndex = -1;
  int32_t PageIndex = -1, OldPageIndex = -1;
  int32_t ItemCount = 0;
  float MaximumScrollBounds = 0;
  engine::Ref<UIPanel> Panel;
  float SpringTargetPosition = kNoSpring;
  bool IsLock = false;
  bool IsPressed = false, IsDragHold = false;
  int32_t DragId = kNoDrag;
  float DragMomentum = 0;
  float DragMomentumTimeScaleCurrent = 1;
  float DragMomentumAccum = 0;
  float DragMomentumUpdateStart = 0;
  float DragMomentumUpdateSpeed = 0;
  bool IsDragMomentumAccumApplyed = true;
  engine::Ref<engine::Transform> Trans;
  KitPlane DragPlane;
  engine::Vector3 DragHitPos;
  bool IgnoreScrollBarCallbacks = false;
  bool IsScrollBarPress = false;

  // ---- callbacks (the payloads are made once and reused) ----
  std::function<void(UIDraggableCircularPanel*)> OnEventDragStart, OnEventDragging, OnEventDragEnd, OnEventDragSucceed;
  std::function<void(const OnEventUpdateCurrentIndexParam&)> OnEventUpdateCurrentIndex;
  std::function<void(const OnEventUpdateNextIndexParam&)> OnEventUpdateNextIndex;
  std::function<void(const OnEventUpdatePageParam&)> OnEventUpdatePage;
  // Asks the owner to fill one control. Without force, only controls that took a new index are
  // reported, after OnEventUpdateCurrentIndex, so a handler can already rely on the new first
  // index.
  std::function<void(const OnEventUpdateDataParam&)> OnEventUpdateData;
  std::function<void(const OnEventUpdateDataParam&)> OnEventReleaseData;
  std::function<void(const OnEventUpdateScrollParam&)> OnEventUpdateScroll;
  std::function<void(bool stop)> OnScrollStartAndStop;

  // ---- operations ----
  void SetItemCount(int32_t count, float scrollPosition, bool forceUpdate);
  void SetScroll(float pos, bool force);
  void SetScrollWithoutUpdate(float pos);
  // Forces an update at an unchanged position. Needed when the data behind the shown indexes has
  // changed, because an unforced update there would leave the controls as they are.
  void Refresh() { SetScroll(CurrentScrollPosition, true); }
  float NormalizedPos() const;
  void SetNormalizedPos(float v);
  void SetFirstIndex(int32_t idx, bool animation);
  void SetCenterIndex(int32_t cenIdx, bool animation);
  void SetAnimateScroll(float pos);
  void PlayDragAnimation();
  void StopDragAnimation();
  // Returns false when no control holds idx: with indexes 2 to 5 in the slots, 4 is sent and 8 is
  // not.
  bool SendEventUpdateData(int32_t idx, bool isValid);
  void ResetSize();
  void BuildItems(bool runtime);
  int32_t CalcIndex(int32_t idx) const;
  int32_t CurrentEndIndex() const { return CalcIndex(CurrentFirstIndex + CurrentViewItemCount); }
  bool Contains(int32_t idx) const { return idx >= 0 && idx < ItemCount; }
  bool ContainsCurrentView(int32_t idx) const { return CurrentFirstIndex <= idx && idx < CurrentEndIndex(); }
  // The result is a slot in Items, not a data index: when the slots hold 2, 3, 4 and 5, index 4
  // gives 2.
  int32_t ToControlIndex(int32_t idx) const;
  // Puts the middle of the item on the middle of the view. With items of 100 and a view of 300,
  // index 4 gives 50 + 400 - 150 = 300, which leaves item 3 at the left edge. The result is not
  // held to the list's ends here, so index 0 gives -100.
  float CalcCenterScrollPos(int32_t cenIdx) const { return ItemSizeHalf + cenIdx * ItemSize - ViewSizeHalf; }
  // Integer division: with 3 items in view, centre 4 gives first 3; with 4 in view it gives 2. Low
  // centres give negative results, such as 0 - 1 = -1.
  int32_t CalcCenterIdxToFirstIdx(int32_t cenIdx) const { return cenIdx - CurrentViewItemCount / 2; }
  // Scroll distance at which the last full set of items is in view: 10 items of 100 with 3 in view
  // give 700. A count below the view count makes it negative. The overhang of a view that cuts an
  // item is not part of this sum.
  float CalcMaximumScrollBounds(int32_t count) const {
    return static_cast<float>(ItemSize) * static_cast<float>(count - CurrentViewItemCount);
  }
  float CalcScrollBoundsDefault(float pos) const;
  float CalcScrollBounds(float pos);
  // Inverse of Value2Offset. With ItemOffsetCount 2, 3 becomes 5 here and 5 becomes 3 there.
  // Neither checks the range.
  int32_t Offset2Value(int32_t v) const { return v + ItemOffsetCount; }
  int32_t Value2Offset(int32_t v) const { return v - ItemOffsetCount; }
  bool IsScrollEnabled() const { return MaximumScrollBounds >= static_cast<float>(ViewSize); }
  // An exact comparison, so a glide counts as over only when its momentum has been set to 0, not
  // when it has merely become small.
  bool IsMoving() const { return DragMomentum != 0; }
  static int32_t FloatToInt(float v);
  void UpdateDragAccumulate() { DragMomentum = CalcDragMomentumAll(DragMomentum); }
  float CalcDragAccumulate(float momentum) const;
  static float CalcDragMomentumAccum(float accum, float accel);
  // Converts a flick into the distance still to travel, not a target. From scroll 0 with items of
  // 100, a momentum of 320 is 3.2 items; a next page position of 100 then leaves 100 - 0 = 100.
  float CalcDragPageMomentum(float momentum) { return CalcNextPagePos(momentum / ItemSize) - CurrentScrollPosition; }
  float CalcDragMomentumAll(float m);
  float CalcNextPagePos(float moveCount);
  void SetupDragAlgorithm();
  static int NameSort(const engine::GameObject* a, const engine::GameObject* b);
  // A release reports OnEventDragEnd even for a touch that never passed DragHoldDistance;
  // OnEventDragSucceed follows it only for one that did.
  void OnPress(bool pressed);
  void OnDrag(engine::Vector2 delta);

  // The steps of one update, in order; a subclass may replace any of them.
  virtual void UpdateItemIndexes(bool force);
  virtual void UpdateItemPositions();
  virtual void UpdateItemTransforms();
  virtual void UpdateItemFinally(bool force);

  void OnUIMessage(std::string_view name, const UIMessageArg& arg) override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  static float Acceleration(float value, float power);
  void OnScrollBar();
  void OnScrollBarPressEnd();
  void FillDataParam(int32_t slot);
  // Whole milliseconds of real time since the last late update.
  float StepTime();

  bool mStartedOnce = false;
  double mTimeCarry = 0;
  std::vector<Item> mScratch;        // controls not yet given a slot
  std::vector<int32_t> mSlotSource;  // per slot: the scratch entry it keeps, or -1
  OnEventUpdateCurrentIndexParam mCurrentParam;
  OnEventUpdateNextIndexParam mNextParam;
  OnEventUpdatePageParam mPageParam;
  OnEventUpdateDataParam mDataParam;
  OnEventUpdateScrollParam mScrollParam;
};

// On the touchable objects inside a circular panel: hands their touches to it.
class UIDraggableCircularPanelContents : public engine::ComponentOf<UIDraggableCircularPanelContents>,
                                         public UIMessageReceiver {
 public:
  engine::Ref<UIDraggableCircularPanel> draggableCircularPanel;
  engine::Ref<UIPanel> panel;
  bool block = false;

  void Awake() override;
  void Start() override;
  void OnUIMessage(std::string_view name, const UIMessageArg& arg) override;
  void VisitRefs(engine::RefVisitor& v) override { v(draggableCircularPanel), v(panel); }
};

}  // namespace gn
