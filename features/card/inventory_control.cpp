#include "features/card/inventory_control.h"

#include "data/tuning_values.h"

namespace gn {

int32_t InventoryControl::MaxCardLevel() { return TuningValues::Get<int32_t>("InventoryControl.MaxCardLevel"); }
int32_t InventoryControl::MaxRCardLevel() { return TuningValues::Get<int32_t>("InventoryControl.MaxRCardLevel"); }
int32_t InventoryControl::MaxCardScore() { return TuningValues::Get<int32_t>("InventoryControl.MaxCardScore"); }
int32_t InventoryControl::MaxCardEnergy() { return TuningValues::Get<int32_t>("InventoryControl.MaxCardEnergy"); }
int32_t InventoryControl::MinRCardScore() { return TuningValues::Get<int32_t>("InventoryControl.MinRCardScore"); }
int32_t InventoryControl::MaxRCardTierRange() {
  return TuningValues::Get<int32_t>("InventoryControl.MaxRCardTierRange");
}
const std::vector<int32_t>& InventoryControl::ThemeAbilityValues() { return TuningValues::ThemeAbilityValues(); }

int32_t InventoryControl::ScoreRCard(int32_t score) {
  const int32_t min = MinRCardScore();
  return score > min ? score - min : -1;
}

// A tier width of 0 or less from the configuration would divide by zero: such
// a value has no place and no tier.
int32_t InventoryControl::ModRCardTierValue(int32_t value) {
  const int32_t range = MaxRCardTierRange();
  if (range <= 0) return 0;
  return (value - 1) % range + 1;
}

int32_t InventoryControl::ScoreRCardTier(int32_t score) {
  const int32_t min = MinRCardScore();
  const int32_t range = MaxRCardTierRange();
  if (score <= min || range <= 0) return 0;
  return (score - min - 1) / range + 1;
}

}  // namespace gn
