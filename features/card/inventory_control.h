#pragma once
// The card inventory's constants and the R-card score tiers, as far as the
// card widgets need them. The constants are the configuration's tuning values.

#include <cstdint>
#include <vector>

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
};

}  // namespace gn
