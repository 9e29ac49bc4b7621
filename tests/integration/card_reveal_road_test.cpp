// The card reveal on the player's road, headless on the manual clock against
// the stand-in server run as its own process: a returning player's 30 cards
// come as reward delivery opens a pack of 30, with the pack's icon, and are
// driven through touches at the on-screen centres of the named objects: the
// sealed pack, its opening, three groups of ten, the equip choice and OK.
// A single R card in the choice state follows, with its effect. Screenshots go to
// road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "data/extra_resource_control.h"
#include "data/asset/asset_control.h"
#include "features/card/card_item.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_get_popup.h"
#include "features/reward/card_reveal_opener.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class CardRevealRoad : public integration::LobbyRoad {
 protected:
  CardRevealRoad() : LobbyRoad("gn_card_reveal") {}

  static CardGetPopup* Reveal() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<CardGetPopup*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
  // Opens the card-get popup as the delivery's reveal opener does, and keeps
  // its answer.
  void Open(const ProvideControl::CardReveal& reveal) {
    ViewControl::OpenPopup(CardGetPopup::kName, MakeCardGetParams(reveal), [this](Popup*, Popup::Result& r) {
      const auto* result = dynamic_cast<const CardGetPopup::Result*>(&r);
      answered_ = true;
      equipped_ = result && result->isEquip;
    });
  }
  bool answered_ = false, equipped_ = false;
};

TEST_F(CardRevealRoad, APackOfThirtyComesInThreeGroupsAndItsEquipChoiceIsReported) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(InventoryControl::Cards().Count(), 30) << "the tutorial's pack";
  // The sounds the popup asks for, in order, on their way to the game's player.
  std::vector<std::string> sounds;
  const auto play = Popup::PlaySound;
  Popup::PlaySound = [&sounds, play](std::string_view name) {
    sounds.emplace_back(name);
    if (play) play(name);
  };

  ProvideControl::CardReveal reveal;
  for (const auto& card : InventoryControl::Cards()) reveal.cards.push_back(card);
  reveal.itemType = ProvideControl::CardReveal::ItemType::Normal;
  reveal.iconPath = ExtraResourceControl::FindPath(802);
  reveal.message = "30 cards";
  ASSERT_TRUE(reveal.iconPath) << "the normal pack of 30's icon";
  Open(reveal);
  ASSERT_TRUE(Then(R"(
wait OpenCardPackNormal/Pack 600
frames 40
shot 01_sealed_pack.png
tap OpenCardPackNormal/Pack
frames 95
shot 02_first_group_half_in.png
)")) << Where();
  CardGetPopup* popup = Reveal();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->State(), CardGetPopup::STATE::Card10X);
  EXPECT_EQ(popup->CurrentIndex(), 10);
  // Each group's next button, once its cards have come in.
  const auto groupIn = [&] { return popup->CurrentGroup() && popup->CurrentGroup()->IsDone(); };
  for (int32_t next : {20, 30}) {
    ASSERT_TRUE(Until(groupIn));
    EXPECT_TRUE(popup->IsNext());
    ASSERT_TRUE(Then("frames 10\ntap Card10X/BtnOk")) << Where();
    ASSERT_TRUE(Until([&] { return popup->CurrentIndex() == next; })) << next;
  }
  ASSERT_TRUE(Until(groupIn));
  EXPECT_FALSE(popup->IsNext());
  ASSERT_TRUE(Until([&] { return popup->MessageShown(); }));
  ASSERT_TRUE(Then(R"(
frames 20
shot 03_last_group.png
tap Card10X/BtnEquip
frames 10
tap Card10X/BtnOk
frames 30
)")) << Where();
  ASSERT_TRUE(Until([&] { return answered_; }));
  EXPECT_TRUE(equipped_) << "the equip choice reaches the delivery";
  EXPECT_EQ(Reveal(), nullptr);

  // Opening, wind, card and equip, in that order.
  const auto at = [&](std::string_view name) {
    for (size_t i = 0; i < sounds.size(); ++i)
      if (sounds[i].find(name) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  EXPECT_GE(at(AssetControl::SOUND_OPENNORMAL), 0);
  EXPECT_GT(at(AssetControl::SOUND_RECIVEWIND), at(AssetControl::SOUND_OPENNORMAL));
  EXPECT_GT(at(AssetControl::SOUND_CARDRECIEVE), at(AssetControl::SOUND_RECIVEWIND));
  EXPECT_GT(at(AssetControl::SOUND_EQUIP), at(AssetControl::SOUND_CARDRECIEVE));

  // One R card in the choice state, with its effect.
  ProvideControl::CardReveal one;
  ASSERT_TRUE(*InventoryControl::Cards().begin());
  auto r = std::make_shared<InventoryControl::CardItem>(**InventoryControl::Cards().begin());
  r->SetGrade(CardGrade::R);
  one.cards.push_back(r);
  auto params = MakeCardGetParams(one);
  params->state = OpenCardOneView::STATE::Select;
  answered_ = false;
  ViewControl::OpenPopup(CardGetPopup::kName, params, [this](Popup*, Popup::Result&) { answered_ = true; });
  // The choice state skips the sealed card: the card comes at once.
  ASSERT_TRUE(Then(R"(
wait Card1X/0 600
frames 60
shot 04_single_r_select.png
)")) << Where();
  popup = Reveal();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->State(), CardGetPopup::STATE::Card1X);
  Popup::PlaySound = play;
  EXPECT_TRUE(std::filesystem::exists(shots_ / "04_single_r_select.png"));
}

}  // namespace
}  // namespace gn
