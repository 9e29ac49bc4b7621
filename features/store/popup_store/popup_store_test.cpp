// The special pop-up store over the sample offers: the valid rows one popup
// at a time (an unavailable one skipped), the warning in front of every
// closing, the day counted for each offer shown, the test entry, and one
// completion on every path.

#include <gtest/gtest.h>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/locale_control.h"
#include "engine/device/preferences.h"
#include "engine/engine.h"
#include "engine/ui/text.h"
#include "features/store/popup_store/popup_store_assist.h"
#include "features/store/popup_store/popup_store_popup.h"
#include "features/store/screen/store_templates.h"
#include "features/store/store_server_test_support.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

// Drives the pop-up store flow as a player would, by clicking the popups and running engine frames
// by hand. SetUp builds the templates, an in-memory locale table and the offer rows, and each test
// then starts the flow through PopupStoreAssist::Open and waits in Offer for a popup to settle.
// Leave answers the warning, after which the flow moves on or ends. Results are read from the
// rows' counters, the last tracking event and the completion callbacks.
class PopupStoreTest : public storetest::StoreServerTest {
 protected:
  void SetUp() override {
    StoreServerTest::SetUp();
    RegisterPopupTemplates();
    RegisterStoreTemplates();
    CreatePersistentUI();
    std::string locale =
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n";
    const std::pair<int, const char*> texts[] = {{127211001, "offer"},    {127214001, "Buy"},
                                                 {127221001, "warn"},     {127222001, "Leave the offer?"},
                                                 {127223001, "It will not come back today."},
                                                 {127223002, "Really leave?"},
                                                 {127224001, "Leave"},    {127224002, "Stay"},
                                                 {6101, "Starter pack"}};
    // The empty field after the code is koKR, so the text lands in the enUS column: 127214001
    // becomes ",127214001,,Buy,,,,,", nine fields like the header. The language set below must
    // therefore be enUS.
    for (const auto& [code, text] : texts) locale += "," + std::to_string(code) + ",," + text + ",,,,,\n";
    ASSERT_TRUE(LocaleControl::OpenFromTexts(locale, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                             "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
    ViewControl::LocaleText = [](int32_t code) { return LocaleControl::GetString(code); };
    ASSERT_TRUE(storetest::OpenTable<PopupStoreData>("PopupStoreData", storetest::SampleRows("PopupStoreData.json")));
    PopupStoreControl::Open();
  }
  // The flow is dropped before its popups are closed, and the popups go before the offer rows and
  // their table. The locale hook is static and outlives the fixture, so it is cleared by hand.
  void TearDown() override {
    PopupStoreAssist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    LoadingIndicator::Complete();
    PopupStoreControl::Close();
    Storage<int16_t, PopupStoreData>::Close();
    ViewControl::LocaleText = nullptr;
    engine::Preferences::DeleteAll();
    StoreServerTest::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Engine::RunFrame();
      // The pause lets a little real time pass between frames for work that does not run inside
      // RunFrame.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  template <class F>
  bool Until(F check) {
    // Gives up after 3000 frames, at least 0.6 seconds of pauses. The check after the loop sees
    // the effect of the last frame.
    for (int i = 0; i < 3000; ++i) {
      if (check()) return true;
      Frames(1);
    }
    return check();
  }
  Popup* Front() {
    Popup* front = nullptr;
    // There is no early exit: the last open entry of the list wins and is taken as the front one.
    for (Popup* p : Popup::Opened())
      if (p && p->IsOpened()) front = p;
    return front;
  }
  // The offer in front once it has settled, else null (the flow ended).
  PopupStorePopup* Offer() {
    // An ended flow stops the wait early only in tests whose callback counts completed_; the
    // others wait for the popup alone.
    Until([&] { return completed_ > 0 || (!LoadingIndicator::IsActive() && dynamic_cast<PopupStorePopup*>(Front())); });
    Frames(2);
    return dynamic_cast<PopupStorePopup*>(Front());
  }
  // The warning in front of the offer, answered.
  void Leave(PopupStorePopup* offer, bool leave) {
    offer->OnClick(offer->btnX.gameObject.get());
    Frames(2);
    Popup* warning = Front();
    // A fatal assertion leaves only this helper, not the test. It keeps the answer below from
    // being clicked on the offer itself when no warning came up.
    ASSERT_NE(warning, offer);
    EXPECT_EQ(warning->TitleString(), "Leave the offer?");
    EXPECT_EQ(warning->GetMessageString(1), "Really leave?");
    if (leave)
      warning->OnClick(warning->btnOk.gameObject.get());
    else
      warning->OnClick(warning->btnCancel.gameObject.get());
    Frames(3);
  }
  // The code must exist in the sample rows, as the result of Find is dereferenced unchecked. The
  // reference is to the live row, so counters set here are the ones the flow reads.
  static PopupStoreControlData& Row(int code) { return *PopupStoreControl::Find(static_cast<int16_t>(code)); }

  int completed_ = 0;
};

TEST_F(PopupStoreTest, ValidOffersComeInTurnAndEachCountsADay) {
  // Row 2 gets its full action count too, so its unavailability alone is what keeps it out.
  for (int code : {0, 1, 2, 3}) Row(code).SetActionCount(Row(code).MaxActionCount());
  Row(2).SetIsAvailable(false);
  PopupStoreAssist::Open([this] { ++completed_; }, false);

  // By screen, action and code: 1, (2 skipped), 3, 0.
  for (const char* analytics : {"popup_1_open", "popup_3_open", "popup_0_open"}) {
    PopupStorePopup* offer = Offer();
    ASSERT_NE(offer, nullptr) << analytics;
    EXPECT_EQ(TrackingControl::LastEvent().value1Name, analytics);
    EXPECT_EQ(TrackingControl::LastEvent().name, "10_popupStore");
    EXPECT_EQ(offer->TitleString(), "Starter pack");
    EXPECT_EQ(offer->BtnOkString(), "Buy");
    EXPECT_EQ(offer->item->price->text(), "4.99");
    EXPECT_EQ(offer->item->priceSymbol->text(), "USD");
    // OK buys nothing and the back key does nothing: the offer stays.
    offer->OnClick(offer->btnOk.gameObject.get());
    offer->OnBack();
    Frames(2);
    EXPECT_EQ(Front(), offer);
    // Staying must bring back the same popup object with no completion; only the second answer
    // moves on to the next offer.
    Leave(offer, false);
    EXPECT_EQ(Front(), offer) << "staying keeps the offer";
    EXPECT_EQ(completed_, 0);
    Leave(offer, true);
  }
  // Nothing waits here: the three frames run by Leave must be enough for the last offer to end the
  // flow.
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(PopupStoreAssist::Instance(), nullptr);
  for (int code : {0, 1, 3}) {
    EXPECT_EQ(Row(code).DayCount(), 1) << code;
    // Showing an offer uses up its action count, which was set to the maximum above.
    EXPECT_EQ(Row(code).ActionCount(), 0) << code;
  }
  EXPECT_EQ(Row(2).DayCount(), 0);
  // Their day limits reached, nothing is left to offer: the flow ends at once.
  PopupStoreAssist::Open([this] { ++completed_; }, false);
  // No frame runs between Open and this check, so the callback has to come from inside Open.
  EXPECT_EQ(completed_, 2);
}

TEST_F(PopupStoreTest, TheTestEntryShowsRowZeroWhateverItsCounters) {
  // No counters are prepared here, unlike in the test above, yet row 0 is shown and its day is
  // counted.
  PopupStoreAssist::Open([this] { ++completed_; }, true);
  PopupStorePopup* offer = Offer();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(TrackingControl::LastEvent().value1Name, "popup_0_open");
  Leave(offer, true);
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(Row(0).DayCount(), 1);
}

TEST_F(PopupStoreTest, ASecondOpeningCompletesTheFirstCallerAndTakesOver) {
  std::vector<std::string> calls;
  PopupStoreAssist::Open([&] { calls.push_back("first"); }, true);
  ASSERT_NE(Offer(), nullptr);
  PopupStoreAssist::Open([&] { calls.push_back("second"); }, true);
  // The first caller is answered within the second Open, before any frame runs.
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  PopupStorePopup* offer = Offer();
  ASSERT_NE(offer, nullptr);
  Leave(offer, true);
  // The first caller must not be answered again when the second flow ends.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace gn
