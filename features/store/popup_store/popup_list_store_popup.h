/*
 * Declares the popup as a chain of views: popup, strip, cell and card. A card's Param starts in
 * the popup's Params, is copied into the popup, and reaches a card through the delegate its cell
 * calls with a data index. The cell and card are cloned from templates, so their copy constructors
 * take over the links and settings but none of the running state. Event codes and callbacks carry
 * presses back out.
 */
#pragma once
// The lobby's package store popup, "Custom/Popup_PopupListStore": a
// horizontal strip of package cards (a recycling list whose cells each make
// one card from a template), centred when the cards do not fill it, the
// close-for-today box, and the odds and transactions buttons.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/deceleration_ramp.h"
#include "app/ui/popup.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/selectable.h"

namespace engine {
class RawImage;
class Text;
class RectTransform;
}  // namespace engine

namespace gn {

class RawImageTextureTarget;

// One package card: picture, title, text, price line and remaining count,
// with a buy and a detail button.
class PopupListStoreItem : public engine::ComponentOf<PopupListStoreItem, View> {
 public:
  // The values travel as plain int32_t codes through the cell and the strip, so both ends must
  // agree on them.
  enum class EVENT : int32_t { Buy = 0, Detail = 1 };
  struct Param {
    std::string title;
    std::string message;
    // Null means no load is started and the image is left alone.
    std::shared_ptr<WWWFile::DownloadPath> productPath;
    std::string price;
    std::string priceSymbol;
    // How many may still be bought; below 1 the cell hides the card.
    int32_t buyCount = 0;
    std::function<void(const Param&)> BuyClickCallback;
    // When set, it is called in place of the Detail event.
    std::function<void()> DetailClickCallback;
    void Dispose() { *this = Param{}; }
  };

  PopupListStoreItem() = default;
  // Copies the links to the parts but not param_ or target_: a clone starts with an empty
  // parameter and makes a picture target for its own image.
  PopupListStoreItem(const PopupListStoreItem& other);

  void Refresh(const Param& p);
  void OnBuyClick();
  void OnDetailClick();
  // The item's own parameter, emptied (made on first use).
  Param& GetDisposeParam();
  const Param& paramBuffer() const { return param_; }

  void Awake() override;
  void OnDestroy() override;
  // Lists all the Ref members below; a new one belongs here and in the copy constructor.
  void VisitRefs(engine::RefVisitor& v) override { v(title, message, price, countText, image, btnBuy, btnDetail); }

  engine::Ref<engine::Text> title, message, price, countText;
  engine::Ref<engine::RawImage> image;
  engine::Ref<engine::GameObject> btnBuy, btnDetail;

 private:
  Param param_;
  // Made at the first Refresh that brings a picture path, then reused until OnDestroy.
  std::shared_ptr<RawImageTextureTarget> target_;
};

// One place in the recycling list. It makes its card once and afterwards only refills it, as the
// list gives the cell one data index after another.
class PopupListStoreCellView : public engine::ComponentOf<PopupListStoreCellView, engine::RecyclingCellView> {
 public:
  struct Param {
    PopupListStoreItem::Param itemParams;
  };
  using OnGetParamDelegate = std::function<std::shared_ptr<Param>(PopupListStoreCellView&, int32_t)>;
  using OnClickListener = std::function<void(int32_t, engine::GameObject*)>;

  PopupListStoreCellView() = default;
  // Leaves out item, the delegates and isInstantiate_, so that a clone makes a card of its own at
  // its first SetSlot instead of sharing the template's.
  PopupListStoreCellView(const PopupListStoreCellView& other)
      : engine::ComponentOf<PopupListStoreCellView, engine::RecyclingCellView>(other),
        itemPrefabs(other.itemPrefabs),
        button(other.button) {}

  void SetSlot(OnGetParamDelegate getParam, OnClickListener onClick);
  void RefreshCellView() override;
  // Null until SetSlot has made the card.
  PopupListStoreItem* Item() const { return item.get(); }
  void VisitRefs(engine::RefVisitor& v) override { v(itemPrefabs, item, button); }

  engine::Ref<PopupListStoreItem> itemPrefabs;
  engine::Ref<PopupListStoreItem> item;
  engine::Ref<engine::Button> button;

