#pragma once
// The flow of the collect event's box popup: checks a box's price and the
// card inventory before anything is sent, asks the player to confirm, opens
// the box on the server, plays the opening, hands the contents to reward
// delivery and redraws or reloads the popup. One flow at a time: a second
// Open completes the earlier caller with false first. Every caller is
// completed exactly once, also when no collect event is open (notice 71).

#include <functional>
#include <vector>

#include "client/model/recent_provide.h"

namespace gn {

class CollectEventPopup;

class CollectEventAssist {
 public:
  static constexpr int32_t kPopupNormalInfo = 23;
  static constexpr int32_t kPopupNormalConfirm = 25;
  static constexpr int32_t kPopupLackTicket = 27;
  static constexpr int32_t kPopupLackInventory = 28;
  static constexpr int32_t kPopupPremiumConfirmTickets = 29;
  static constexpr int32_t kPopupPremiumConfirmDiamondsWithTickets = 30;
  static constexpr int32_t kPopupLackDiamond = 31;
  static constexpr int32_t kPopupPremiumConfirmDiamonds = 32;
  static constexpr int32_t kPopupNotCorrectDay = 71;

  // `callback` learns whether the popup closed with OK; `closecallback`
  // (may be empty) is called after it.
  static void Open(std::function<void(bool)> callback, std::function<void()> closecallback);
  static void Close();
  static bool IsOpened();
  static CollectEventPopup* ShownPopup();
  // Uses a won select-card ticket at once (the reward popup's Use): the
  // special store's shown row of that ticket, the inventory-full notice when
  // its cards would not fit, else the group picker, which spends one ticket
  // on OK. The box popup hides meanwhile and returns after; nothing happens
  // without such a grant or row.
  static void OnUseItem(CollectEventPopup* popup, const std::vector<RecentProvide>& items);
};

}  // namespace gn
