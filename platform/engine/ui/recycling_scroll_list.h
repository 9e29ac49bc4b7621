#pragma once
// The recycling scroll list: a scroll area whose content holds only the cells
// in view. Its data source answers the number of cells, each cell's size
// along the scroll axis and the cell view of a data index (taken with
// GetCellView from the list's pool of cells made from a template). Cells that
// leave the view go back to the pool, switched off, and are handed out again.
//
// Positions are measured along the scroll axis from the start (top, or left)
// in the content's units: cell i starts at paddingStart + the sizes and
// spacings before it. The list can reload, refresh the cells shown, jump to a
// data index (at once or with a tween), and snap to the cell at a watch point
// once a flick has slowed down, telling which data index it settled on.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RecyclingScrollList;

// The base of the cells of a list.
class RecyclingCellView : public ComponentKindOf<RecyclingCellView> {
 public:
  int dataIndex = -1;
  int cellIndex = -1;
  // Cells are pooled per identifier (the template's object name when empty).
  std::string cellIdentifier;
  // Redraws the cell for its data index (RefreshActiveCellViews).
  virtual void RefreshCellView() {}

 protected:
  RecyclingCellView() = default;
  RecyclingCellView(const RecyclingCellView&) = default;
};

class RecyclingListDataSource {
 public:
  virtual ~RecyclingListDataSource() = default;
  virtual int GetNumberOfCells(RecyclingScrollList& list) = 0;
  virtual float GetCellViewSize(RecyclingScrollList& list, int dataIndex) = 0;
  virtual RecyclingCellView* GetCellView(RecyclingScrollList& list, int dataIndex, int cellIndex) = 0;
};

enum class TweenType : int32_t {
  Immediate = 0,
  Linear = 1,
  EaseInQuad = 2,
  EaseOutQuad = 3,
  EaseInOutQuad = 4,
  EaseInCubic = 5,
  EaseOutCubic = 6,
  EaseInOutCubic = 7,
};
// The eased share (0..1) of a tween at share t.
float Ease(TweenType type, float t);

class RecyclingScrollList : public ComponentOf<RecyclingScrollList>,
                            public InitializePotentialDragHandler,
                            public BeginDragHandler,
                            public EndDragHandler {
 public:
  RecyclingScrollList() = default;
  RecyclingScrollList(const RecyclingScrollList& other);

  // The data source; when it is a component, the list stops asking it once
  // that component is destroyed.
  void SetDataSource(RecyclingListDataSource* source);
  RecyclingListDataSource* dataSource() const;
  // The scroll area on the same object (its content holds the cells).
  ScrollRect* scrollRect() const;

  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  float paddingStart() const { return paddingStart_; }
  float paddingEnd() const { return paddingEnd_; }
  void SetPadding(float start, float end) {
    paddingStart_ = start;
    paddingEnd_ = end;
  }

  // A cell of the template: one from the pool, or a new copy under the content.
  RecyclingCellView* GetCellView(RecyclingCellView* cellTemplate);
  // Asks the data source again for everything and scrolls to the given share
  // of the scrollable length (0 the start, 1 the end).
  void ReloadData(float scrollPositionFactor = 0);
  // Asks every cell shown to redraw itself.
  void RefreshActiveCellViews();

  int NumberOfCells() const { return static_cast<int>(sizes_.size()); }
  // The data indexes shown (-1 when none).
  int StartDataIndex() const { return first_; }
  int EndDataIndex() const { return last_; }
  const std::vector<Ref<RecyclingCellView>>& activeCells() const { return active_; }

  float ScrollPosition() const;
  void SetScrollPosition(float position);
  // The length that can be scrolled (content minus view, at least 0) and the view's length.
  float ScrollSize() const;
  float ScrollRectSize() const;
  // Where cell i starts.
  float GetCellStart(int dataIndex) const;

  // Scrolls so that the point `cellOffset` (0..1) of the cell, counted with
  // half the spacing on each side when useSpacing, sits at `scrollerOffset`
  // (0..1) of the view; clamped to the scrollable range. Tweens over tweenTime
  // unless the type is Immediate or the time 0; jumpComplete runs at the end.
  void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = true,
                       TweenType tweenType = TweenType::Immediate, float tweenTime = 0,
                       std::function<void()> jumpComplete = {});
  bool IsTweening() const { return tweening_; }

  // Snapping: when not dragged, not tweening and slower than the threshold,
  // the cell at the watch point of the view is jumped to with the snap offsets.
  bool snapping() const { return snapping_; }
  void SetSnapping(bool v) { snapping_ = v; }
  float snapVelocityThreshold = 100;
  float snapWatchOffset = 0.5f;
  float snapJumpToOffset = 0.5f;
  float snapCellCenterOffset = 0.5f;
  bool snapUseCellSpacing = true;
  TweenType snapTweenType = TweenType::EaseOutQuad;
  float snapTweenTime = 0.2f;
  // The data index a snap settled on.
  UIEvent<int>& onSnapped() { return onSnapped_; }
  UIEvent<>& onBeginDrag() { return onBeginDrag_; }
  // The scroll position after each change.
  UIEvent<float>& onScrolled() { return onScrolled_; }
  // A finger that went down on the list is still down.
  bool IsPressed() const;

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void LateUpdate() override;
  void VisitRefs(RefVisitor& v) override;

 private:
  bool Vertical() const;
  void LayoutContent();
  void RefreshVisible(bool force);
  void Recycle(RecyclingCellView* cell);
  void PlaceCell(RecyclingCellView* cell, int dataIndex);
  int IndexAt(float position) const;

  RecyclingListDataSource* source_ = nullptr;
  Ref<Component> sourceLife_;
  bool sourceIsComponent_ = false;
  float spacing_ = 0;
  float paddingStart_ = 0;
  float paddingEnd_ = 0;
  std::vector<float> sizes_;
  std::vector<float> starts_;
  float total_ = 0;
  std::vector<Ref<RecyclingCellView>> active_;
  std::vector<Ref<RecyclingCellView>> pool_;
  int first_ = -1;
  int last_ = -1;
  float lastPosition_ = -1e30f;
  float lastViewSize_ = -1;
  bool tweening_ = false;
  float tweenFrom_ = 0, tweenTo_ = 0, tweenTime_ = 0, tweenElapsed_ = 0;
  TweenType tweenType_ = TweenType::Immediate;
  std::function<void()> jumpComplete_;
  bool snapping_ = false;
  bool snapped_ = true;
  int pressedFinger_ = -1;
  UIEvent<int> onSnapped_;
  UIEvent<> onBeginDrag_;
  UIEvent<float> onScrolled_;
};

}  // namespace engine
