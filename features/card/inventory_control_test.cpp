#include "features/card/inventory_control.h"

#include <gtest/gtest.h>

#include "data/tuning_values.h"

namespace gn {
namespace {

TEST(InventoryControlTest, RCardTiersWithTheBuiltInValues) {
  TuningValues::Reset();
  struct Row {
    int32_t score, scoreRCard, tier, place;
  } rows[] = {{100, -1, 0, -1}, {101, 1, 1, 1}, {110, 10, 1, 10}, {111, 11, 2, 1}, {199, 99, 10, 9}};
  for (const Row& r : rows) {
    EXPECT_EQ(InventoryControl::ScoreRCard(r.score), r.scoreRCard) << r.score;
    EXPECT_EQ(InventoryControl::ScoreRCardTier(r.score), r.tier) << r.score;
    EXPECT_EQ(InventoryControl::ModRCardTierValue(InventoryControl::ScoreRCard(r.score)), r.place) << r.score;
  }
  EXPECT_EQ(InventoryControl::MaxCardScore(), 99);
  EXPECT_EQ(InventoryControl::MaxRCardTierRange(), 10);
}

}  // namespace
}  // namespace gn
