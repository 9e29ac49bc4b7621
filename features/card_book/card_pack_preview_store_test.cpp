// The preview as the store's card-pack detail opens it, against the stand-in
// server: the store hides under it, closing it with X shows the store again,
// and OK goes on to the pack's buy confirmation.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/locale_control.h"
#include "features/card/card_widget_templates.h"
#include "features/card_book/card_pack_preview_assist.h"
#include "features/store/popup_store/store_buy_contents.h"
#include "features/store/screen/store_templates.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"
#include "features/store/store_server_test_support.h"

namespace gn {
namespace {

using TYPE = StorePopup::TYPE;

// Helpers look popups up among the open ones instead of keeping pointers, since a popup appears
// some frames after the call that asks for it.
class CardPackPreviewStoreTest : public storetest::StoreServerTest {
 protected:
  void SetUp() override {
    StoreServerTest::SetUp();
    RegisterPopupTemplates();
    RegisterStoreTemplates();
    RegisterCardWidgetTemplates();
    RegisterCardPackPreviewPopupTemplate();
    CreatePersistentUI();
    // The store and the preview read their texts from an open locale table.
    const std::string locale =
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n"
        ",100704006,,Buy,,,,,\n";
    ASSERT_TRUE(LocaleControl::OpenFromTexts(locale, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                             "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    // The one text row fills just its enUS column, with "Buy" for code 100704006, so enUS is the
    // language that has a text to show.
    LocaleControl::SetLanguageCode(Language::enUS);
  }
  // The test ends with the buy confirmation still open, so the popups are purged as well as the
  // two assists closed.
  void TearDown() override {
    CardPackPreviewAssist::Close();
    StoreAssist::Close();
    Popup::Purge();
    LoadingIndicator::Complete();
    StoreServerTest::TearDown();
  }
  // Runs up to 3000 frames until the check holds. The 200 microsecond sleep after each frame gives
  // work outside the frame loop real time, at least 0.6 seconds over a full wait. A condition that
  // already holds costs no frame, and the check is tried once more after the last.
  template <class F>
  bool Until(F check) {
    for (int i = 0; i < 3000; ++i) {
      if (check()) return true;
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return check();
  }
  static CardPackPreviewPopup* Preview() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<CardPackPreviewPopup*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
  // The confirmation is known by the type of its parameters, not by its popup class; a popup
  // without parameters fails the cast and is passed over.
  static Popup* Confirmation() {
    for (Popup* p : Popup::Opened())
      if (p && p->IsOpened() && dynamic_cast<const ViewControl::StoreBuyParams*>(p->GetParam())) return p;
    return nullptr;
  }
};

TEST_F(CardPackPreviewStoreTest, XShowsTheStoreAgainAndOkGoesOnToBuyThePack) {
  // Index 0 is opened below, so the list needs at least one pack.
  ASSERT_FALSE(CardStoreControl::DisplayList().empty());
  StoreAssist::Open(static_cast<int32_t>(TYPE::CardPack), [] {});
  ASSERT_TRUE(Until([] { return StoreAssist::IsViewingStore() && StoreAssist::Instance()->storePopup(); }));
  StorePopup* store = StoreAssist::Instance()->storePopup();
  // The store has to be seen shown first, or finding it hidden under the preview would prove
  // nothing.
  ASSERT_TRUE(Until([&] { return store->IsStoreShown(); }));

  StoreAssist::Instance()->OnItemDetail(store, 0, static_cast<int32_t>(TYPE::CardPack));
  ASSERT_TRUE(Until([] { return Preview() != nullptr; }));
  EXPECT_FALSE(store->IsStoreShown());
  for (int i = 0; i < 3; ++i) engine::Engine::RunFrame();  // built once started
  Preview()->OnX();
  EXPECT_TRUE(Until([&] { return store->IsStoreShown(); }));
  EXPECT_EQ(Confirmation(), nullptr);

  StoreAssist::Instance()->OnItemDetail(store, 0, static_cast<int32_t>(TYPE::CardPack));
  ASSERT_TRUE(Until([] { return Preview() != nullptr; }));
  Preview()->OnOk();
  ASSERT_TRUE(Until([] { return Confirmation() != nullptr; }));
  // Not null, because Confirmation() picked the popup by this same cast. The any_cast throws,
  // failing the test, unless extraData holds exactly this shared_ptr type.
  const auto* params = dynamic_cast<const ViewControl::StoreBuyParams*>(Confirmation()->GetParam());
  const auto contents = std::any_cast<std::shared_ptr<StoreBuyContents>>(params->extraData);
  EXPECT_EQ(contents->type, StoreBuyContents::TYPE::CardPack);
}

}  // namespace
}  // namespace gn
