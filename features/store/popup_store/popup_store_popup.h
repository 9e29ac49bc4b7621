#pragma once
// The special pop-up store's offer popup, "Custom/Popup_PopupStore": the
// offer's picture and price line with a detail button, its title and text.
// OK runs the buy callback and every other button the warning callback; no
// button closes it by itself and the back key does nothing. Its warning,
// "Custom/Popup_PopupStore_Warning", is a two-button notice.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/popup.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace gn {

class RawImageTextureTarget;

// The offer's view: picture, price and currency symbol, and a detail button.
class PopupStoreItem : public engine::ComponentOf<PopupStoreItem, View> {
 public:
  enum class EVENT : int32_t { Detail = 0 };
  struct Param {
    std::shared_ptr<WWWFile::DownloadPath> productPath;
    std::string price;
    std::string priceSymbol;
  };

  PopupStoreItem() = default;
  PopupStoreItem(const PopupStoreItem& other)
      : engine::ComponentOf<PopupStoreItem, View>(other),
        image(other.image),
        price(other.price),
        priceSymbol(other.priceSymbol),
        btnDetail(other.btnDetail) {}

  void Refresh(const Param& p);
  void OnClick(engine::GameObject* go);
  // The item's own parameter with its fields cleared (made on first use).
  Param& GetParam();
  void Dispose();

  void Awake() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(image, price, priceSymbol, btnDetail); }

  engine::Ref<engine::RawImage> image;
  engine::Ref<engine::Text> price, priceSymbol;
  engine::Ref<engine::GameObject> btnDetail;

 private:
  std::unique_ptr<Param> paramBuffer_;
  std::shared_ptr<RawImageTextureTarget> target_;
};

class PopupStorePopup : public engine::ComponentOf<PopupStorePopup, Popup> {
 public:
  static constexpr const char* kName = "Custom/Popup_PopupStore";
  static constexpr const char* kWarningName = "Custom/Popup_PopupStore_Warning";

  struct Params : Popup::Params {
    PopupStoreItem::Param itemParam;
    std::string todayCheckBoxLabel;
    std::function<void(PopupStorePopup*)> detailClickedCallback;
    std::function<void(PopupStorePopup*)> buyClickedCallback;
    std::function<void(PopupStorePopup*)> warningConfirmCallback;
  };

  PopupStorePopup() = default;
  PopupStorePopup(const PopupStorePopup& other)
      : engine::ComponentOf<PopupStorePopup, Popup>(other),
        item(other.item),
        todayCheckBox(other.todayCheckBox),
        todayCheckBoxText(other.todayCheckBoxText) {}

  void OnTodayCloseToggle();

  void OnBuild() override;
  bool OnClickOverride(engine::GameObject* tapped) override;
  void OnBack() override {}
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(item, todayCheckBox, todayCheckBoxText);
  }

  engine::Ref<PopupStoreItem> item;
  engine::Ref<engine::GameObject> todayCheckBox;
  engine::Ref<engine::Text> todayCheckBoxText;
};

void RegisterPopupStoreTemplates();

}  // namespace gn
