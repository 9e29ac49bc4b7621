#pragma once
// The theme exchange of one owned card: the checks that explain why an
// exchange is not possible (no changer, no other theme, no theme that can be
// drawn, no group), the confirmation for a card of a special theme type, the
// exchange popup, the request and the reveal of the new card. It completes
// exactly once with the card the scene should select: the new card after an
// exchange, the unchanged one otherwise.

#include <cstdint>
#include <functional>

#include "features/card/inventory_control.h"

namespace gn {

class ThemeExchangePopup;

class ThemeExchangeAssist {
 public:
  using CardPtr = InventoryControl::CardPtr;
  using CompleteCallback = std::function<void(const CardPtr&)>;
  // The locale popups of the flow.
  static constexpr int32_t kPopupExchange = 0, kNoOtherTheme = 1, kNoChanger = 2, kNoGroup = 3, kConfirm = 4,
                           kNoDrawableTheme = 8;
  static constexpr int16_t kNoGroupCode = 9999;

  ThemeExchangeAssist();
  ~ThemeExchangeAssist();
  ThemeExchangeAssist(const ThemeExchangeAssist&) = delete;
  ThemeExchangeAssist& operator=(const ThemeExchangeAssist&) = delete;

  // A run still pending completes first with its card.
  void Open(const CardPtr& cardItem, CompleteCallback callback);
  // Completes a pending run with its card.
  void Close();

  static bool IsValidTheme(const InventoryControl::CardItem& cardItem);
  static bool IsExchangedTheme(const InventoryControl::CardItem& cardItem);
  static bool IsGroupMember(const InventoryControl::CardItem& cardItem);

  const CardPtr& TargetCardItem() const { return targetCardItem; }
  bool IsPending() const { return static_cast<bool>(completeCallback); }

 private:
  void Complete();
  void Notice(int32_t record, std::function<void()> then);
  void OpenStore();
  void OpenExchangePopup();
  void Exchange(ThemeExchangePopup* popup);

  CompleteCallback completeCallback;
  CardPtr targetCardItem;
  // Cleared when the assist goes, so that late callbacks do nothing.
  std::shared_ptr<bool> alive_;
};

}  // namespace gn