 private:
  // Set by the first completed SetSlot; from then on new delegates are ignored.
  bool isInstantiate_ = false;
  OnGetParamDelegate getParam_;
  OnClickListener onClick_;
  std::shared_ptr<Param> paramBuffer_;
};

// Stands between the popup and the recycling list: it answers the list's questions about count,
// size and cells, and fetches the parameters through getParam_.
class PopupListStoreSlotView : public engine::ComponentOf<PopupListStoreSlotView, View>,
                               public engine::RecyclingListDataSource {
 public:
  PopupListStoreSlotView() = default;
  // Takes the links and tuning values but not bound_ or dragId_, so a clone registers itself with
  // its scroller.
  PopupListStoreSlotView(const PopupListStoreSlotView& other)
      : engine::ComponentOf<PopupListStoreSlotView, View>(other),
        scroller(other.scroller),
        cellViewPrefab(other.cellViewPrefab),
        space(other.space),
        speed(other.speed),
        minRate(other.minRate),
        maxTime(other.maxTime) {}

  void SetSlot(int32_t maxCount, PopupListStoreCellView::OnGetParamDelegate getParam);
  void Refresh();
  int32_t MaxCount() const { return maxCount_; }

  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;
  void OnBeginDrag();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(scroller, cellViewPrefab); }

  engine::Ref<engine::RecyclingScrollList> scroller;
  engine::Ref<PopupListStoreCellView> cellViewPrefab;
  // Width of a cell along the strip, used both for the list's layout and for the popup's centring.
  float space = 300;
  // This and the next two are handed together to ramp_ at each step.
  float speed = 1;
  float minRate = 0.135f;
  float maxTime = 1;

 private:
  void Bind();
  void StopRamp();
  int32_t maxCount_ = 0;
  // The cells' stored delegates call this one, so replacing it here reaches cells that already
  // exist.
  PopupListStoreCellView::OnGetParamDelegate getParam_;
  bool bound_ = false;
  DecelerationRamp ramp_;
  // Means something only while bound_ is true; OnDestroy removes the drag listener by it.
  engine::UIEvent<>::ListenerId dragId_ = 0;
};

class PopupListStorePopup : public engine::ComponentOf<PopupListStorePopup, Popup> {
 public:
  static constexpr const char* kName = "Custom/Popup_PopupListStore";
  // OnBuild and the press handlers find this type by dynamic_cast; with any other parameter type
  // the strip is empty and the buttons call nothing.
  struct Params : Popup::Params {
    std::vector<PopupListStoreItem::Param> itemParam;
    bool todayCheckBoxActive = false;
    std::string todayCheckBoxLabel;
    std::function<void()> closeToggle;
    std::string probabilityText, transactionsText;
    std::function<void()> clickedProbabilityCallback, clickedTransactionsCallback;
  };

  PopupListStorePopup() = default;
  // Leaves out the measured width, the paddings and basesTaken_, so a clone measures its own
  // layout at its first OnBuild.
  PopupListStorePopup(const PopupListStorePopup& other);

  void OnAwake() override;
  void OnBuild() override;
  void Refresh() override;
  void OnTodayCloseToggle();
  void OnClickProbability(engine::GameObject* go);
  void OnClickTransactions(engine::GameObject* go);

  // Both paddings for `count` cards of `space` in a strip `width` wide:
  // centred when they leave room, else the laid-out ones.
  static std::pair<float, float> CentredPaddings(float width, float space, size_t count, float baseLeft,
                                                 float baseRight);
  const std::vector<PopupListStoreItem::Param>& itemParams() const { return itemParams_; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(todayCheckBox, todayCheckBoxText, listStoreSlotView, probabilityText, transactionsText, btnProbability,
      btnTransactions);
  }

  engine::Ref<engine::GameObject> todayCheckBox;
  engine::Ref<engine::Text> todayCheckBoxText;
  engine::Ref<PopupListStoreSlotView> listStoreSlotView;
  engine::Ref<engine::Text> probabilityText, transactionsText;
  engine::Ref<engine::GameObject> btnProbability, btnTransactions;
  // Zero until the first OnBuild has read the strip's laid-out width.
  float ScrollerWidth = 0;
  // The paddings for a strip whose cards leave no room, cut to whole numbers when read from the
  // list.
  int32_t BasePadding_Left = 0, BasePadding_Right = 0;

 private:
  void ScrollViewPosCorrect();
  void RefreshListStoreItem();
  // The popup's own copy, which the strip's delegate reads at each call, so its size must match
  // the count given to SetSlot.
  std::vector<PopupListStoreItem::Param> itemParams_;
  bool basesTaken_ = false;
};

void RegisterPopupListStoreTemplate();

}  // namespace gn
