#pragma once
// The store screen: the popup "Custom/Popup_Store" with seven tabs, a header
// of four currencies, a recycling list for the recommended and the special
// tab, two-row grids of item views for the diamond, rhythm point, headphone
// and card-pack tabs, one item view for the inventory expansion, and the
// offerwall, odds and pop-up store buttons. It holds no store logic: its rows
// come from the builders and its presses go out through the callbacks that
// the store flow hands in with its parameters.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "client/model/payment_category.h"
#include "features/store/screen/store_items.h"
#include "foundation/date_time.h"

namespace engine {
class ScrollRect;
}

namespace gn {

class StoreSlotView;

class StorePopup : public engine::ComponentOf<StorePopup, Popup> {
 public:
  enum class TYPE : int32_t { Recommend = 0, Special = 1, Diamond = 2, RhythmPoint = 3, Headphone = 4, CardPack = 5, InvenExpand = 6 };
  static constexpr int32_t kTabCount = 7;
  static constexpr const char* kName = "Custom/Popup_Store";

  template <class P>
  using Rows = std::vector<std::shared_ptr<P>>;
  struct Params : Popup::Params {
    TYPE type = TYPE::Recommend;
    std::array<std::string, kTabCount> menuTitleArray;
    std::string specialMessage;
    bool showAd = false;
    std::string probabilityText, popupStoreText;
    std::function<Rows<RecommendStoreItem::Param>()> recommendParamsFunc;
    std::function<Rows<SpecialStoreItem::Param>()> specialParamsFunc;
    std::function<Rows<StoreItem::Param>()> diamondParamsFunc, rhythmPointParamsFunc, headphoneParamsFunc;
    std::function<Rows<CardPackStoreItem::Param>()> cardPackParamsFunc;
    std::function<std::shared_ptr<InvenExpandStoreItem::Param>()> invenExpandParamsFunc;
    std::function<void(StorePopup*, int32_t index, TYPE)> itemClickedCallback;
    std::function<void(StorePopup*, int32_t index, TYPE)> itemDetailClickedCallback;
    std::function<void(StorePopup*, int32_t index, Params*)> itemUseClickedCallback;
    std::function<void()> clickedAdCallback, clickedProbabilityCallback, clickedPopupStoreCallback;
    std::function<void(StorePopup*)> callbackRefreshTop;
    std::function<void(StorePopup*)> updateCallback;
    std::function<std::string_view(StorePopup*, int32_t index)> updateItemCallback;
  };

  // One tab: its button's two states, its title texts, its content and, for
  // the grid tabs and the expansion, its item views in grid order.
  struct Menu {
    std::array<engine::Ref<engine::GameObject>, 2> stateObjs;
    std::vector<engine::Ref<engine::Text>> textTitleObj;
    engine::Ref<engine::GameObject> ItemBase;
    std::vector<engine::Ref<StoreItem>> Items;
    // The buttons that hold the grid's items, named after their position.
    std::vector<engine::Ref<engine::GameObject>> Buttons;
    // The tab's own button, named after its tab.
    engine::Ref<engine::GameObject> tabButton;
    engine::Ref<engine::ScrollRect> scroll;  // grid tabs
    engine::Ref<StoreSlotView> slots;        // recycling tabs
    void SetTextTitle(const std::string& text);
    void ChangeState(bool isSelect);
  };

  // The grid's place for n rows: horizontal offset, content width and
  // whether the list bounces (from 7 rows on).
  struct GridLayout {
    float offset = 0;
    float width = 0;
    bool elastic = false;
  };
  static GridLayout GridLayoutFor(int32_t n, int32_t maxItemCount = 9, float scrollSpaceValue = 175,
                                  float itemSpaceValue = 350);

  StorePopup() { isStorePopup = true; }
  StorePopup(const StorePopup& other);

  static bool isOpenStore;
  static std::string BGM_SHOP;

  void OnAwake() override;
  void OnBuild() override;
  void OnClose() override;
  void Show() override;
  void Hide() override;
  void Update() override;
  // Not hidden behind a flow's popups.
  bool IsStoreShown() const;

  TYPE Type() const { return type_; }
  void SetState(TYPE type);
  // Lists the current tab again, scrolled to a data index (-1: no jump).
  virtual void SetCurrentItems(bool isAlign, int32_t jumpIndex);
  void SetItems(TYPE type, bool isAlign, bool jump, int32_t jumpIndex);
  void RefreshTop();
  void RefreshHeadPhone(int64_t value, int64_t maxValue);
  void RefreshRhythmPoint(int64_t value, int64_t maxValue);
  void RefreshDiamond(int64_t value, int64_t maxValue);
  void RefreshVintreCoin(int64_t value, int64_t maxValue);

  // Presses, by the pressed object (tab buttons are named after their tab,
  // cells after their data index, grid buttons after their grid position).
  void OnMenu(engine::GameObject* go);
  void OnClickCell(engine::GameObject* go);
  void OnClickGrid(TYPE tab, engine::GameObject* go);
  void OnClickCellButton(int32_t evt, engine::GameObject* go);

  Params* param() const { return param_.get(); }
  Menu& menu(TYPE t) { return menus[static_cast<size_t>(t)]; }
  bool LargeState(PaymentCategory kind) const;
  // The rows last listed on the recycling tab.
  size_t ItemParamCount() const { return itemParams_.size(); }
  const StoreItem::Param* ItemParam(int32_t index) const;
  // How often a tab was listed (the tests and the screens follow it).
  int32_t refillCount = 0;
  int32_t lastJumpIndex = -1;

  void VisitRefs(engine::RefVisitor& v) override;

  std::array<Menu, kTabCount> menus;
  engine::Ref<engine::Text> headphone, rhythmPoint, diamond, vintreCoin;
  engine::Ref<engine::GameObject> specialMessageBase;
  engine::Ref<engine::Text> specialMessage;
  engine::Ref<engine::GameObject> btnAd;
  engine::Ref<engine::Text> probabilityText, popupStoreText;
  engine::Ref<engine::GameObject> btnProbability, btnPopupStore;
  engine::Ref<engine::GameObject> pointRewardPanel;
  int32_t maxItemCount = 9;
  float scrollSpaceValue = 175;
  float itemSpaceValue = 350;
  float scrollbarSize = 0.15f;
  float pointRewardInset = 30;

 private:
  void ListGrid(TYPE type, const std::vector<std::shared_ptr<StoreItem::Param>>& rows);
  void ListRecycling(TYPE type, bool jump, int32_t jumpIndex);
  void FoldLarge(engine::GameObject* go);

  std::shared_ptr<Params> param_;
  TYPE type_ = TYPE::Recommend;
  std::map<PaymentCategory, bool> largeButtonState_;
  std::vector<std::shared_ptr<StoreItem::Param>> itemParams_;
  DateTime lastTime_ = DateTime::MinValue;
};

}  // namespace gn
