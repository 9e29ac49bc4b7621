// The lobby's package store against the stand-in server on loopback: the
// remaining counts asked of the server, the cards of the available packages,
// the strip centred, the today box kept for one server day, the transactions
// button by language, the detail popup in front, and one completion on every
// path (notice or request, sold out, taken over by a second opening).

#include <gtest/gtest.h>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/model/protocol_enums.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "engine/device/preferences.h"
#include "engine/engine.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/text.h"
#include "features/store/popup_list_store_assist.h"
#include "features/store/popup_store/popup_list_store_popup.h"
#include "features/store/screen/store_templates.h"
#include "features/store/store_server_test_support.h"

namespace gn {
namespace {

class PopupListStoreTest : public storetest::StoreServerTest {
 protected:
  void SetUp() override {
    StoreServerTest::SetUp();
    RegisterPopupTemplates();
    RegisterStoreTemplates();
    CreatePersistentUI();
    std::string locale =
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n";
    const std::pair<int, const char*> texts[] = {{63215000, "icon"},      {63215006, "Packages"},
                                                 {63215001, "Not today"}, {63215002, "left {0}"},
                                                 {21702000, "Odds"},      {63214998, "Transactions"},
                                                 {9051, "Sold out"},      {6101, "Starter pack"}};
    for (const auto& [code, text] : texts) locale += "," + std::to_string(code) + ",," + text + ",,,,,\n";
    ASSERT_TRUE(LocaleControl::OpenFromTexts(locale, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                             "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
    auto sold = std::make_shared<LocalePopupData>();
    sold->code32 = 51;
    sold->messages = {9051};
    sold->buttons = {4};
    Storage<int32_t, LocalePopupData>::Open({sold}, [](const LocalePopupData& v) { return v.code32; });
    LocalePopupControl::Open();
    ViewControl::LocaleText = [](int32_t code) { return LocaleControl::GetString(code); };
    ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
      const LocalePopupControl::Data* data = LocalePopupControl::Find(code);
      if (!data) return std::nullopt;
      const LocalePopupData& m = data->model();
      return PopupTextRecord{m.icon, m.title, m.messages, m.buttons};
    };
    // The sample packages, as the server knows them: 1, 0 and 3 may be bought once, 2 never;
    // 4 goes on sale in a month.
    // They are offered on the other phone system only (the desktop's scripted runs pass the lobby
    // without them).
    AssetControl::SetTargetDevice(Channel::IOS);
    ASSERT_TRUE(storetest::OpenTable<PopupStoreData>("PopupStoreData", storetest::SampleRows("PopupStoreData.json")));
    PopupListStoreControl::Open();
  }
  void TearDown() override {
    PopupListStoreAssist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    LoadingIndicator::Complete();
    PopupListStoreControl::Close();
    Storage<int16_t, PopupStoreData>::Close();
    LocalePopupControl::Close();
    Storage<int32_t, LocalePopupData>::Close();
    ViewControl::FindPopupText = nullptr;
    ViewControl::LocaleText = nullptr;
    engine::Preferences::DeleteAll();
    AssetControl::SetTargetDevice(Channel::ANDROID);
    StoreServerTest::TearDown();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  template <class F>
  bool Until(F check) {
    for (int i = 0; i < 3000; ++i) {
      if (check()) return true;
      Frames(1);
    }
    return check();
  }
  Popup* Front() {
    Popup* front = nullptr;
    for (Popup* p : Popup::Opened())
      if (p && p->IsOpened()) front = p;
    return front;
  }
  // Opens the store and runs until it shows a popup or completes.
  Popup* Open(bool notice) {
    // Waits for this opening's own completion: earlier ones are counted already.
    const int before = completed_;
    PopupListStoreAssist::Open([this] { ++completed_; }, notice);
    Until([&] { return completed_ > before || (Front() && !LoadingIndicator::IsActive()); });
    Frames(3);
    return Front();
  }
  PopupListStorePopup* Store() {
    auto* a = PopupListStoreAssist::Instance();
    return a ? a->popup() : nullptr;
  }
  // The cards drawn in the strip, by title and count line.
  std::vector<std::string> Cards() {
    std::vector<std::string> out;
    PopupListStorePopup* pop = Store();
    if (!pop) return out;
    for (auto* cell : pop->listStoreSlotView->gameObject()->GetComponentsInChildren<PopupListStoreCellView>())
      if (cell->Item() && cell->Item()->gameObject()->activeInHierarchy())
        out.push_back(cell->Item()->title->text() + "/" + cell->Item()->countText->text() + "/" +
                      cell->Item()->price->text());
    return out;
  }

  int completed_ = 0;
};

TEST_F(PopupListStoreTest, NoticeShowsTheAvailablePackagesCentredUntilTheBoxIsTicked) {
  Popup* front = Open(true);
  ASSERT_NE(Store(), nullptr);
  EXPECT_EQ(front, Store());
  EXPECT_EQ(completed_, 0);
  // Package 2 may never be bought: three cards of 300 in the strip of 1000.
  EXPECT_EQ(Cards(), std::vector<std::string>(3, "Starter pack/left 1/USD 4.99"));
  const auto* list = Store()->listStoreSlotView->scroller.get();
  EXPECT_EQ(list->paddingStart(), 50);
  EXPECT_EQ(list->paddingEnd(), 50);
  EXPECT_TRUE(Store()->todayCheckBox->activeSelf());
  EXPECT_EQ(Store()->todayCheckBoxText->text(), "Not today");
  EXPECT_TRUE(Store()->btnTransactions->activeSelf());
  EXPECT_EQ(Store()->transactionsText->text(), "Transactions");
  // Only the packages on sale now are asked about: the one not yet begun
  // keeps no count and makes no card.
  ASSERT_EQ(PopupListStoreControl::datas().size(), 5u);
  for (const auto& row : PopupListStoreControl::datas())
    EXPECT_EQ(row->BuyCount(), row->TotalBuyCount() > 0 && row->Code() != 4 ? 1 : 0) << row->Code();

  Store()->OnTodayCloseToggle();
  Frames(3);
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(PopupListStoreAssist::Instance(), nullptr);
  EXPECT_FALSE(PopupListStoreAssist::noticePopup);
  EXPECT_TRUE(PopupListStoreControl::SameTodayCheck());

  // The same server day: the notice completes at once and asks nothing.
  PopupListStoreAssist::Open([this] { ++completed_; }, true);
  EXPECT_EQ(completed_, 2);
  EXPECT_EQ(PopupListStoreAssist::Instance(), nullptr);

  // On request the store opens anyway, without the box.
  Open(false);
  ASSERT_NE(Store(), nullptr);
  EXPECT_FALSE(Store()->todayCheckBox->activeSelf());
  Store()->OnX();
  Frames(3);
  EXPECT_EQ(completed_, 3);

  // The next server day the notice shows again.
  TimeControl::SetServerTime(TimeControl::ServerRealTimeMs() + 24LL * 3600 * 1000);
  TimeControl::Update();
  EXPECT_FALSE(PopupListStoreControl::SameTodayCheck());
  Open(true);
  EXPECT_NE(Store(), nullptr);
}

TEST_F(PopupListStoreTest, NothingToSellIsSilentAsANoticeAndSaysSoOnRequest) {
  // No package is displayed now: the check answers -1000 without a request.
  for (const auto& row : PopupListStoreControl::datas()) row->model->timeEndAt = 1'000'000'000'000LL;  // long over
  Open(true);
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(Front(), nullptr);

  Popup* notice = Open(false);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(completed_, 1);  // waits for the sold-out notice
  EXPECT_EQ(notice->MessageString(), "Sold out");
  notice->OnOk();
  Frames(3);
  EXPECT_EQ(completed_, 2);
  EXPECT_EQ(PopupListStoreAssist::Instance(), nullptr);
}

TEST_F(PopupListStoreTest, TheDetailHidesTheStoreAndBringsItBack) {
  for (const auto& row : PopupListStoreControl::datas()) row->model->detailDescription = 6101;
  Open(false);
  ASSERT_NE(Store(), nullptr);
  PopupListStorePopup* store = Store();
  auto* cell = store->listStoreSlotView->gameObject()->GetComponentInChildren<PopupListStoreCellView>();
  ASSERT_TRUE(cell && cell->Item());
  const auto shown = store->contentsBase->transform()->localPosition();
  cell->Item()->OnDetailClick();
  Popup* detail = nullptr;
  Until([&] { return (detail = Front()) != nullptr && detail != store; });
  Frames(3);
  ASSERT_NE(detail, store);
  EXPECT_NE(store->contentsBase->transform()->localPosition(), shown);  // moved out of view
  detail->OnOk();
  Frames(5);
  EXPECT_EQ(store->contentsBase->transform()->localPosition(), shown);
  EXPECT_EQ(completed_, 0);
  EXPECT_EQ(Store(), store);
}

TEST_F(PopupListStoreTest, ASecondOpeningCompletesTheFirstCallerOnce) {
  int first = 0;
  PopupListStoreAssist::Open([&] { ++first; }, false);
  Open(false);  // before the first one's answer
  EXPECT_EQ(first, 1);
  ASSERT_NE(Store(), nullptr);
  int open = 0;
  for (Popup* p : Popup::Opened()) open += p && p->IsOpened() ? 1 : 0;
  EXPECT_EQ(open, 1);
  Store()->OnX();
  Frames(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(completed_, 1);
}

TEST(PopupListStoreLayout, CardsOnlyForPackagesLeftAndTheStripCentredWhenShort) {
  const struct {
    size_t count;
    float left, right;
  } cases[] = {{1, 350, 350}, {3, 50, 50}, {4, 10, 12}, {0, 500, 500}};
  for (const auto& c : cases) {
    const auto [l, r] = PopupListStorePopup::CentredPaddings(1000, 300, c.count, 10, 12);
    EXPECT_EQ(l, c.left) << c.count;
    EXPECT_EQ(r, c.right) << c.count;
  }
  EXPECT_EQ(PopupListStoreAssist::PriceText(4.99), "4.99");
  EXPECT_EQ(PopupListStoreAssist::PriceText(1200), "1,200");
}

TEST_F(PopupListStoreTest, TheTransactionsButtonOnlyForTheFirstLanguageAndNoCardWithNothingLeft) {
  LocaleControl::SetLanguageCode(Language::koKR);
  Open(false);
  ASSERT_NE(Store(), nullptr);
  EXPECT_FALSE(Store()->btnTransactions->activeSelf());
  EXPECT_TRUE(Store()->btnProbability->activeSelf());
  Store()->OnX();
  Frames(3);

  auto list = PopupListStoreControl::GetDisplayList();
  ASSERT_TRUE(list && list->size() == 3);
  (*list)[0]->SetBuyCount(0);
  (*list)[1]->SetBuyCount(4);
  const auto cards = PopupListStoreAssist::BuildItemParams(*list, TimeControl::CurrentTime());
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].buyCount, 4);
  EXPECT_FALSE(cards[0].BuyClickCallback);  // sold for real money only: no purchase here
}

}  // namespace
}  // namespace gn
