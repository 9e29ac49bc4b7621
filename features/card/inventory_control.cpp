#include "features/card/inventory_control.h"

#include "client/command/account_tables.h"
#include "client/command/card_inventory.h"
#include "client/network_handler.h"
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

namespace {
struct InventoryState {
  bool opened = false;
  std::map<int64_t, Card> cards;
};
InventoryState& Inventory() {
  static InventoryState state;
  return state;
}
}  // namespace

void InventoryControl::GetCardList(std::function<void(int32_t)> callback) {
  CardInventory::getCardList([callback](const CardInventory::Handle& handle) {
    if (!handle->isSucceed()) Close();
    if (callback) callback(handle->isSucceed() ? 1000 : handle->code());
  });
}

void InventoryControl::Open() {
  Inventory().cards.clear();
  for (const Card& card : AccountTables::Cards().Rows()) Inventory().cards[card.objectID] = card;
  Inventory().opened = true;
}
void InventoryControl::Close() { Inventory() = InventoryState{}; }
bool InventoryControl::IsOpened() { return Inventory().opened; }
const std::map<int64_t, Card>& InventoryControl::CardMap() { return Inventory().cards; }
int32_t InventoryControl::CardMapCount() { return static_cast<int32_t>(Inventory().cards.size()); }

}  // namespace gn
