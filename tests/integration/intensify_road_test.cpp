// Intensifying a card on the player's road, headless on the manual clock
// against the stand-in server run as its own process: a returning player
// opens the inventory, selects a C card, enters the intensify mode, lets
// the recommend button choose the materials and tries, through touches at
// the on-screen centres of the named objects. Screenshots go to
// road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/object.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card/inventory_scene.h"
#include "features/card/card_intensify_popup.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class IntensifyRoad : public integration::LobbyRoad {
 protected:
  IntensifyRoad() : LobbyRoad("gn_intensify") {}
};

TEST_F(IntensifyRoad, ACCardIntensifiedWithRecommendedMaterials) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/WithEventButton/BtnInventory
wait InventoryScene/Canvas/CardView/Scroller/Content/0 2400
frames 30
shot 10_inventory.png
)")) << Where();
  auto* scene = dynamic_cast<InventoryScene*>(SceneControl::SceneInstance());
  ASSERT_NE(scene, nullptr);
  // The list's index of the n-th plain C card that is not equipped.
  auto cCard = [&](int n) -> std::string {
    const auto& shown = scene->DisplayCardList();
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i]->Grade() == CardGrade::C && !shown[i]->IsMaterialCard() && !shown[i]->IsEquip() && n-- == 0)
        return std::to_string(i);
    return "none";
  };
  // Three C cards sold for the rhythm points of one try.
  const int32_t pointsBefore = UserControl::RhythmPoint();
  for (int sale = 0; sale < 3; ++sale) {
    ASSERT_TRUE(Then("tap InventoryScene/Canvas/CardView/Scroller/Content/" + cCard(1) + R"(
frames 30
shot 31_card_selected.png
tap InventoryScene/Canvas/SelectView/BtnSell
frames 30
shot 32_sell.png
tap Contents/BtnOk
frames 60
wait InventoryScene/Canvas/GroupView 600
)")) << Where();
  }
  EXPECT_EQ(UserControl::RhythmPoint(), pointsBefore + 150) << "a C card sells for 50";
  EXPECT_EQ(InventoryControl::CardMapCount(), 27);

  // The target, the intensify mode, the recommended materials; then only
  // the first material kept (the others tapped off), for the price of one.
  const std::string target = cCard(0);
  const int64_t targetId = scene->DisplayCardList()[std::stoul(target)]->ObjectID();
  const int16_t levelBefore = scene->DisplayCardList()[std::stoul(target)]->Level();
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/CardView/Scroller/Content/" + target + R"(
frames 30
tap InventoryScene/Canvas/MainView/Intensify
frames 30
shot 34_intensify_mode.png
tap InventoryScene/Canvas/IntensifyView/Recommend
frames 30
shot 35_recommended.png
tap InventoryScene/Canvas/IntensifyView/Materials/4
frames 5
tap InventoryScene/Canvas/IntensifyView/Materials/3
frames 5
tap InventoryScene/Canvas/IntensifyView/Materials/2
frames 5
tap InventoryScene/Canvas/IntensifyView/Materials/1
frames 30
shot 36_one_material.png
)")) << Where();
  ASSERT_EQ(scene->MaterialCardItemList().size(), 1u);
  const int64_t materialId = scene->MaterialCardItemList()[0]->ObjectID();
  const int32_t pointsBeforeTry = UserControl::RhythmPoint();
  ASSERT_TRUE(Then(R"(
tap InventoryScene/Canvas/IntensifyView/Try
wait Contents/BtnTry 600
frames 120
shot 37_confirm.png
tap Contents/BtnTry
wait Contents/Stage/Result 3000
frames 60
shot 38_attempt.png
tap Contents/BtnOk
frames 60
wait InventoryScene/Canvas/CardView/Scroller/Content/0 600
frames 30
shot 39_after_try.png
)")) << Where();
  // The client and the server agree on the target, the spent material and
  // the rhythm points (one material's price).
  const auto targetAfter = InventoryControl::FindToCardItem(targetId);
  ASSERT_TRUE(targetAfter);
  EXPECT_GE(targetAfter->Level(), levelBefore);
  EXPECT_EQ(ServerInt("SELECT level FROM card WHERE object_id = ?", {targetId}), targetAfter->Level());
  EXPECT_FALSE(InventoryControl::FindToCardItem(materialId));
  EXPECT_EQ(ServerInt("SELECT count(*) FROM card WHERE object_id = ?", {materialId}), 0);
  EXPECT_EQ(UserControl::RhythmPoint(), pointsBeforeTry - 100);
  EXPECT_EQ(ServerInt("SELECT sum(amount) FROM wallet WHERE kind IN ('rhythmPoint', 'freeRhythmPoint')"),
            UserControl::RhythmPoint());
  EXPECT_TRUE(scene->MaterialCardItemList().empty());
}

}  // namespace
}  // namespace gn
