// The store screen against the stand-in server on loopback: the rows of the
// tabs, the countdown texts, the grid's place, and the store flow opened on
// a tab with its buy flows answered through the real popups (confirmation,
// shortage and result notices), balances checked on both sides.

#include <gtest/gtest.h>

#include <array>

#include "app/shell/network_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "features/card/card_test_support.h"
#include "features/card/inventory_control.h"
#include "features/card_book/select_card_control.h"
#include "features/card_book/select_group_assist.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/select_music/change_group/change_group_templates.h"
#include "features/card_book/point_reward_control.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"
#include "engine/core/rect_transform.h"
#include "engine/core/test_support.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/store/catalogue/store_catalogues.h"
#include "features/store/popup_store/store_buy_contents.h"
#include "features/settings/help/help_assist.h"
#include "features/store/popup_store/store_buy_popup.h"
#include "features/store/popup_store/store_detail_popup.h"
#include "features/store/popup_store/store_send_popup.h"
#include "features/store/catalogue/currency_sprites.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_check.h"
#include "engine/ui/selectable.h"
#include "features/store/screen/store_slot_view.h"
#include "features/store/screen/store_templates.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"
#include "services/tracking/tracking_control.h"
#include "services/uri/uri_execute_control.h"
#include "features/store/store_server_test_support.h"
#include "services/tracking/tracking_vocabulary_test_support.h"

