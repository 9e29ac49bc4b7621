#pragma once
// The song list of the music selection: the delegate of a recycling list
// scroller. It answers the number of cells and their sizes (one cell may be
// drawn 1.2 times as large), hands out recycled cells named by their data
// index, raises its click event with the pressed cell's object, and eases the
// scroll area's deceleration in after every drag start.

#include <cstdint>

#include "app/ui/deceleration_ramp.h"
#include "app/ui/view.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/scroll_rect.h"
#include "features/select_music/views/select_music_slot_cell_view.h"

namespace gn {

class SelectMusicSlotView : public engine::ComponentOf<SelectMusicSlotView, View>,
                            public engine::RecyclingListDataSource {
 public:
  enum class EVENT : int32_t { Slot = 0, Change = 1 };
  static constexpr float kLargeCellScale = 1.2f;

  SelectMusicSlotView() = default;
  SelectMusicSlotView(const SelectMusicSlotView& other)
      : engine::ComponentOf<SelectMusicSlotView, View>(other),
        scroller(other.scroller),
        cellTemplate(other.cellTemplate),
        space(other.space),
        largeCellIndex(other.largeCellIndex),
        speed(other.speed),
        minRate(other.minRate),
        maxTime(other.maxTime) {}

  // Keeps the count, the parameter function and the click event, and reloads
  // the scroller (back to the start).
  void SetSlot(int32_t maxCount, SelectMusicSlotCellView::OnEventListener eventListener, EVENT eventClick);
  void Refresh();
  void JumpToDataIndex(int32_t dataIndex, bool isTween);
  void InitScroll();

  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;
  void OnBeginDrag();

  engine::RecyclingScrollList* Scroller() const { return scroller.get(); }
  engine::ScrollRect* ScrollRect() const { return scroller ? scroller->scrollRect() : nullptr; }
  float Space() const { return space; }
  float ScrollPosition() const { return scroller ? scroller->ScrollPosition() : 0; }
  int32_t MaxCount() const { return maxCount_; }
  bool IsRampRunning() const { return ramp_.Running(); }

  void Awake() override;
  // Becomes the scroller's delegate and follows its drags (once).
  void Bind();
  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(scroller, cellTemplate); }

  engine::Ref<engine::RecyclingScrollList> scroller;
  engine::Ref<SelectMusicSlotCellView> cellTemplate;
  float space = 200;
  // The data index of the cell drawn larger; -1 for none.
  int32_t largeCellIndex = -1;
  // The deceleration ramp: per second of drag start, the rate falls by
  // `speed` from 1 until it reaches `minRate` or `maxTime` has passed.
  float speed = 1;
  float minRate = 0.135f;
  float maxTime = 1;

 private:
  SelectMusicSlotCellView::OnEventListener onEventListener_;
  SelectMusicSlotCellView::OnEventListener cellListener_;
  SelectMusicSlotCellView::OnClickListener onClick_;
  int32_t maxCount_ = 0;
  EVENT eventClick_ = EVENT::Slot;
  DecelerationRamp ramp_;
  engine::UIEvent<>::ListenerId dragId_ = 0;
  bool bound_ = false;
};

}  // namespace gn
