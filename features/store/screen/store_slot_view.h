#pragma once
// The recycling list of the recommended and special tabs: the list's data
// source (one row per cell, cells named after their data index), the cells
// that each hold one item view made from the template of their kind, the
// countdown each visible cell asks for at most every 0.1 s of server time,
// and the drag inertia ramp.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/deceleration_ramp.h"
#include "app/ui/view.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/store/screen/store_items.h"
#include "foundation/date_time.h"

namespace gn {

class StoreCellView : public engine::ComponentOf<StoreCellView, engine::RecyclingCellView> {
 public:
  enum class ITEM_TYPE : int32_t { Recommand = 0, Special = 1 };
  enum class EVENT : int32_t { None = 0, Cell = 1 };
  using OnGetParamDelegate = std::function<std::shared_ptr<StoreItem::Param>(StoreCellView&, int32_t)>;
  // The countdown text of a row; the view stays valid until the next call.
  using OnGetTimeDelegate = std::function<std::string_view(StoreCellView&, int32_t)>;
  using OnClickListener = std::function<void(int32_t evt, engine::GameObject*)>;

  StoreCellView() = default;
  StoreCellView(const StoreCellView& other);

  void SetSlot(ITEM_TYPE type, OnGetParamDelegate getParam, OnGetTimeDelegate getTime, OnClickListener onClick);
  void RefreshCellView() override;
  void Update() override;
  StoreItem* Item() const { return item.get(); }
  // Whether the whole-cell button takes presses.
  bool CellPressable() const;
  void VisitRefs(engine::RefVisitor& v) override { v(button, light, itemPrefabs[0], itemPrefabs[1], item); }

  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> light;
  std::array<engine::Ref<StoreItem>, 2> itemPrefabs;
  engine::Ref<StoreItem> item;

 private:
  ITEM_TYPE itemType_ = ITEM_TYPE::Recommand;
  bool isInstantiate_ = false;
  OnGetParamDelegate getParam_;
  OnGetTimeDelegate getTime_;
  OnClickListener onClick_;
  DateTime lastTime_ = DateTime::MinValue;
  engine::UIEvent<>::ListenerId clickId_ = 0;
};

class StoreSlotView : public engine::ComponentOf<StoreSlotView, View>, public engine::RecyclingListDataSource {
 public:
  StoreSlotView() = default;
  StoreSlotView(const StoreSlotView& other)
      : engine::ComponentOf<StoreSlotView, View>(other),
        scroller(other.scroller),
        cellViewPrefab(other.cellViewPrefab),
        space(other.space),
        speed(other.speed),
        minRate(other.minRate),
        maxTime(other.maxTime) {}

  void SetSlot(StoreCellView::ITEM_TYPE type, int32_t maxCount, StoreCellView::OnGetParamDelegate getParam,
               StoreCellView::OnGetTimeDelegate getTime);
  void Refresh(bool jump, int32_t jumpIndex);
  void JumpToDataIndex(int32_t dataIndex, bool isTween);
  void InitScroll();
  float ScrollPosition() const { return scroller ? scroller->ScrollPosition() : 0; }
  int32_t MaxCount() const { return maxCount_; }
  bool IsRampRunning() const { return ramp_.Running(); }
  // Raises the view event `evt` with the pressed object.
  void OnClickListener(int32_t evt, engine::GameObject* go) { DoEvent(evt, go); }

  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;
  void OnBeginDrag();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(scroller, cellViewPrefab); }

  engine::Ref<engine::RecyclingScrollList> scroller;
  engine::Ref<StoreCellView> cellViewPrefab;
  float space = 300;
  float speed = 1;
  float minRate = 0.135f;
  float maxTime = 1;

 private:
  void Bind();
  StoreCellView::ITEM_TYPE itemType_ = StoreCellView::ITEM_TYPE::Recommand;
  int32_t maxCount_ = 0;
  StoreCellView::OnGetParamDelegate getParam_;
  StoreCellView::OnGetTimeDelegate getTime_;
  bool bound_ = false;
  DecelerationRamp ramp_;
  engine::UIEvent<>::ListenerId dragId_ = 0;
};

}  // namespace gn

namespace gn {
// The store's 0.1 s beat on the server clock: true (and `last` takes `now`)
// once more than 0.1 s have passed, and at once when the clock was set back
// behind `last`.
inline bool StoreBeatDue(DateTime& last, DateTime now) {
  constexpr int64_t kTenthTicks = 1'000'000;
  if (now.Ticks() - last.Ticks() <= kTenthTicks && now.Ticks() >= last.Ticks()) return false;
  last = now;
  return true;
}
}  // namespace gn