namespace gn {
namespace {

using TYPE = StorePopup::TYPE;

// Base of the store tests: a client and a server in one process, driven frame by frame. Tests open
// a tab with OpenStore, press a buy entry, answer the popups through AwaitFront and PressOk, and
// then compare the client's balances with the server's. Server answers need real time as well as
// frames, so waits on a request go through Until, which polls.
class StoreScreenTest : public storetest::StoreServerTest {
 protected:
  void SetUp() override {
    StoreServerTest::SetUp();
    RegisterPopupTemplates();
    RegisterStoreTemplates();
    CreatePersistentUI();
    // The texts the rows fill: each names its code so that a test sees which one was used.
    std::string locale =
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n";
    const std::pair<int, const char*> texts[] = {
        {60403007, "{0}/{1}"}, {60403008, "left {0} of {1}"}, {70001005, "{0} days"}, {62503015, "D{0} H{1}"},
        {62503016, "H{0} M{1} left until the end"}, {62503017, "M{0} S{1}"}, {127223102, "{0} up to {1}"}, {60103001, "MAX"},
        {60303001, "bought"}, {60403001, "no diamonds"}, {60403002, "no rhythm points"},
        {21600002, "no coins"}, {21700020, "item changed"}, {62303001, "failed"},
        {62503009, "Recommended"}, {21700010, "Special"}, {62503001, "Diamonds"}, {62503002, "Rhythm points"},
        {62503003, "Headphones"}, {62503004, "Card packs"}, {62503005, "Inventory"}, {62503010, "Ends in"},
        {21702000, "Odds"}, {127223101, "Pop-up store"}, {62701001, "Buy"}, {62702001, "Confirm purchase"},
        {62703001, "Buy this item?"}, {61404001, "Buy"}, {61404002, "Gift"}, {181470006, "+{0}P"},
        {63202001, "Details"}, {63204001, "OK"}, {60403004, "inventory full"}};
    // Builds a row such as ",60303001,,bought,,,,,": the koKR column stays empty and the text
    // lands under enUS, which is why the language is set to enUS below.
    for (const auto& [code, text] : texts) locale += "," + std::to_string(code) + ",," + text + ",,,,,\n";
    ASSERT_TRUE(LocaleControl::OpenFromTexts(locale, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                             "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
    ViewControl::LocaleText = [](int32_t code) { return LocaleControl::GetString(code); };
    // The store's help pages count as seen unless a test asks otherwise.
    HelpAssist::SetCompleted(HelpControl::STATE::Store, true);
  }
  void TearDown() override {
    // The store flow and its popups go first, while the tables are still open. The two game-money
    // controls are closed before their storage, whether or not the test opened them.
    StoreAssist::Close();
    Popup::Purge();
    LoadingIndicator::Complete();
    RhythmPointStoreControl::Close();
    HeadphoneStoreControl::Close();
    Storage<int16_t, RhythmPointStoreData>::Close();
    Storage<int16_t, HeadphoneStoreData>::Close();
    StoreServerTest::TearDown();
  }
  // The sample's rhythm-point and headphone stores, besides the others.
  void OpenGameMoneyStores() {
    // The tables must be open before the controls that list their rows. An ASSERT leaves only this
    // function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(storetest::OpenTable<RhythmPointStoreData>("RhythmPointStoreData", storetest::SampleRows("RhythmPointStoreData.json")));
    ASSERT_TRUE(storetest::OpenTable<HeadphoneStoreData>("HeadphoneStoreData", storetest::SampleRows("HeadphoneStoreData.json")));
    RhythmPointStoreControl::Open();
    HeadphoneStoreControl::Open();
    ASSERT_FALSE(RhythmPointStoreControl::DisplayList().empty());
    ASSERT_FALSE(HeadphoneStoreControl::DisplayList().empty());
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Engine::RunFrame();
      // Gives the loopback server real time to answer between frames; 3000 frames in Until
      // therefore last at least 0.6 s.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  // Runs frames until the check holds (at most 3000).
  template <class F>
  bool Until(F check) {
    // Tests the condition before the first frame, so one that already holds costs no frame, and
    // once more after the last. A condition that never comes true ends in false instead of a hang.
    for (int i = 0; i < 3000; ++i) {
      if (check()) return true;
      Frames(1);
    }
    return check();
  }
  // A failed wait is recorded with EXPECT, as ASSERT cannot be used in a function that returns a
  // value. Callers therefore check the pointer before they go on. The two frames after the wait
  // run the new popup's first updates.
  StorePopup* OpenStore(TYPE tab) {
    StoreAssist::Open(static_cast<int32_t>(tab), [this] { ++closed_; });
    EXPECT_TRUE(Until([] { return StoreAssist::IsViewingStore() && StoreAssist::Instance()->storePopup(); }));
    Frames(2);
    return StoreAssist::Instance() ? StoreAssist::Instance()->storePopup() : nullptr;
  }
  // The popup in front, when it is not the store.
  Popup* Front() {
    // The last match wins, so of several open popups the one latest in the list counts as the
    // front. Null means that the store stands alone or nothing is open.
    Popup* front = nullptr;
    for (Popup* p : Popup::Opened())
      if (p && p->IsOpened() && !dynamic_cast<StorePopup*>(p)) front = p;
    return front;
  }
  Popup* AwaitFront() {
    // Waits for the loading indicator too: while it shows, the popup that answers the request may
    // still be to come. On a timeout the result may be null.
    Until([this] { return Front() != nullptr && !LoadingIndicator::IsActive(); });
    return Front();
  }
  // Presses OK on the popup in front and lets it close.
  std::string PressOk() {
    Popup* p = AwaitFront();
    if (!p) return "<none>";
    Frames(2);  // built on its first frame
    const std::string message = p->MessageString();
    p->OnOk();
    Frames(3);
    return message;
  }

  // How often the flow's closing callback ran; OpenStore hands it over.
  int closed_ = 0;
  // Takes a result inside the allocation count so that the call is used without building a string.
  size_t benchmark_sink_ = 0;
};

std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string(); }

TEST_F(StoreScreenTest, RecommendedRowsCountSoldOutAndMembershipDays) {
  // Builds the rows anew on each call, so a change to the count maps shows in the next lookup. It
  // pairs params with the display list by index, which holds as both have the same order.
  auto byCode = [](int16_t code) -> std::shared_ptr<RecommendStoreItem::Param> {
    const auto rows = StoreAssist::GetRecommendParams();
    const auto& list = RecommendStoreControl::DisplayList();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->Code() == code) return rows[i];
    return nullptr;
  };
  // The limited row is limited per player too (its sample row is not).
  RecommendStoreControl::Find(3)->model->buyCount = 5;
  // Both maps are shared state keyed by row code: the first holds what the player bought, the
  // second what is left of a shared stock.
  auto& counts = *StoreControl::CountMap();
  auto& limited = *StoreControl::LimitedCountMap();
  // Trace of two cases: code 2 has a limit of 3, so 3 bought leaves "0/3" and sold out; code 3 has
  // the 5 set above, so a stock of 2 reads "left 2 of 5".
  const struct {
    const char* name;
    int16_t code;
    int64_t bought, stock;
    std::optional<MembershipReward> reward;
    bool isCount, soldOut;
    std::string count;
    std::optional<std::string> remainDays;
  } cases[] = {
      {"no limit: no count, never sold out", 1, 7, 0, {}, false, false, "", {}},
      {"own limit untouched", 2, 0, 0, {}, true, false, "3/3", {}},
      {"own limit reached", 2, 3, 0, {}, true, true, "0/3", {}},
      {"shared stock left", 3, 0, 2, {}, true, false, "left 2 of 5", {}},
      {"shared stock gone", 3, 0, 0, {}, true, true, "left 0 of 5", {}},
      {"membership on its last day", 4, 1, 0, MembershipReward{"30", "1", "30"}, false, true, "0/1", "1 days"},
      // The player's state keeps only memberships with rewards to come.
      {"membership completed", 4, 1, 0, MembershipReward{"31", "1", "30"}, false, true, "0/1", {}},
      {"membership without a record", 4, 1, 0, {}, false, true, "0/1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    counts[c.code] = c.bought;
    limited[c.code] = c.stock;
    // Clears the reward of the case before, so that the last case really runs without a record.
    UserControl::ClearMembershipReward();
    if (c.reward) UserControl::AddMembershipReward(*c.reward);
    const auto p = byCode(c.code);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->isCount, c.isCount);
    EXPECT_EQ(p->isSoldout, c.soldOut);
    // Membership rows have isCount false, so the "0/1" in their entries is not compared; their
    // sold-out flag and remaining days are.
    if (c.isCount) {
      EXPECT_EQ(p->count, c.count);
    }
    EXPECT_EQ(p->remainDays, c.remainDays);
  }
}

TEST_F(StoreScreenTest, EachResultHasItsNotice) {
  const struct {
    int32_t code;
    const char* notice;
  } cases[] = {{1000, "bought"},        {-6031, "no coins"}, {-6007, "item changed"}, {-6004, "no rhythm points"},
               {-6001, "no diamonds"}, {-6018, "failed"},   {-1000, "failed"}};
  for (const auto& c : cases) {
    int calls = 0;
    // The callback gets true even for a refused purchase: it tells that the notice was answered,
    // not that the item was bought.
    StoreAssist::OpenBuyResultPopup(nullptr, 0, c.code, [&calls](bool ok) {
      EXPECT_TRUE(ok);
      ++calls;
    });
    EXPECT_EQ(PressOk(), c.notice) << c.code;
    EXPECT_EQ(calls, 1) << c.code;
  }
}

TEST_F(StoreScreenTest, AMembershipProductGetsTheMembershipNoticeInsteadOfTheBoughtOne) {
  using F = ViewControl::Features;
  // The membership's texts: popup record 19 fills its message with the
  // pack's name.
  ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
    if (code != 19) return std::nullopt;
    return PopupTextRecord{62702001, 62702001, {70001005}, {63204001}};
  };
  F::GetMembership = [](std::function<void(int32_t)> answer) { answer(1000); };
  // Record 19's message is text 70001005, "{0} days", and the pack's name is text 62503009,
  // "Recommended"; together they give the expected "Recommended days".
  F::FindCardPackYear = [](int32_t product) -> std::optional<CardPackYearInfo> {
    if (product != 7) return std::nullopt;
    return CardPackYearInfo{"62503009", ""};
  };
  std::vector<int32_t> bought;
  F::MembershipBought = [&](Popup*, int32_t product) { bought.push_back(product); };
  // Product 7 is known as a membership, product 0 is not. Both purchases succeed with 1000, so the
  // difference in notice and in the bought list comes from the lookup alone.
  for (const int32_t product : {7, 0}) {
    int calls = 0;
    StoreAssist::OpenBuyResultPopup(nullptr, product, 1000, [&calls](bool) { ++calls; });
    EXPECT_EQ(PressOk(), product == 7 ? "Recommended days" : "bought") << product;
    EXPECT_EQ(calls, 1) << product;
  }
  EXPECT_EQ(bought, std::vector<int32_t>{7});
  // The hooks are static and one captures the local list by reference; left in place they would
  // point into a finished test.
  ViewControl::FindPopupText = nullptr;
  F::GetMembership = nullptr;
  F::FindCardPackYear = nullptr;
  F::MembershipBought = nullptr;
}

TEST_F(StoreScreenTest, EachTabsResultsShowTheirNoticeAndComeBackOnTheirTab) {
  using BT = StoreBuyContents::TYPE;
  // The kind each tab's press hands on with its result.
  const struct {
    TYPE tab;
    BT kind;
  } tabs[] = {{TYPE::Recommend, BT::Recommend}, {TYPE::Special, BT::Special}, {TYPE::RhythmPoint, BT::NONE},
              {TYPE::Headphone, BT::NONE},      {TYPE::CardPack, BT::CardPack}};
  const struct {
    int32_t code;
    const char* notice;
    std::optional<TYPE> to;  // none: the tab it was bought on
  } results[] = {{1000, "bought", std::nullopt},
                 {-6007, "item changed", std::nullopt},
                 {-6018, "failed", std::nullopt},
                 {-6001, "no diamonds", TYPE::Diamond},
                 {-6004, "no rhythm points", TYPE::RhythmPoint}};
  // Runs 5 tabs by 5 results. The rhythm-point and headphone tabs hand on NONE as their kind, yet
  // must come back like the others.
  for (const auto& t : tabs)
    for (const auto& r : results) {
      SCOPED_TRACE(std::to_string(static_cast<int32_t>(t.tab)) + " / " + std::to_string(r.code));
      StorePopup* store = OpenStore(t.tab);
      ASSERT_TRUE(store);
      // DoBuyResult is called directly, without a purchase, so the hiding that a real press does
      // has to be done here. The wait below then shows that the result brings the store back.
      store->Hide();
      StoreAssist::Instance()->DoBuyResult(store, 0, r.code, std::nullopt, false, false, false, -1,
                                           static_cast<int32_t>(t.kind));
      EXPECT_EQ(PressOk(), r.notice);
      ASSERT_TRUE(Until([&] { return store->IsStoreShown(); }));
      // value_or keeps the starting tab for results without a target; a shortage overrides it, so
      // -6001 on the CardPack tab ends on Diamond.
      EXPECT_EQ(store->Type(), r.to.value_or(t.tab));
      EXPECT_EQ(Front(), nullptr);
      store->Close();
      Frames(3);
    }
}

TEST_F(StoreScreenTest, ACardPackOneCardBeyondTheRoomIsRefusedForTheExpansionAndOneThatFitsIsBought) {
  const auto& packs = CardStoreControl::DisplayList();
  ASSERT_FALSE(packs.empty());
  // The room a purchase takes: the pack's cards, its bonus cards and the cards already held. With
  // 5 + 1 in the pack and 10 held, for instance, 15 places are refused and 16 suffice.
  const int64_t needs = packs[0]->Quantity() + packs[0]->BonusQuantity() + InventoryControl::CardMapCount();
  const struct {
    int64_t room;
    const char* notice;
    TYPE to;
    int64_t bought;
  } cases[] = {{needs - 1, "inventory full", TYPE::InvenExpand, 0}, {needs, "bought", TYPE::CardPack, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    Balances(0, 1000, 0, 1000, 0);
    UserControl::SetCardInvenMaxCount(static_cast<int32_t>(c.room));
    StorePopup* store = OpenStore(TYPE::CardPack);
    ASSERT_TRUE(store);
    const int64_t rows = Purchases();
    StoreAssist::Instance()->OnBuyCardPack(store, 0, true);
    PressOk();  // the confirmation
    EXPECT_EQ(PressOk(), c.notice);
    ASSERT_TRUE(Until([&] { return store->IsStoreShown(); }));
    EXPECT_EQ(store->Type(), c.to);
    EXPECT_EQ(Purchases(), rows + c.bought);
    store->Close();
    Frames(3);
  }
}

// The purchase's reward popups answer whether the player uses the bought
// ticket there: used at once, the ticket's choice opens in place of the
// success notice, and the store comes back when it closes; kept, the notice
// shows.
TEST_F(StoreScreenTest, ASelectableTicketUsedAtOnceSkipsTheSuccessNotice) {
  using F = ViewControl::Features;
  // The ticket's choice needs this table, so it is opened with its control and the popup's
  // templates before the store. The unary plus turns the key lambda into a plain function pointer.
  cardtest::OpenTable<int32_t, SelectCardData>(cardtest::ContentTable("SelectCardData"),
                                               +[](const SelectCardData& v) { return v.code32; }, "SelectCardData");
  SelectCardControl::Open();
  RegisterChangeGroupTemplates();
  // A destructor runs on a failed ASSERT as well, so neither the hook, which captures loop
  // variables by reference, nor the tables reach the next test. Storage is closed last, after the
  // control that was opened on it.
  struct Closing {
    ~Closing() {
      F::DeliverRewards = nullptr;
      SelectGroupAssist::Close();
      SelectCardControl::Close();
      Storage<int32_t, SelectCardData>::Close();
    }
  } closing;
  const auto& list = SpecialStoreControl::DisplayList();
  int32_t ticket = -1;
  for (size_t i = 0; i < list.size() && ticket < 0; ++i)
    if (list[i]->PaymentCat() == PaymentCategory::SELECT_CARD) ticket = static_cast<int32_t>(i);
  ASSERT_GE(ticket, 0);
  UserControl::SetCardInvenMaxCount(500);
  for (const bool useNow : {true, false}) {
    SCOPED_TRACE(useNow ? "used at once" : "kept");
    int deliveries = 0;
    // Stands for the reward popups: it answers at once with the choice under test and counts a
    // delivery when there is something granted.
    F::DeliverRewards = [&deliveries, useNow](const std::vector<std::any>& grants, const ViewControl::PurchaseDoneParam&,
                                              ViewControl::FlagCallback done) {
      deliveries += grants.empty() ? 0 : 1;
      done(useNow);
    };
    Balances(0, 1000, 0, 0, 1000);  // the ticket's price is in either currency
    StorePopup* store = OpenStore(TYPE::Special);
    ASSERT_TRUE(store);
    const int64_t rows = Purchases();
    StoreAssist::Instance()->OnBuySpecial(store, ticket);
    PressOk();  // the confirmation
    // All three must hold: the server has stored the purchase, the rewards were handed over and
    // the indicator is gone. The ten further frames give a notice that should not appear the time
    // to do so.
    ASSERT_TRUE(Until([&] { return Purchases() == rows + 1 && deliveries == 1 && !LoadingIndicator::IsActive(); }));
    Frames(10);
    if (useNow) {
      // Straight to the ticket's choice over the hidden store: no notice.
      auto* choice = dynamic_cast<ChangeGroupPopup*>(AwaitFront());
      ASSERT_TRUE(choice);
      EXPECT_FALSE(store->IsStoreShown());
      choice->OnX();
      Frames(3);
      EXPECT_EQ(Front(), nullptr);
    } else {
      EXPECT_EQ(PressOk(), "bought");
    }
    ASSERT_TRUE(Until([&] { return store->IsStoreShown(); }));
    // Each currency starts at 1000 and the price is taken from one of them, so the sum falls by
    // the price whichever it was.
    EXPECT_EQ(UserControl::Diamond() + UserControl::VintreCoin(), 2000 - *list[static_cast<size_t>(ticket)]->Price1());
    store->Close();
    Frames(3);
  }
}

TEST_F(StoreScreenTest, CountdownTexts) {
  // A day or more shows days and hours, an hour or more hours and minutes, less than that minutes
  // and seconds. 98400 s is 1 day, 3 hours and 20 minutes, and the 20 minutes are dropped: "D1
  // H3".
  const struct {
    int64_t seconds;
    const char* text;
  } cases[] = {
      {86400 + 3 * 3600 + 20 * 60, "D1 H3"}, {86400, "D1 H0"},  {86399, "H23 M59 left until the end"},
      {3600, "H1 M0 left until the end"},                       {59 * 60 + 5, "M59 S5"}, {0, "M0 S0"},
  };
  // TimeSpan counts ticks of 100 ns, hence 10'000'000 to a second.
  for (const auto& c : cases)
    EXPECT_EQ(StoreAssist::GetTimeString(TimeSpan(c.seconds * 10'000'000)), c.text) << c.seconds;
}

TEST_F(StoreScreenTest, GridPlaceByRowCount) {
  // The widths fit columns of two items at 350 each: 5 items need 3 columns, 1050; 9 need 5, 1750;
  // 12 need 6, 2100. Except for the empty list, the offset is half of what the width lacks to
  // 1750, so it turns negative at 12.
  const struct {
    int32_t n;
    float offset, width;
    bool elastic;
  } cases[] = {{0, 350, 0, false}, {5, 350, 1050, false}, {9, 0, 1750, true}, {12, -175, 2100, true}};
  for (const auto& c : cases) {
    const auto g = StorePopup::GridLayoutFor(c.n);
    EXPECT_EQ(g.offset, c.offset) << c.n;
    EXPECT_EQ(g.width, c.width) << c.n;
    EXPECT_EQ(g.elastic, c.elastic) << c.n;
  }
}

TEST_F(StoreScreenTest, TheExpansionOfferAndItsLastStep) {
  // The capacity of 100 and the step count of 15 are set apart: the first is the figure shown as
  // the present one, the second selects the next step and its price.
  UserControl::SetCardInvenMaxCount(100);
  UserControl::SetCardInvenExpandCount(15);
  auto p = StoreAssist::GetInvenExpandParam();
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->isPriceMax);
  EXPECT_EQ(p->price, "80");
  EXPECT_EQ(p->currentQuantity, "100 up to 135");  // the steps from 15 on: 10 + 5 and 20
  UserControl::SetCardInvenExpandCount(50);
  p = StoreAssist::GetInvenExpandParam();
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->isPriceMax);
  EXPECT_EQ(p->priceMax, "MAX");
  EXPECT_EQ(p->productPath, CardInvenExpandStoreControl::First()->ProductImagePath());
}

TEST_F(StoreScreenTest, OpensOnEachTabWithItsRows) {
  StorePopup* store = OpenStore(TYPE::Special);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Type(), TYPE::Special);
  EXPECT_EQ(store->ItemParamCount(), SpecialStoreControl::DisplayList().size());
  // Presses the tabs in turn and checks all of them after a press, so a tab left visible behind
  // the new one is caught.
  for (int32_t tab = 0; tab < StorePopup::kTabCount; ++tab) {
    store->OnMenu(store->menus[static_cast<size_t>(tab)].tabButton.get());
    EXPECT_EQ(static_cast<int32_t>(store->Type()), tab);
    for (int32_t other = 0; other < StorePopup::kTabCount; ++other) {
      const auto& m = store->menus[static_cast<size_t>(other)];
      EXPECT_EQ(m.ItemBase->activeSelf(), other == tab);
      EXPECT_EQ(m.stateObjs[1]->activeSelf(), other == tab);
    }
  }
  store->SetState(TYPE::CardPack);
  size_t shown = 0;
  for (auto& item : store->menu(TYPE::CardPack).Items) shown += item->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, CardStoreControl::DisplayList().size());
  store->Close();
  Frames(3);
  EXPECT_EQ(closed_, 1);
  EXPECT_FALSE(StoreAssist::IsViewingStore());
}

