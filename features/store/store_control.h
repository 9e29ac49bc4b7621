#pragma once
// The store's state, as far as the pushed limited-stock counts and the
// membership popups need it: the remaining stock of the limited items (absent
// until the store has made it), when it was last refreshed, and the refresh of
// the player's membership rewards.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "foundation/date_time.h"

namespace gn {

class StoreControl {
 public:
  // Item code to remaining count; none until the store control makes it.
  static std::optional<std::map<int16_t, int64_t>>& LimitedCountMap();
  // The server-synchronised time of the last refresh.
  static DateTime LastCallTime();
  static void SetLastCallTime(DateTime time);
  // The remaining limited stock held for the code; 0 when none is held.
  static int64_t FindLimitedCount(int16_t code);
  static void Close();
  // Asks the server for the membership rewards, empties the player's list and,
  // on success, fills it with the answer; then calls back with 1000 on
  // success, else with the request's result code.
  static void GetMembership(std::function<void(int32_t)> callback);

  // The login's store steps: each sends its command and calls back 1000 on
  // success, else the answer's code.
  static void GetPurchaseEvent(std::function<void(int32_t)> callback);
  static void GetBuyCount(std::function<void(int32_t)> callback);
  // Fills the player's selectable-card tickets and jump-up ticket.
  static void GetConsumableItemCount(std::function<void(int32_t)> callback);
  // Always calls back (whether any point entry exists), failures included.
  static void GetPointRewardInfo(std::function<void(bool hasPoint)> callback, bool loginState);
  static int16_t PurchaseEventCount(int16_t code);
  static int64_t BuyCount(int16_t code);
};

}  // namespace gn
