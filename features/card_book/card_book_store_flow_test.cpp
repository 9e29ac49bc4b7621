// The card book's way to the store, against the stand-in server: a missing
// card's slot in the all-cards popup hides that popup and opens the store on
// its card-pack tab; when the store closes, the popup shows again and draws
// the card registered meanwhile.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/ui/kit/quarn_extension.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "features/card/card_test_support.h"
#include "features/card/card_widget_templates.h"
#include "features/card_book/card_book_scene.h"
#include "features/card_book/card_book_templates.h"
#include "features/store/screen/store_templates.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"
#include "features/store/store_server_test_support.h"

namespace gn {
namespace {

using G = CardGrade;

// Group 1: one theme of two members (cards 1010 and 1011).
class CardBookStoreFlowTest : public storetest::StoreServerTest {
 protected:
  void SetUp() override {
    StoreServerTest::SetUp();
    InventoryControl::ResetConfig();
    CardBookControl::ResetConfig();
    cardtest::Locales(R"([{"code":0,"enUS":""}])");
    cardtest::Groups(R"([{"code":1,"equipableSlot":2,"orderIndex":1,"secondOrderIndex":1}])");
    cardtest::Artists("[" + cardtest::ArtistsOf(1, 2) + "]");
    cardtest::Themes(R"([{"code":1,"orderIndex":1}])");
    cardtest::Cards(R"([{"code":1010,"theme":1,"groupID":1,"artistID":10},)"
                    R"({"code":1011,"theme":1,"groupID":1,"artistID":11}])");
    cardtest::GradeBonus(R"([{"code":0,"cardBookValue":1},{"code":1,"cardBookValue":2}])");
    cardtest::OpenCatalogue();
    // No card is owned, which leaves both slots of the book missing.
    AccountTables::Cards().Open({});
    InventoryControl::Open();
    RegisterPopupTemplates();
    // Needed beside the card book's own templates because a tap on a missing card opens the
    // store's popup.
    RegisterStoreTemplates();
    RegisterCardWidgetTemplates();
    CreatePersistentUI();
    RegisterCardBookTemplates();
  }
  // Takes things down from the top: the scene, then the store, then any popup left, and only then
  // the book, the inventory and the catalogue they draw from. The saved preferences go too, so no
  // test starts with another's values.
  void TearDown() override {
    if (scene) scene->Close();
    scene.reset();
    StoreAssist::Close();
    Popup::Purge();
    LoadingIndicator::Complete();
    CardBookControl::Close();
    InventoryControl::Close();
    cardtest::CloseCatalogue();
    InventoryControl::ResetConfig();
    CardBookControl::ResetConfig();
    engine::Preferences::DeleteAll();
    StoreServerTest::TearDown();
  }
  // Runs up to 5000 frames with a 200 microsecond sleep each, so at least 1 s in all, because the
  // answers of the server arrive in real time. The result has to be asserted by the caller.
  bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
      if (done()) return true;
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }

  std::unique_ptr<CardBookScene> scene;
};

TEST_F(CardBookStoreFlowTest, AMissingCardsSlotHidesThePopupForTheStoreAndItComesBackRedrawn) {
  auto info = std::make_shared<CardBookControl::Info>(true, std::vector<CardBookInfo>{});
  info->Sort();
  CardBookControl::Open(info);
  CardBookControl::SetSharedInfo(info);
  BuildCardBookSceneRoot();
  auto* view = engine::GameObject::Find("CardBookScene")->GetComponent<CardBookView>();
  scene = std::make_unique<CardBookScene>();
  scene->Open(nullptr, view);
  ASSERT_TRUE(Until([&] { return scene->State() == static_cast<int32_t>(CardBookScene::STATE::WaitDone); }));

  scene->OnAllCard();
  // Typed null that the condition below fills in through its reference capture. The wait also
  // covers the rows, since the popup can exist before its list has drawn any.
  auto* all = static_cast<CardBookAllPopup*>(nullptr);
  ASSERT_TRUE(Until([&] {
    all = dynamic_cast<CardBookAllPopup*>(scene->LastPopup());
    return all && !all->list->activeCells().empty();
  }));
  auto* row = dynamic_cast<CardBookAllCellView*>(all->list->activeCells()[0].get());
  ASSERT_NE(row, nullptr);
  // Slots for cards 1010 and 1011; the first is the one registered later.
  ASSERT_EQ(row->ItemList().size(), 2u);
  ASSERT_FALSE(row->ItemList()[0]->IsValid());
  auto* p = dynamic_cast<CardBookAllPopup::Params*>(all->GetParam());
  ASSERT_TRUE(p && p->onClickEventHandler);
  // Calls the handler that the popup's parameters carry, with the popup and the missing slot, in
  // place of a tap.
  p->onClickEventHandler(all, row->ItemList()[0].get(), 0);

  // Two steps come in turn, the assist and then its popup, so the instance is tested before it is
  // used.
  ASSERT_TRUE(Until([] { return StoreAssist::Instance() && StoreAssist::Instance()->storePopup(); }));
  StorePopup* store = StoreAssist::Instance()->storePopup();
  EXPECT_TRUE(Until([&] { return store->IsStoreShown() && store->Type() == StorePopup::TYPE::CardPack; }))
      << "the store built on its card-pack tab";
  EXPECT_TRUE(QuarnExtension::IsHideTransform(all->contentsBase->transform())) << "the tapped popup is hidden";
  // Hidden but not closed: the popup keeps its parameters and list, which is why it can come back
  // without being opened again.
  EXPECT_TRUE(all->IsOpened());

  // A card registered while the store is open (as a bought pack registers it).
  CardBookControl::AddCard(InventoryControl::CardItem(cardtest::Owned(1, 1010, G::C, 1)), true);
  store->OnX();
  // The instance disappears when the store is finished, and the book's popup is checked only after
  // that.
  ASSERT_TRUE(Until([] { return StoreAssist::Instance() == nullptr; }));
  EXPECT_FALSE(QuarnExtension::IsHideTransform(all->contentsBase->transform())) << "shown again";
  // Reads the row again instead of using the earlier pointer, because a refresh may hand out
  // another cell object.
  auto* redrawn = dynamic_cast<CardBookAllCellView*>(all->list->activeCells()[0].get());
  ASSERT_NE(redrawn, nullptr);
  EXPECT_TRUE(redrawn->ItemList()[0]->IsValid()) << "refreshed: the registered card is drawn collected";
}

}  // namespace
}  // namespace gn