// The recommended list starts right of the point-reward panel (its width and
// 30 more) while rewards are held, and at the tab's left edge without them.
TEST_F(StoreScreenTest, TheRecommendedListMakesRoomForThePointRewardPanel) {
  StorePopup* store = OpenStore(TYPE::Recommend);
  ASSERT_TRUE(store);
  auto* mask = dynamic_cast<engine::RectTransform*>(store->menu(TYPE::Recommend).ItemBase->transform()->Find("Mask"));
  auto* panel = dynamic_cast<engine::RectTransform*>(store->pointRewardPanel->transform());
  ASSERT_TRUE(mask && panel);
  ASSERT_FALSE(StoreAssist::HasPointRewards());  // the sample player holds none yet
  EXPECT_FALSE(store->pointRewardPanel->activeSelf());
  EXPECT_FLOAT_EQ(mask->offsetMin().x, 0);

  PointRewardControl::SetPointRewardInfo({40}, {{}}, {0});
  // The rewards arrived after the tab was drawn, so the tab is set again to lay the list out anew.
  store->SetState(TYPE::Recommend);
  EXPECT_TRUE(store->pointRewardPanel->activeSelf());
  EXPECT_GT(panel->sizeDelta().x, 0);
  EXPECT_FLOAT_EQ(mask->offsetMin().x, panel->sizeDelta().x + 30);
  PointRewardControl::ClearInfo();
}

