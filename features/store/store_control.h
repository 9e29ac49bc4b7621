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
};

}  // namespace gn
