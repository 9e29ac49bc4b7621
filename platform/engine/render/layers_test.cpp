/*
 * Checks the name look-ups, masks and sorting order on state shared by the whole process, which is
 * why it clears what it named and added.
 */
#include "engine/render/layers.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LayersTest, NamesMasksAndSortingLayers) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  EXPECT_EQ(Layers::NameToLayer(""), -1);
  Layers::SetLayerName(9, "Field");
  EXPECT_EQ(Layers::LayerToName(9), "Field");
  EXPECT_EQ(Layers::LayerToName(40), "");
  EXPECT_EQ(Layers::GetMask({"Default", "Field", "Nope"}), (1u << 0) | (1u << 9));
  // 32 is one past the last layer, and Mask gives 0 instead of shifting by the full width.
  EXPECT_EQ(Layers::Mask(32), 0u);
  EXPECT_TRUE(Layers::Contains(Layers::Everything, 31));
  Layers::SetLayerName(9, "");

  SortingLayers::Reset();
  EXPECT_EQ(SortingLayers::ValueOf("Default"), 0);
  EXPECT_EQ(SortingLayers::Add("Popup"), 1);
  EXPECT_EQ(SortingLayers::Add("Top"), 2);
  // Adding "Popup" again returns its old place, 1, not 3.
  EXPECT_EQ(SortingLayers::Add("Popup"), 1);
  EXPECT_EQ(SortingLayers::ValueOf("Unknown"), 0);
  SortingLayers::Reset();
  EXPECT_FALSE(SortingLayers::Exists("Popup"));
}

}  // namespace
}  // namespace engine