TEST_F(StoreScreenTest, BuyingARecommendedItemLowersTheBalancesOnBothSides) {
  const vocabulary::Recorder recorded;
  // 500 diamonds against a price of 300 leave 200, which is compared in three places: the client's
  // balance, the server's and the text drawn in the store.
  Balances(0, 500, 0, 0, 0);
  StorePopup* store = OpenStore(TYPE::Recommend);
  ASSERT_TRUE(store);
  EXPECT_EQ(Text(store->diamond), "500");
  const int64_t rows = Purchases();
  // Row code 1: 300 diamonds.
  StoreAssist::Instance()->OnBuyRecommend(store, 0);
  Popup* confirm = AwaitFront();
  ASSERT_TRUE(confirm);
  Frames(2);
  const auto* params = dynamic_cast<const ViewControl::StoreBuyParams*>(confirm->GetParam());
  ASSERT_TRUE(params);
  // any_cast throws unless the stored type is exactly this shared pointer, so a press that packs
  // another type fails the test here.
  const auto contents = std::any_cast<std::shared_ptr<StoreBuyContents>>(params->extraData);
  EXPECT_EQ(contents->type, StoreBuyContents::TYPE::Recommend);
  EXPECT_EQ(contents->price, "300");
  EXPECT_FALSE(contents->isGift);
  EXPECT_EQ(params->messageHeight, 178);
  // The recommended view draws the row; no gift is offered, so OK stands alone in the middle.
  auto* view = dynamic_cast<StoreBuyConfirmPopup*>(confirm);
  ASSERT_TRUE(view);
  EXPECT_TRUE(dynamic_cast<RecommendStoreItem*>(view->ShownView()));
  EXPECT_EQ(Text(view->ShownView()->textPrice), "300");
  EXPECT_FALSE(view->GiftShown());
  EXPECT_EQ(engine::ui::RectOf(*view->btnOk.gameObject.get())->anchoredPosition().x, 0);
  EXPECT_FALSE(store->IsStoreShown());
  // The first OK confirms and sends the request; the second answers the result notice, which
  // AwaitFront waits for.
  PressOk();
  EXPECT_EQ(PressOk(), "bought");
  ASSERT_TRUE(Until([&] { return store->IsStoreShown(); }));
  EXPECT_EQ(UserControl::Diamond(), 200);
  // The server keeps free and paid diamonds apart, and the sum is compared, so the test does not
  // depend on which part is spent first.
  EXPECT_EQ(Server("freeDiamond") + Server("diamond"), 200);
  EXPECT_EQ(Purchases(), rows + 1);
  EXPECT_EQ(Text(store->diamond), "200");
  EXPECT_TRUE(recorded.Sent("01_economy/05_useDiamond"));
  EXPECT_EQ(recorded.Outside(), std::vector<std::string>{});
}

// Every price of the store names its currency, and a recommended row's
// decimal price reads as the amount its purchase takes.
TEST_F(StoreScreenTest, EveryPriceShowsItsCurrencyAndTheAmountTaken) {
  ASSERT_NO_FATAL_FAILURE(OpenGameMoneyStores());
  using Cash = StoreItem::Currency;
  const auto& recommended = RecommendStoreControl::DisplayList();
  const auto rows = StoreAssist::GetRecommendParams();
  ASSERT_EQ(rows.size(), recommended.size());
  // Records that the 120.5 row was met; without it the rounding check would pass unnoticed if the
  // sample lost that row.
  bool sawHalf = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(recommended[i]->Code());
    // Payment types 1 and 2 are both shown as diamonds; the rest of this list is shown as rhythm
    // points.
    const bool diamonds = recommended[i]->PaymentType() == 1 || recommended[i]->PaymentType() == 2;
    EXPECT_EQ(rows[i]->currency, diamonds ? Cash::Diamond : Cash::RhythmPoint);
    EXPECT_EQ(rows[i]->price, std::to_string(StoreControl::RecommendPrice(recommended[i]->Price())));
    // An exact comparison works here: 120.5 has an exact binary form. RecommendPrice rounds it up
    // to 121.
    if (recommended[i]->Price() == 120.5) {
      sawHalf = true;
      EXPECT_EQ(rows[i]->price, "121");
    }
  }
  EXPECT_TRUE(sawHalf) << "the sample's headphone row of 120.5";
  for (const auto& list : {StoreAssist::GetRhythmPointParams(), StoreAssist::GetHeadphoneParams()}) {
    ASSERT_FALSE(list.empty());
    for (const auto& p : list) EXPECT_EQ(p->currency, Cash::Diamond);
  }
  const auto& packs = CardStoreControl::DisplayList();
  const auto packRows = StoreAssist::GetCardPackParams();
  for (size_t i = 0; i < packRows.size(); ++i)
    EXPECT_EQ(packRows[i]->currency, packs[i]->PaymentCat() == PaymentCategory::CARD_PACK_NORMAL ? Cash::RhythmPoint : Cash::Diamond)
        << packs[i]->Code();
  const auto& special = SpecialStoreControl::DisplayList();
  const auto specialRows = StoreAssist::GetSpecialParams();
  for (size_t i = 0; i < specialRows.size(); ++i) {
    if (!special[i]->Payment1() || !special[i]->Price1()) continue;
    EXPECT_EQ(specialRows[i]->currency, StoreControl::GetCashType(*special[i]->Payment1())) << special[i]->Code();
  }
  ASSERT_TRUE(StoreAssist::GetInvenExpandParam());
  EXPECT_EQ(StoreAssist::GetInvenExpandParam()->currency, Cash::Diamond);

  // The drawn rows of a grid tab show the currency's picture beside the price.
  StorePopup* store = OpenStore(TYPE::CardPack);
  ASSERT_TRUE(store);
  ASSERT_FALSE(packs.empty());
  // Compares the drawn items, not the params: the picture has to be active and be the one that
  // belongs to the pack's currency.
  for (size_t i = 0; i < packs.size(); ++i) {
    StoreItem* item = store->menu(TYPE::CardPack).Items[i].get();
    ASSERT_TRUE(item && item->priceIcon);
    EXPECT_FALSE(Text(item->textPrice).empty());
    EXPECT_TRUE(item->priceIcon->gameObject()->activeSelf());
    EXPECT_EQ(item->priceIcon->sprite(), CurrencySprite(StoreControl::CardPackCurrency(*packs[i]))) << packs[i]->Code();
  }
}

// The recommended headphones of 120.5 rhythm points read 121 in their
// confirmation, in rhythm points, and their purchase takes 121 on both sides.
TEST_F(StoreScreenTest, TheRecommendedHalfPriceReadsAsTheAmountItsPurchaseTakes) {
  // Rhythm points alone are given, so a purchase charged in diamonds would be refused. 200 - 121
  // leaves 79 on both sides.
  Balances(0, 0, 0, 200, 0);
  StorePopup* store = OpenStore(TYPE::Recommend);
  ASSERT_TRUE(store);
  const auto& list = RecommendStoreControl::DisplayList();
  int32_t index = -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->Price() == 120.5) index = static_cast<int32_t>(i);
  ASSERT_GE(index, 0);
  StoreAssist::Instance()->OnBuyRecommend(store, index);
  auto* confirm = dynamic_cast<StoreBuyConfirmPopup*>(AwaitFront());
  ASSERT_TRUE(confirm);
  Frames(2);
  EXPECT_EQ(Text(confirm->ShownView()->textPrice), "121");
  ASSERT_TRUE(confirm->ShownView()->priceIcon);
  EXPECT_TRUE(confirm->ShownView()->priceIcon->gameObject()->activeSelf());
  EXPECT_EQ(confirm->ShownView()->priceIcon->sprite(), CurrencySprite(StoreItem::Currency::RhythmPoint));
  PressOk();
  PressOk();
  ASSERT_TRUE(Until([&] { return store->IsStoreShown(); }));
  EXPECT_EQ(UserControl::RhythmPoint(), 200 - 121);
  EXPECT_EQ(Server("freeRhythmPoint") + Server("rhythmPoint"), 200 - 121);
}

