#pragma once
// The store's buy confirmation, "Custom/Popup_Store_Buy": the row being
// bought drawn by the item view of its kind (picture and price), OK, and the
// gift button beside OK only where a gift is offered. It reads what the buy
// flows put into its parameters (StoreBuyContents).

#include <array>
#include <cstdint>

#include "app/ui/feature_popups.h"
#include "features/store/popup_store/store_buy_contents.h"
#include "features/store/screen/store_items.h"

namespace gn {

class StoreBuyConfirmPopup : public engine::ComponentOf<StoreBuyConfirmPopup, StoreBuyPopup> {
 public:
  static constexpr int32_t kViewCount = 8;
  static constexpr float kOkBesideGiftX = 132;

  StoreBuyConfirmPopup() = default;
  StoreBuyConfirmPopup(const StoreBuyConfirmPopup& other);

  void OnAwake() override;
  void OnBuild() override;
  // The item view shown for the current kind, or null.
  StoreItem* ShownView() const;
  bool GiftShown() const;

  void VisitRefs(engine::RefVisitor& v) override {
    StoreBuyPopup::VisitRefs(v);
    for (auto& view : views) v(view);
    v(btnGift, secondPrice, secondPriceIcon);
  }

  // Item views by kind (Diamond 0 ... Special 7); an absent one shows nothing.
  std::array<engine::Ref<StoreItem>, kViewCount> views;
  engine::Ref<engine::GameObject> btnGift;
  // The second price pair with its currency, shown only where a row has one.
  engine::Ref<engine::Text> secondPrice;
  engine::Ref<engine::Image> secondPriceIcon;

 private:
  std::shared_ptr<StoreBuyContents> contents_;
};

void RegisterStoreBuyTemplate();

}  // namespace gn
