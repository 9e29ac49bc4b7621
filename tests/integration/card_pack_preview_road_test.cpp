// A card pack's preview on the player's road, headless on the manual clock
// against the stand-in server run as its own process: a returning player
// opens the store from the lobby's button and its card-pack tab; a pack's
// detail (opened as its cell's detail button opens it) shows every card the pack can give, then one group's cards,
// and closes back to the store, through touches at the on-screen centres
// of the named objects. Screenshots go to road_shots/<test name>/ in the
// build folder.
#include <gtest/gtest.h>

#include "app/ui/popup.h"
#include "features/card_book/card_pack_preview_popup.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class CardPackPreviewRoad : public integration::LobbyRoad {
 protected:
  CardPackPreviewRoad() : LobbyRoad("gn_pack_preview") {}

  static CardPackPreviewPopup* Preview() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<CardPackPreviewPopup*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
};

TEST_F(CardPackPreviewRoad, TheStoresPackDetailPreviewsAllCardsThenOneGroup) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/WithEventButton/BtnStore
wait Contents/Tabs/5 2400
frames 30
tap Contents/Tabs/5
frames 60
shot 30_card_pack_tab.png
)")) << Where();
  // The first pack's detail, as its cell's detail button asks for it.
  ASSERT_TRUE(StoreAssist::Instance() && StoreAssist::Instance()->storePopup());
  StoreAssist::Instance()->OnItemDetail(StoreAssist::Instance()->storePopup(), 0,
                                        static_cast<int32_t>(StorePopup::TYPE::CardPack));
  ASSERT_TRUE(Then(R"(
wait Menu/Scroll 1200
frames 60
shot 31_preview_all.png
)")) << Where();
  ASSERT_NE(Preview(), nullptr);
  ASSERT_TRUE(Then(R"(
tap Menu/Scroll/Viewport/Content/Items/1
frames 60
shot 32_preview_group.png
tap Contents/BtnX
frames 60
shot 33_store_again.png
)")) << Where();
  EXPECT_EQ(Preview(), nullptr);
  ASSERT_TRUE(StoreAssist::Instance() && StoreAssist::Instance()->storePopup());
  EXPECT_TRUE(StoreAssist::Instance()->storePopup()->IsStoreShown());
}

}  // namespace
}  // namespace gn
