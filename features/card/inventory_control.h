#pragma once
// The card inventory's constants and the R-card score tiers, as far as the
// card widgets need them. The constants are the configuration's tuning values.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "client/model/grant_records.h"

namespace gn {

class InventoryControl {
 public:
  static int32_t MaxCardLevel();
  static int32_t MaxRCardLevel();
  static int32_t MaxCardScore();
  static int32_t MaxCardEnergy();
  static int32_t MinRCardScore();
  static int32_t MaxRCardTierRange();
  // The ability value of theme level n stands at n - 1.
  static const std::vector<int32_t>& ThemeAbilityValues();

  // The score above MinRCardScore, or -1 at or below it.
  static int32_t ScoreRCard(int32_t score);
  // The place of a value inside its tier, 1 to MaxRCardTierRange for values
  // above 0 (the remainder keeps the dividend's sign).
  static int32_t ModRCardTierValue(int32_t value);
  // The tier of a score, counted from 1; 0 at or below MinRCardScore.
  static int32_t ScoreRCardTier(int32_t score);

  // The owned cards, as far as the login chain loads them. GetCardList sends
  // CardInventory.getCardList (whose answer refills the card table) and calls
  // back 1000; on failure it closes the inventory and calls back the code.
  static void GetCardList(std::function<void(int32_t)> callback);
  // Rebuilds the owned-card map from the card table.
  static void Open();
  static void Close();
  static bool IsOpened();
  static const std::map<int64_t, Card>& CardMap();
  static int32_t CardMapCount();
};

}  // namespace gn