// The confirmations of the rows paid with diamonds (rhythm points,
// headphones, premium card packs) offer the gift button, which opens the
// gift screen; a pack paid with rhythm points offers none.
TEST_F(StoreScreenTest, DiamondPaidRowsOfferTheGiftButtonWhichOpensTheGiftScreen) {
  ASSERT_NO_FATAL_FAILURE(OpenGameMoneyStores());
  Balances(0, 500, 0, 0, 0);
  StorePopup* store = OpenStore(TYPE::RhythmPoint);
  ASSERT_TRUE(store);
  // The conditional expression names one of the two variables, and the assignment goes to it, so
  // the last pack of either kind is kept.
  int32_t normalPack = -1, premiumPack = -1;
  const auto& packs = CardStoreControl::DisplayList();
  for (size_t i = 0; i < packs.size(); ++i)
    (packs[i]->PaymentCat() == PaymentCategory::CARD_PACK_NORMAL ? normalPack : premiumPack) = static_cast<int32_t>(i);
  ASSERT_GE(normalPack, 0);
  ASSERT_GE(premiumPack, 0);
  struct Row {
    const char* name;
    std::function<void()> press;
    bool gift;
  };
  const Row rows[] = {
      {"rhythm points", [store] { StoreAssist::Instance()->OnBuyRhythmPoint(store, 0); }, true},
      {"headphones", [store] { StoreAssist::Instance()->OnBuyHeadphone(store, 0); }, true},
      {"premium pack", [&] { StoreAssist::Instance()->OnBuyCardPack(store, premiumPack, true); }, true},
      {"normal pack", [&] { StoreAssist::Instance()->OnBuyCardPack(store, normalPack, true); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.press();
    auto* confirm = dynamic_cast<StoreBuyConfirmPopup*>(AwaitFront());
    ASSERT_TRUE(confirm);
    Frames(2);
    EXPECT_EQ(confirm->GiftShown(), row.gift);
    confirm->OnX();
    Frames(3);
    ASSERT_TRUE(Until([&] { return store->IsStoreShown(); }));
  }
  StoreAssist::Instance()->OnBuyRhythmPoint(store, 0);
  auto* confirm = dynamic_cast<StoreBuyConfirmPopup*>(AwaitFront());
  ASSERT_TRUE(confirm);
  Frames(2);
  ASSERT_TRUE(confirm->GiftShown());
  // Goes through the button's click event and not the handler, so the wiring of the button is
  // tested as well.
  confirm->btnGift->GetComponent<engine::Button>()->onClick().Invoke();
  ASSERT_TRUE(Until([] {
    for (Popup* p : Popup::Opened())
      if (dynamic_cast<StoreSendPopup*>(p) && p->IsOpened()) return true;
    return false;
  }));
  for (Popup* p : Popup::Opened())
    if (auto* send = dynamic_cast<StoreSendPopup*>(p)) send->OnX();
  Frames(3);
  ASSERT_TRUE(Until([&] { return store->IsStoreShown(); }));
  EXPECT_FALSE(confirm->IsOpened()) << "the gift screen's end closes the confirmation";
}

TEST_F(StoreScreenTest, ALimitedRowSoldOutMeanwhileIsRefusedAndChangesNothing) {
  Balances(0, 500, 0, 0, 0);
  StorePopup* store = OpenStore(TYPE::Recommend);
  ASSERT_TRUE(store);
  const auto& list = RecommendStoreControl::DisplayList();
  int32_t limited = -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->Code() == 3) limited = static_cast<int32_t>(i);
  ASSERT_GE(limited, 0);
  // The client last heard of the whole stock; while the store is open
  // another player buys all 5.
  (*StoreControl::LimitedCountMap())[3] = 5;
  // Writes the purchases straight into the server's database under the other player's id; they
  // exhaust the stock of 5, while the client's map above still says 5.
  for (int i = 0; i < 5; ++i) {
    const std::string sql = "INSERT INTO store_purchase (owner, store, code, receiver, created_at) VALUES (" +
                            std::to_string(other_.objectId) + ", 'recommend', 3, NULL, 0)";
    ASSERT_EQ(sqlite3_exec(server_->State().db(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  const int64_t rows = Purchases();
  StoreAssist::Instance()->OnBuyRecommend(store, limited);
  ASSERT_TRUE(AwaitFront());
  PressOk();  // the confirmation
  EXPECT_EQ(PressOk(), "failed");
  ASSERT_TRUE(Until([&] { return store->IsStoreShown(); }));
  EXPECT_EQ(UserControl::Diamond(), 500);
  // A refusal must leave balances, purchase rows and the player's own count untouched, and must
  // not end the store flow: closed_ stays 0.
  EXPECT_EQ(Server("freeDiamond") + Server("diamond"), 500);
  EXPECT_EQ(Purchases(), rows);
  EXPECT_EQ(StoreControl::FindCount(3), 0);
  EXPECT_EQ(closed_, 0);
}

TEST_F(StoreScreenTest, FoldingALargeRowTwiceOpensThenClosesItsChildren) {
  StorePopup* store = OpenStore(TYPE::Special);
  ASSERT_TRUE(store);
  // Looks the cell up again for every use: cells are refilled when the list changes, so a pointer
  // kept from before may show another row. Cells with a negative dataIndex hold no row.
  auto largeCell = [&]() -> engine::GameObject* {
    for (auto* cell : store->gameObject()->GetComponentsInChildren<StoreCellView>())
      if (const auto* item = dynamic_cast<const SpecialStoreItem*>(cell->Item());
          item && cell->dataIndex >= 0 && item->Category() == PaymentCategory::SELECT_CARD_SELECTED_ARTIST_LARGE)
        return cell->gameObject();
    return nullptr;
  };
  const auto& list = SpecialStoreControl::DisplayList();
  int32_t at = -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->PaymentCat() == PaymentCategory::SELECT_CARD_SELECTED_ARTIST_LARGE) at = static_cast<int32_t>(i);
  ASSERT_GE(at, 0);
  // Refills the tab with the large row's index, and the wait that follows lasts until a cell shows
  // that row.
  store->SetItems(TYPE::Special, false, true, at);
  ASSERT_TRUE(Until([&] { return largeCell() != nullptr; }));
  const size_t folded = store->ItemParamCount();
  store->OnClickCellButton(23, largeCell());
  EXPECT_TRUE(store->LargeState(PaymentCategory::SELECT_CARD_SELECTED_ARTIST_LARGE));
  EXPECT_GT(store->ItemParamCount(), folded);  // its children are listed under it
  // The first press changed the list, so the cell has to be shown and found again before the
  // second press.
  ASSERT_TRUE(Until([&] { return largeCell() != nullptr; }));
  store->OnClickCellButton(23, largeCell());
  EXPECT_FALSE(store->LargeState(PaymentCategory::SELECT_CARD_SELECTED_ARTIST_LARGE));
  EXPECT_EQ(store->ItemParamCount(), folded);
}

TEST_F(StoreScreenTest, ShortagesReturnOnTheirTab) {
  const struct {
    const char* name;
    std::function<void(StorePopup*)> press;
    int32_t balances[5];
    std::string notice;
    TYPE tab;
    int32_t clientDiamonds = -1;  // when set, what the client believes it holds
  } cases[] = {
      {"rhythm points short on the recommended tab", [](StorePopup* s) { StoreAssist::Instance()->OnBuyRecommend(s, 1); },
       {0, 500, 0, 10, 0}, "no rhythm points", TYPE::RhythmPoint},
      {"diamonds short on the recommended tab", [](StorePopup* s) { StoreAssist::Instance()->OnBuyRecommend(s, 0); },
       {0, 10, 0, 0, 0}, "no diamonds", TYPE::Diamond},
      {"the expansion's diamonds, checked before any request", [](StorePopup* s) {
         StoreAssist::Instance()->OnBuyInvenExpand(s, 0);
       }, {0, 10, 0, 0, 0}, "no diamonds", TYPE::Diamond},
      {"the expansion's diamonds, refused by the server", [](StorePopup* s) {
         StoreAssist::Instance()->OnBuyInvenExpand(s, 0);
       }, {0, 10, 0, 0, 0}, "no diamonds", TYPE::Diamond, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Balances(c.balances[0], c.balances[1], c.balances[2], c.balances[3], c.balances[4]);
    // Makes client and server disagree: the server holds 10 while the client believes in 100. The
    // client's own check then passes and the refusal has to come from the server.
    if (c.clientDiamonds >= 0) UserControl::SetPaidDiamond(c.clientDiamonds);
    UserControl::SetCardInvenExpandCount(0);
    StorePopup* store = OpenStore(TYPE::Recommend);
    ASSERT_TRUE(store);
    const int64_t rows = Purchases();
    c.press(store);
    PressOk();  // the confirmation
    EXPECT_EQ(PressOk(), c.notice);
    ASSERT_TRUE(Until([&] { return store->IsStoreShown(); }));
    EXPECT_EQ(store->Type(), c.tab);
    EXPECT_EQ(Purchases(), rows);
    // In the last case the client keeps its 100 after the refusal and the server its 10, so the
    // two are compared with different values.
    EXPECT_EQ(UserControl::Diamond(), c.clientDiamonds >= 0 ? c.clientDiamonds : c.balances[0] + c.balances[1]);
    EXPECT_EQ(Server("freeDiamond") + Server("diamond"), c.balances[0] + c.balances[1]);
    store->Close();
    Frames(3);
  }
}

TEST_F(StoreScreenTest, TheExpansionBuysAStepAndShowsTheNewCapacity) {
  Balances(0, 100, 0, 0, 0);
  UserControl::SetCardInvenMaxCount(100);
  UserControl::SetCardInvenExpandCount(0);
  StorePopup* store = OpenStore(TYPE::InvenExpand);
  ASSERT_TRUE(store);
  store->OnClickGrid(TYPE::InvenExpand, store->menu(TYPE::InvenExpand).Buttons[0].get());
  PressOk();
  EXPECT_EQ(PressOk(), "bought");
  ASSERT_TRUE(Until([&] { return store->IsStoreShown(); }));
  // The first step costs 50 and adds 15: 100 places become 115 and 100 diamonds become 50. The
  // next offer of 150 adds the same 35 places as the offer in TheExpansionOfferAndItsLastStep.
  EXPECT_EQ(UserControl::CardInvenMaxCount(), 115);
  EXPECT_EQ(UserControl::Diamond(), 50);
  const auto* item = dynamic_cast<InvenExpandStoreItem*>(store->menu(TYPE::InvenExpand).Items[0].get());
  EXPECT_EQ(Text(item->currentQuantity), "115 up to 150");
}

// The odds button: the page named by the URL table's entry that locale text
// 90000003 gives in Traditional Chinese, else in Japanese, kept as the
// game's odds address and opened through the router's in-app web view; the
// pop-up store button outside Traditional Chinese: the page of locale text
// 63214999, the same way.
TEST_F(StoreScreenTest, TheOddsAndPopUpStoreButtonsOpenTheTablesPagesThroughTheRouter) {
  // Locale text 90000003 holds a code of the URL table that differs by column. koKR has 7000 of
  // its own, yet its case below expects the page of 7001, so reading the column of the language in
  // use would fail the test.
  std::string locale =
      "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n"
      ",90000003,7000,7001,7002,,,,\n,63214999,7010,7010,7010,,,,\n";
  ASSERT_TRUE(LocaleControl::OpenFromTexts(locale, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                           "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
  auto row = [](int64_t code, const char* url) {
    auto r = std::make_shared<URLs>();
    r->code64 = code;
    r->url = url;
    r->isExist = true;
    return r;
  };
  Storage<int64_t, URLs>::Open({row(7000, "https://www.glintnova.example/odds_ko.html"),
                                row(7001, "https://www.glintnova.example/odds_ja.html"),
                                row(7002, "https://www.glintnova.example/odds_tw.html"),
                                row(7010, "https://www.glintnova.example/popup_store.html")},
                               [](const URLs& u) { return u.code64; }, "Asset");
  URLsControl::Open();
  std::vector<std::pair<std::string, bool>> opened;
  const UriTargets saved = UriExecuteControl::Targets();
  // Puts the router's targets back and closes the table on every way out, a failed ASSERT
  // included; one of the targets set below captures a local by reference.
  struct Closing {
    UriTargets saved;
    ~Closing() {
      UriExecuteControl::Targets() = saved;
      URLsControl::Close();
      Storage<int64_t, URLs>::Close();
      NetworkControl::SetProbabilityUrl("");
    }
  } closing{saved};
  // Online at once and no waiting: the router then calls openWeb within the press, and the test
  // can look at the result without running frames.
  UriExecuteControl::Targets().isOnline = [] { return true; };
  UriExecuteControl::Targets().wait = [](float, UriTargets::Done done) { done(); };
  // Records the address and the flag instead of opening a page; false is the in-app view.
  UriExecuteControl::Targets().openWeb = [&opened](const std::string& url, bool external) {
    opened.emplace_back(url, external);
  };
  StorePopup* store = OpenStore(TYPE::Recommend);
  ASSERT_TRUE(store);
  const struct {
    Language language;
    const char* page;
  } cases[] = {{Language::enUS, "https://www.glintnova.example/odds_ja.html"},
               {Language::esES, "https://www.glintnova.example/odds_tw.html"},
               {Language::koKR, "https://www.glintnova.example/odds_ja.html"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    LocaleControl::SetLanguageCode(c.language);
    // The list is emptied for each language, so the comparison also shows that a press opens a
    // single page.
    opened.clear();
    StoreAssist::Instance()->OnClickedProbability();
    EXPECT_EQ(NetworkControl::ProbabilityUrl(), c.page);
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, bool>>{{c.page, false}}));
  }
  // Outside Traditional Chinese the pop-up store button opens its page the same way.
  LocaleControl::SetLanguageCode(Language::enUS);
  opened.clear();
  StoreAssist::Instance()->OnClickedPopupStore();
  EXPECT_EQ(opened, (std::vector<std::pair<std::string, bool>>{{"https://www.glintnova.example/popup_store.html", false}}));
  EXPECT_TRUE(store->IsStoreShown());
  // In Traditional Chinese it opens no page but the package list, over the
  // hidden store, which shows again once the list has ended (here at once:
  // nothing is on sale).
  LocaleControl::SetLanguageCode(Language::esES);
  opened.clear();
  StoreAssist::Instance()->OnClickedPopupStore();
  for (int i = 0; i < 60 && !store->IsStoreShown(); ++i) Frames(1);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(store->IsStoreShown());
}

// The offerwall button asks for the date of birth first, over the hidden
// store; the store shows again whatever the answer.
TEST_F(StoreScreenTest, TheOfferwallButtonAsksForTheDateOfBirthFirst) {
  using F = ViewControl::Features;
  struct Closing {
    ~Closing() {
      F::IsDateOfBirth = nullptr;
      F::OpenDateOfBirth = nullptr;
    }
  } closing;
  StorePopup* store = OpenStore(TYPE::Recommend);
  ASSERT_TRUE(store);
  bool known = false, answer = false, shownWhileAsked = true;
  int asked = 0;
  F::IsDateOfBirth = [&known] { return known; };
  F::OpenDateOfBirth = [&](ViewControl::FlagCallback done) {
    ++asked;
    // Looked at during the question, as the store is shown again by the time the press has been
    // handled.
    shownWhileAsked = store->IsStoreShown();
    known = answer;
    done(answer);
  };
  // The refusal has to come first: it leaves known false, so the second pass asks again. After a
  // given date known is true, and a further pass could not expect the question.
  for (const bool given : {false, true}) {
    SCOPED_TRACE(given ? "given" : "refused");
    answer = given;
    asked = 0;
    StoreAssist::Instance()->OnClickedAdOfferwall();
    Frames(5);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(shownWhileAsked);
    EXPECT_TRUE(store->IsStoreShown());
  }
}

TEST_F(StoreScreenTest, PressesThatNameNoRowDoNothing) {
  StorePopup* store = OpenStore(TYPE::Recommend);
  ASSERT_TRUE(store);
  // The first index past the recommended list, used with 40 added; tab 1 gets 999 instead. None of
  // these may open a popup or hide the store.
  const int32_t past = static_cast<int32_t>(RecommendStoreControl::DisplayList().size());
  // The expansion tab buys its next step whatever the index: it is left out.
  for (int32_t tab : {0, 1, 3, 4, 5, 7, 8}) StoreAssist::Instance()->OnItemClicked(store, tab == 1 ? 999 : past + 40, tab);
  StoreAssist::Instance()->OnItemClicked(store, 0, static_cast<int32_t>(TYPE::Diamond));  // diamonds are not sold here
  StoreAssist::Instance()->OnItemClicked(store, -1, 0);
  // A popup would need some frames to appear, so the checks wait before they conclude that none
  // came.
  Frames(20);
  EXPECT_EQ(Front(), nullptr);
  EXPECT_TRUE(store->IsStoreShown());
}

TEST_F(StoreScreenTest, TwoFastSpecialPressesOpenOneConfirmation) {
  StorePopup* store = OpenStore(TYPE::Special);
  ASSERT_TRUE(store);
  // The second press comes before a frame has run and names another row, so it must be refused for
  // the purchase under way and not for being the same item.
  StoreAssist::Instance()->OnBuySpecial(store, 0);
  StoreAssist::Instance()->OnBuySpecial(store, 1);
  ASSERT_TRUE(AwaitFront());
  Frames(10);
  int confirmations = 0;
  for (Popup* p : Popup::Opened())
    if (p && p->IsOpened() && dynamic_cast<const ViewControl::StoreBuyParams*>(p->GetParam())) ++confirmations;
  EXPECT_EQ(confirmations, 1);
  Front()->OnX();
  Frames(3);
  // Cancelling must clear the flag, as the tab would otherwise refuse further purchases.
  EXPECT_FALSE(StoreAssist::Instance()->isBuying);
  EXPECT_TRUE(store->IsStoreShown());
}

// A special item with two prices sends one economy event per price once the
// buy went through.
TEST_F(StoreScreenTest, ATwoPricedSpecialItemSendsOneEventPerPrice) {
  const vocabulary::Recorder recorded;
  Balances(0, 0, 0, 0, 300);
  StorePopup* store = OpenStore(TYPE::Special);
  ASSERT_TRUE(store);
  int32_t index = -1;
  const auto& list = SpecialStoreControl::DisplayList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->Code() == 12) index = static_cast<int32_t>(i);  // the sample's row of two coin prices, 100 each
  ASSERT_GE(index, 0);
  // The count is compared as a difference, since opening the store may have sent events before.
  const int32_t before = TrackingControl::EventCount();
  StoreAssist::Instance()->OnBuySpecial(store, index);
  PressOk();  // the confirmation
  EXPECT_EQ(PressOk(), "bought");
  // Two prices of 100 make two events, not one of 200, and 300 coins end at 100.
  EXPECT_EQ(TrackingControl::EventCount(), before + 2);
  EXPECT_EQ(TrackingControl::LastEvent().category, "01_economy");
  EXPECT_EQ(TrackingControl::LastEvent().name, "13_useVintreCoin");
  EXPECT_EQ(TrackingControl::LastEvent().value1, 100);
  EXPECT_EQ(UserControl::VintreCoin(), 100);
  EXPECT_TRUE(recorded.Sent("01_economy/13_useVintreCoin"));
  EXPECT_EQ(recorded.Outside(), std::vector<std::string>{});
}

// The buttons of a special row follow its kind: a theme changer or material
// pack offers use only when one is held, a select card always, a jump-up
// ticket its second buy button, a large row folds instead of selling.
TEST_F(StoreScreenTest, TheSpecialButtonSetsFollowTheKind) {
  StorePopup* store = OpenStore(TYPE::Special);
  ASSERT_TRUE(store);
  // The rows are picked by their code in the sample, and the expected flags hold for a player who
  // holds none of the tickets. isInventory is expected to be the opposite of large in every case.
  const struct {
    int16_t code;
    const char* kind;
    bool use, use2, buy2, large;
  } cases[] = {
      {1, "theme changer, none held", false, false, false, false},
      {2, "material pack, none held", false, false, false, false},
      {3, "select card", true, false, false, false},
      {4, "jump-up ticket, none held", false, false, true, false},
      {5, "select artist, large", false, false, false, true},
      {7, "select card, large", false, false, false, true},
  };
  const auto params = StoreAssist::GetSpecialParams();
  const auto& list = SpecialStoreControl::DisplayList();
  ASSERT_EQ(params.size(), list.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::shared_ptr<SpecialStoreItem::Param> p;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->Code() == c.code) p = params[i];
    ASSERT_TRUE(p);
    EXPECT_EQ(p->isUse, c.use);
    EXPECT_EQ(p->isUse2, c.use2);
    EXPECT_EQ(p->isBuy2, c.buy2);
    EXPECT_EQ(p->largeButton, c.large);
    EXPECT_EQ(p->isInventory, !c.large);
  }
}

// Whatever buttons a special row shows at its foot (use and buy side by
// side, or one wide button), each lies whole inside the item, none overlaps
// another and each label reads on its button, in the cells copied from the
// template: every row of the tab, as listed and with one held, is drawn into
// a shown cell. The held count reads on its plate too.
TEST_F(StoreScreenTest, TheFootButtonsOfEverySpecialRowSitApartInsideTheItemAndRead) {
  StorePopup* store = OpenStore(TYPE::Special);
  ASSERT_TRUE(store);
  // One cell that holds a row is enough, because Refresh draws the other rows into it one after
  // the other.
  SpecialStoreItem* item = nullptr;
  for (auto* cell : store->gameObject()->GetComponentsInChildren<StoreCellView>())
    if (auto* special = dynamic_cast<SpecialStoreItem*>(cell->Item()); special && cell->dataIndex >= 0) item = special;
  ASSERT_TRUE(item);
  // Corners 0 and 2 lie opposite each other, so they give the whole rectangle, in world units that
  // can be compared between item and button.
  auto worldRect = [](engine::GameObject* go) {
    engine::Vector3 c[4];
    dynamic_cast<engine::RectTransform*>(go->transform())->GetWorldCorners(c);
    return engine::Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
  };
  auto objectOf = [](engine::Component* c) { return c ? c->gameObject() : nullptr; };
  std::vector<std::shared_ptr<SpecialStoreItem::Param>> rows;
  for (const auto& p : StoreAssist::GetSpecialParams()) {
    rows.push_back(p);
    // A copy, since the listed param is drawn as well and must keep its own count and flags.
    auto held = std::make_shared<SpecialStoreItem::Param>(*p);
    held->count = 2;
    held->isUse = true;
    rows.push_back(held);
  }
  // Counts the compared pairs of buttons. If no row showed two at once, the overlap check would
  // pass without testing anything, so the end asks for more than 0.
  int pairs = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    // Rows were added in twos, so r / 2 is the listed row and an odd r its held copy: r = 5 is row
    // 2, held.
    SCOPED_TRACE("row " + std::to_string(r / 2) + (r % 2 ? ", held" : ""));
    item->Refresh(rows[r]);
    const engine::Rect box = worldRect(item->gameObject());
    std::vector<std::pair<std::string, engine::Rect>> shown;
    const std::array<engine::GameObject*, 4> buttons = {objectOf(item->btnUse.get()), item->btnBuy.get(),
                                                        item->btnBuy2.get(), objectOf(item->btnUse2.get())};
    for (engine::GameObject* b : buttons)
      if (b && b->activeInHierarchy()) shown.emplace_back(b->name(), worldRect(b));
    for (size_t i = 0; i < shown.size(); ++i) {
      const engine::Rect& a = shown[i].second;
      EXPECT_TRUE(a.xMin() >= box.xMin() && a.xMax() <= box.xMax() && a.yMin() >= box.yMin() && a.yMax() <= box.yMax())
          << shown[i].first << " leaves the item";
      for (size_t j = i + 1; j < shown.size(); ++j, ++pairs)
        EXPECT_FALSE(a.Overlaps(shown[j].second)) << shown[i].first << " overlaps " << shown[j].first;
    }
    for (engine::GameObject* b : buttons) {
      if (!b || !b->activeInHierarchy()) continue;
      // The plate is the button's own image, while the label may sit on a child; the contrast is
      // taken between their two colours.
      const auto* plate = b->GetComponent<engine::Image>();
      const auto* label = b->GetComponentInChildren<engine::Text>();
      ASSERT_TRUE(plate && label) << b->name();
      EXPECT_GE(engine::ScreenCheck::ContrastRatio(label->color(), plate->color()), engine::ScreenCheck::kMinContrast)
          << b->name();
    }
    // A large row's cover fills the item: its detail button is drawn over it.
    if (item->largeCover->activeInHierarchy() && item->btnDetail->activeInHierarchy()) {
      EXPECT_GT(item->btnDetail->transform()->GetSiblingIndex(), item->largeCover->transform()->GetSiblingIndex());
    }
    if (item->countBackground && item->countBackground->gameObject()->activeInHierarchy()) {
      EXPECT_GE(engine::ScreenCheck::ContrastRatio(item->countNumber->color(), item->countBackground->color()),
                engine::ScreenCheck::kMinContrast)
          << "count " << rows[r]->count;
    }
  }
  EXPECT_GT(pairs, 0);  // some row shows use and buy together
}

TEST_F(StoreScreenTest, ASoldOutCellTakesNoPress) {
  (*StoreControl::CountMap())[2] = 3;
  // The row of code 2 has a limit of 3, so the 3 purchases set above sell it out. They are set
  // before opening, as the cells are filled then.
  StorePopup* store = OpenStore(TYPE::Recommend);
  ASSERT_TRUE(store);
  Frames(3);
  const auto& list = RecommendStoreControl::DisplayList();
  int checked = 0;
  for (auto* cell : store->gameObject()->GetComponentsInChildren<StoreCellView>()) {
    if (cell->dataIndex < 0 || static_cast<size_t>(cell->dataIndex) >= list.size()) continue;
    const bool soldOut = list[static_cast<size_t>(cell->dataIndex)]->Code() == 2;
    EXPECT_EQ(cell->CellPressable(), !soldOut) << cell->dataIndex;
    ++checked;
  }
  // More than one cell must have been checked, so that at least one pressable row stands beside
  // the sold-out one.
  EXPECT_GT(checked, 1);
}

TEST_F(StoreScreenTest, ARowEndingWhileShownLeavesTheList) {
  auto* row = RecommendStoreControl::Find(1);
  ASSERT_TRUE(row);
  // Ends 2 s from now, and the clock is later moved by 2.1 s, so the test passes the end without
  // waiting for it.
  row->SetEndAt(TimeControl::CurrentTimeMs() + 2000);
  RecommendStoreControl::UpdateDisplayList();
  StorePopup* store = OpenStore(TYPE::Recommend);
  ASSERT_TRUE(store);
  const size_t before = store->ItemParamCount();
  TimeControl::SetServerTime(TimeControl::CurrentTimeMs() + 2100);
  TimeControl::Update();
  // Read before frames run, because the refill happens in one of them; a later reading would miss
  // it.
  const int32_t refills = store->refillCount;
  ASSERT_TRUE(Until([&] { return store->refillCount > refills; }));
  EXPECT_EQ(store->ItemParamCount(), before - 1);
}

// A limited row whose stock the client holds at 0 fetches the stock before
// the list is drawn again, whether the row ends or begins while it is shown.
TEST_F(StoreScreenTest, ALimitedRowAtZeroFetchesItsStockBeforeTheListChanges) {
  const struct {
    const char* name;
    bool begins;  // else it ends
  } cases[] = {{"ending", false}, {"beginning", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* row = RecommendStoreControl::Find(3);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->SellType(), 1);
    const int64_t now = TimeControl::CurrentTimeMs();
    // Places the edge 2 s ahead in both cases. The ending row began 60 s ago, the beginning row
    // lasts a day, so the jump of 2.1 s crosses a single edge.
    row->SetStartAt(c.begins ? now + 2000 : now - 60'000);
    row->SetEndAt(c.begins ? now + 86'400'000 : now + 2000);
    RecommendStoreControl::UpdateDisplayList();
    StorePopup* store = OpenStore(TYPE::Recommend);
    ASSERT_TRUE(store);
    Frames(3);
    const size_t before = store->ItemParamCount();
    (*StoreControl::LimitedCountMap())[3] = 0;
    // Forgets the last fetch, so a recent one cannot hold back the fetch under test; the value is
    // also what the check below sees changed when a fetch took place.
    StoreControl::SetLastCallTime(DateTime::MinValue);
    TimeControl::SetServerTime(now + 2100);
    TimeControl::Update();
    const int32_t refills = store->refillCount;
    // The relisting waits for the fetch, which brings the server's stock of 5.
    ASSERT_TRUE(Until([&] { return store->refillCount > refills; }));
    EXPECT_EQ(StoreControl::FindLimitedCount(3), 5);
    Frames(5);
    // Five more frames and still one refill: the list is not drawn first with the old stock of 0
    // and again with the new one.
    EXPECT_EQ(store->refillCount, refills + 1) << "drawn once";
    EXPECT_NE(StoreControl::LastCallTime(), DateTime::MinValue);
    EXPECT_EQ(store->ItemParamCount(), c.begins ? before + 1 : before - 1);
    store->Close();
    Frames(3);
    // Puts the clock back, since the next case computes its times from it.
    TimeControl::SetServerTime(now);
    TimeControl::Update();
  }
}

TEST(StoreBeat, EveryTenthOfASecondAndAtOnceWhenTheClockWasSetBack) {
  const DateTime t(2026, 3, 10, 12, 0, 0);
  // The limit of 100 ms is exclusive: 100 is not yet due, 110 is. A clock that goes back counts as
  // due at once, as the beat would otherwise stand still until the old time is reached again.
  const struct {
    const char* name;
    DateTime now;
    bool due;
  } cases[] = {{"0.05 s later", t.AddMilliseconds(50), false},
               {"0.1 s later", t.AddMilliseconds(100), false},
               {"0.11 s later", t.AddMilliseconds(110), true},
               {"set back a second", t.AddSeconds(-1), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DateTime last = t;
    EXPECT_EQ(StoreBeatDue(last, c.now), c.due);
    // last moves to the new time only when the beat was due, so several short steps add up: of
    // three steps of 50 ms, the third is due at 150.
    EXPECT_EQ(last, c.due ? c.now : t);
  }
  // Once set back, the beat follows the new time.
  DateTime last = t;
  ASSERT_TRUE(StoreBeatDue(last, t.AddSeconds(-1)));
  EXPECT_FALSE(StoreBeatDue(last, t.AddSeconds(-1).AddMilliseconds(50)));
}

// The countdowns are polled every 0.1 s of server time; a text is formatted
// again only when the parts it shows change, so the frames between two
// changes allocate nothing.
TEST_F(StoreScreenTest, CountdownsFormatOnlyWhenTheirTextChanges) {
  StorePopup* store = OpenStore(TYPE::Recommend);
  ASSERT_TRUE(store);
  const auto& list = RecommendStoreControl::DisplayList();
  int32_t ending = -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->Code() == 7) ending = static_cast<int32_t>(i);
  ASSERT_GE(ending, 0);
  std::vector<StoreCellView*> cells;
  for (auto* cell : store->gameObject()->GetComponentsInChildren<StoreCellView>())
    if (cell->dataIndex >= 0) cells.push_back(cell);
  ASSERT_FALSE(cells.empty());
  // 23 h 59 min 45 s before the row ends: the same hours and minutes for
  // the next 15 s (a text too long to be kept inside the string itself).
  const int64_t endMs = storetest::ServerMs(list[static_cast<size_t>(ending)]->DisplayTerm().EndAt());
  // 86385 s before the end, 23 h 59 min 45 s. The text stays at "H23 M59" until less than 23 h 59
  // min are left, and the steps up to the end of the count use 2.1 s of that.
  int64_t now = endMs - ((23 * 60 + 59) * 60 + 45) * 1000;
  // Moves the clock by ms and calls the updates a frame would call, without running a frame. The
  // text is returned as a copy.
  auto step = [&](int64_t ms) {
    now += ms;
    TimeControl::SetServerTime(now);
    TimeControl::Update();
    store->Update();
    for (StoreCellView* cell : cells) cell->Update();
    return std::string(StoreAssist::Instance()->UpdateItem(store, ending));
  };
  EXPECT_EQ(step(0), "H23 M59 left until the end");
  // One more poll comes before the count, so whatever the first ones allocate is not counted.
  step(100);
  {
    engine::test::AllocationCounter counter;
    // step is not used here because its returned string would be counted as an allocation. The
    // loop repeats its work and stores the text's length instead.
    for (int i = 0; i < 20; ++i) {
      now += 100;
      TimeControl::SetServerTime(now);
      TimeControl::Update();
      store->Update();
      for (StoreCellView* cell : cells) cell->Update();
      benchmark_sink_ = StoreAssist::Instance()->UpdateItem(store, ending).size();
    }
    EXPECT_EQ(counter.Count(), 0);
  }
  // A minute later the text changes and is formatted anew.
  EXPECT_EQ(step(60'000), "H23 M58 left until the end");
}

// The store drawn headless at the reference size, as a player sees it.
class StoreScreenshotTest : public StoreScreenTest {
 protected:
  // Size and device are set before the base builds the UI, so that it is laid out for 1136 x 640.
  // The camera is created after the base's set-up.
  void SetUp() override {
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(1136, 640);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
    StoreScreenTest::SetUp();
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  }
  void TearDown() override {
    StoreScreenTest::TearDown();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
  }
  // Waits four frames so that the latest change has been drawn, then compares the pixels with the
  // picture kept for this source file under the given name.
  void Expect(const char* name) {
    Frames(4);
    auto shot = engine::RenderPipeline::device()->ReadPixels();
    engine::render_test::ExpectMatchesReference(*shot, engine::render_test::ReferencePath(__FILE__, name));
  }
};

TEST_F(StoreScreenshotTest, TheRecommendedAndSpecialTabsAndABuyConfirmation) {
  Balances(120, 1500, 0, 4321, 77);
  (*StoreControl::CountMap())[2] = 1;
  StorePopup* store = OpenStore(TYPE::Recommend);
  ASSERT_TRUE(store);
  Expect("store_recommended.png");
  store->SetState(TYPE::Special);
  Expect("store_offers_tab.png");
  store->SetState(TYPE::Recommend);
  StoreAssist::Instance()->OnBuyRecommend(store, 0);
  ASSERT_TRUE(AwaitFront());
  Expect("store_buy_confirmation.png");
}

// The detail sheet: a short text keeps the default height without
// scrolling; a text three times that height grows the sheet and scrolls it.
TEST_F(StoreScreenshotTest, TheDetailSheetGrowsWithItsTextAndScrollsOnlyThen) {
  int closed = 0;
  Popup* shortOne = ViewControl::OpenStoreDetailPopup("Five pieces of the limited theme set.", [&] { ++closed; });
  ASSERT_TRUE(shortOne);
  Frames(2);
  auto* detail = dynamic_cast<StoreDetailPopup*>(shortOne);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->MessageString(), "Five pieces of the limited theme set.");
  EXPECT_EQ(detail->ContentsHeight(), detail->defaultContentsHeight);
  EXPECT_FALSE(detail->Scrolls());
  Expect("store_detail_short.png");
  detail->OnOk();
  Frames(3);
  EXPECT_EQ(closed, 1);

  std::string text;
  for (int i = 1; i <= 14; ++i)
    text += "Line " + std::to_string(i) + ": every card of the pack can be drawn, rarer grades less often.\n";
  detail = dynamic_cast<StoreDetailPopup*>(ViewControl::OpenStoreDetailPopup(text, [&] { ++closed; }));
  ASSERT_TRUE(detail);
  Frames(2);
  const float textHeight = detail->GetMessageText(0)->preferredHeight();
  EXPECT_GT(textHeight, 2 * detail->defaultContentsHeight);
  // The sheet is the text's own height with 242 added, so a text height of 600 would give 842.
  EXPECT_FLOAT_EQ(detail->ContentsHeight(), textHeight + 172 + 70);
  EXPECT_TRUE(detail->Scrolls());
  Expect("store_detail_long.png");
  detail->OnOk();
  Frames(3);
  EXPECT_EQ(closed, 2);
}

}  // namespace
}  // namespace gn
