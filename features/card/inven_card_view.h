/*
 * Cells fetch their contents instead of being handed them: the list view keeps a count and a
 * handler, answers the scroll list as its data source, and a cell asks a handler for the
 * parameters of one data index. A cell holds its handler as a pointer, so the function object must
 * stay in place while the cell can refresh. The sort panel keeps only its open flag and button
 * records as state; its press methods raise events, and choosing an order closes the panel before
 * the event goes out.
 */
#pragma once
// The inventory's card list (a recycling scroll list of small cards, each
// cell named by its data index, its card cloned once and refreshed in place
// from the scene's parameter object) and the sort panel (three orders and
// three on/off switches).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/view.h"
#include "engine/core/math.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/card/card_view.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace gn {

class InvenCardCellView : public engine::ComponentOf<InvenCardCellView, engine::RecyclingCellView> {
 public:
  using Handler = std::function<const CardSmallView::Params*(CardSmallView&, int32_t)>;
  using Click = std::function<void(engine::GameObject*)>;

  void SetItem(const Handler* handler, bool isShowLight, const Click* callback);
  void RefreshCellView() override;
  CardSmallView* Item() const { return view_.get(); }
  bool LightVisible() const;
  void SetLightVisible(bool on);
  // The visitor sees just the Refs listed here, so a new Ref member must be added to the list.
  void VisitRefs(engine::RefVisitor& v) override { v(button, item, lightImage, view_); }

  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> item;
  engine::Vector3 itemScale{0.8f, 0.8f, 1};
  bool isInstantiate = false;
  engine::Ref<engine::Image> lightImage;
  bool isShowLight = false;

 private:
  // Borrowed, not owned. Assigning a new function to the object it points at reaches the cell
  // without another SetItem.
  const Handler* onEventListener_ = nullptr;
  engine::Ref<CardSmallView> view_;
};

class InvenCardView : public engine::ComponentOf<InvenCardView, View>, public engine::RecyclingListDataSource {
 public:
  enum class EVENT : int32_t { Item = 0 };
  using Handler = InvenCardCellView::Handler;

  std::string Count() const;
  void SetCount(const std::string& text);
  engine::RecyclingScrollList* Scroller() const { return scroller.get(); }

  void SetData(int32_t count, bool showLight, Handler listener);
  void Refresh(bool showLight);

  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;

  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override { v(count, scroller, cellViewPrefab); }

  engine::Ref<engine::Text> count;
  engine::Ref<engine::RecyclingScrollList> scroller;
  engine::Ref<InvenCardCellView> cellViewPrefab;
  float space = 84;
  int32_t maxCount = 0;
  bool isShowLight = true;

 private:
  // Held by value, so whatever the callable captures must stay valid until the next SetData
  // replaces it.
  Handler onEventListener_;
  InvenCardCellView::Click click_;
  bool bound_ = false;
};

class InvenSortView : public engine::ComponentOf<InvenSortView, View> {
 public:
  enum class TYPE : int32_t { LowGrade = 0, HighGrade = 1, Newest = 2 };
  enum class SWITCH_INDEX : int32_t { Group = 0, Material = 1, Lock = 2 };
  enum class ButtonCategory : int32_t { SORT = 0, SWITCH = 1 };
  // The numbers run on from TYPE and SWITCH_INDEX with an offset: Newest is 2 as a TYPE and 4
  // here, Lock is 2 as a switch and 7 here. A plain cast between them picks the wrong entry.
  enum class EVENT : int32_t { Open = 0, Close = 1, LowGrade = 2, HighGrade = 3, Newest = 4, Group = 5, Material = 6, Lock = 7 };

  struct SortButtonInfo {
    TYPE mType = TYPE::LowGrade;
    engine::Ref<engine::GameObject> normalObj, selectedObj;
    std::vector<engine::Ref<engine::Text>> texts;
    void SetText(const std::string& text);
    std::string GetText() const;
  };
  struct SwitchButtonInfo {
    SWITCH_INDEX mSwitchType = SWITCH_INDEX::Group;
    engine::Ref<engine::GameObject> offObj, onObj;
    std::vector<engine::Ref<engine::Text>> texts;
    void SetText(const std::string& text);
  };

  // Both arrays are fixed at three, the number of values in TYPE and in SWITCH_INDEX. Another
  // enumerator needs a wider array here and in Open.
  void Init(int32_t type, const std::array<std::string, 3>& typeNames, const std::array<std::string, 3>& switchNames);
  void Open(int32_t type, const std::array<bool, 3>& isSwitch);
  void Close(int32_t type);
  void Refresh(int32_t index, bool isSwitch);
  void SetButtonState(ButtonCategory category, int32_t index, bool value = false);
  bool IsOpened() const { return isOpened; }

  // Raises the request only; isOpened does not change on this line.
  void OnSort(engine::GameObject* go) { DoEvent(isOpened ? EVENT::Close : EVENT::Open, go); }
  void OnLowGrade(engine::GameObject* go) { Choose(TYPE::LowGrade, EVENT::LowGrade, go); }
  void OnHighGrade(engine::GameObject* go) { Choose(TYPE::HighGrade, EVENT::HighGrade, go); }
  void OnNewest(engine::GameObject* go) { Choose(TYPE::Newest, EVENT::Newest, go); }
  void OnGroup(engine::GameObject* go) { DoEvent(EVENT::Group, go); }
  void OnMaterial(engine::GameObject* go) { DoEvent(EVENT::Material, go); }
  void OnLock(engine::GameObject* go) { DoEvent(EVENT::Lock, go); }

  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Image> sortIcon;
  engine::Ref<engine::Text> sortText;
  engine::Ref<engine::GameObject> opened;
  std::vector<SortButtonInfo> sortButtonsInfo;
  std::vector<SwitchButtonInfo> switchButtonsInfo;
  bool isOpened = false;

 private:
  void Choose(TYPE type, EVENT event, engine::GameObject* go) {
    // Closing comes first, so a listener that opens the panel again is not undone by a late Close.
    Close(static_cast<int32_t>(type));
    DoEvent(event, go);
  }
};

}  // namespace gn
