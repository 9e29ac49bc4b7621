// The box popup's flow against served answers: the free premium box without
// a confirmation and then the cool-down, the confirmations by price and
// purse, the inventory first, the reload after midnight, notice 71 without
// an open event, and one completion per caller.
#include "features/mission/event/collect_event_assist.h"

#include <gmock/gmock.h>

#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "engine/engine.h"
#include "data/locale_popup_control.h"
#include "engine/ui/text.h"
#include "features/card/card_test_support.h"
#include "features/card_book/select_card_control.h"
#include "features/card_book/select_group_assist.h"
#include "features/mission/event/collect_event_popup.h"
#include "features/mission/event/event_test_support.h"
#include "features/reward/provide_control.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/select_music/change_group/change_group_templates.h"
#include "features/store/catalogue/catalogue_test_support.h"
#include "features/store/catalogue/special_store_control.h"
#include "foundation/json/json.h"

namespace gn::eventtest {
namespace {

using State = CollectEventPopup::PremiumState;

// Texts of the box popup and the messages of its popup texts (message
// 9000 + code of popup code), with their placeholders.
constexpr const char* kTexts =
    "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n"
    "#,,,,,,,,\n,21700319,,left {0},,,,,\n,21700315,,premium {0},,,,,\n,21700320,,max {0},,,,,\n"
    ",21700316,,held {0},,,,,\n,9025,,c25 {0} {1} {2},,,,,\n,9027,,c27 {0} {1},,,,,\n,9028,,c28,,,,,\n"
    ",9029,,c29 {0} {1} {2},,,,,\n,9030,,c30 {0} {1} {2},,,,,\n,9031,,c31 {0},,,,,\n,9032,,c32 {0} {1},,,,,\n"
    ",9071,,c71,,,,,\n,40405110,,Stars,,,,,\n";

// Sets up a running collect event with texts, popup records and templates, so that each test can
// serve server answers, tap buttons and read the popup on top. The event's counts are set by each
// test through SetData before OpenBoxes.
class CollectAssistTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    ASSERT_TRUE(LocaleControl::OpenFromTexts(kTexts, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                             "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
    std::vector<std::shared_ptr<LocalePopupData>> records;
    // The popup codes the flow can ask for. Code 25 gets message 9025, whose text starts with
    // "c25", so a test can read from the message which popup was chosen.
    for (int code : {23, 24, 25, 27, 28, 29, 30, 31, 32, 71}) {
      auto r = std::make_shared<LocalePopupData>();
      r->code32 = code;
      r->messages = {9000 + code};
      // The four confirmations get two buttons, the notices one.
      const bool confirm = code == 25 || code == 29 || code == 30 || code == 32;
      r->buttons = confirm ? std::vector<int32_t>{4, 5} : std::vector<int32_t>{4};
      records.push_back(r);
    }
    Storage<int32_t, LocalePopupData>::Open(records, [](const LocalePopupData& v) { return v.code32; });
    LocalePopupControl::Open();
    // The texts reach the popups as the game's start-up wires them.
    ViewControl::LocaleText = [](int32_t code) { return LocaleControl::GetString(code); };
    ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
      const LocalePopupControl::Data* data = LocalePopupControl::Find(code);
      if (!data) return std::nullopt;
      const LocalePopupData& m = data->model();
      return PopupTextRecord{m.icon, m.title, m.messages, m.buttons};
    };
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterCollectEventTemplates();
    ProvideControl::Open();
    OpenRunningCollect();
    CollectEventDataControl::Open();
    SetNow(WallMs(2026, 12, 26, 10));
    // Room enough for the inventory check to pass; tests of a full inventory lower it.
    UserControl::SetCardInvenMaxCount(100);
  }
  void TearDown() override {
    // The flow is dropped before the popups close. Otherwise their close callbacks would complete
    // the caller and write to result lists that were locals of the finished test.
    CollectEventAssist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    ProvideControl::Close();
    LocalePopupControl::Close();
    // These hooks are static and outlive the fixture, so they are cleared along with the tables
    // they read.
    ViewControl::LocaleText = nullptr;
    ViewControl::FindPopupText = nullptr;
    EventTest::TearDown();
  }
  // Counts the requests sent so far with this method name, over the whole test.
  int Posts(const std::string& method) {
    int n = 0;
    for (size_t i = 0; i < posted_.size(); ++i)
      if (Read(i).method == method) ++n;
    return n;
  }
  // Opens the flow and waits until its popup is shown and has the focus, since it appears only
  // after the texture preload. The results list, if given, must outlive the flow, as the callback
  // keeps the pointer.
  CollectEventPopup* OpenBoxes(std::vector<bool>* results = nullptr) {
    CollectEventAssist::Open([results](bool ok) { if (results) results->push_back(ok); }, {});
    EXPECT_TRUE(RunUntil([] {
      return CollectEventAssist::ShownPopup() != nullptr && Popup::Focused() == CollectEventAssist::ShownPopup();
    }));
    Frames(3);  // built
    return CollectEventAssist::ShownPopup();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame();
  }
  // The notice or confirmation on top, other than the box popup.
  Popup* Asked() {
    Popup* top = Popup::Focused();
    return top && top != CollectEventAssist::ShownPopup() ? top : nullptr;
  }
  // The placeholder lets a missing popup fail as a readable text mismatch instead of a null
  // access.
  std::string AskedMessage() { return Asked() ? Asked()->GetParam()->message : "<none>"; }
};

// Follows a free premium box the whole way: request, opening animation, rewards and the redrawn
// popup.
TEST_F(CollectAssistTest, TheFreeBoxOpensWithoutConfirmationThenTheCoolDownShows) {
  CollectEventControl::SetData(Info(0, 0, std::nullopt));
  CollectEventPopup* popup = OpenBoxes();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->State(), State::Free);
  // The answer is put in place before the tap, because the free box sends its request at once.
  Serve("Promotion", "playGotcha", 1000, R"({"receiveItem":[{"tag":"box","item":9,"quantity":30}],"ticketCount":0})");
  popup->OnClickedOpen(1);
  ASSERT_TRUE(RunUntil([] { return dynamic_cast<CollectEventOpenPopup*>(Popup::Focused()) != nullptr; }));
  // The parameters are compared as one text, so their order is checked too.
  EXPECT_EQ(Read(posted_.size() - 1).params, R"([77,"tok-1",21,6])");
  Frames(3);
  auto* opening = dynamic_cast<CollectEventOpenPopup*>(Popup::Focused());
  EXPECT_EQ(opening->CurrentBox(), CollectEventOpenPopup::BoxType::Premium);
  EXPECT_EQ(opening->CurrentAnim(), CollectEventOpenPopup::AnimType::Idle) << "waits for a touch";
  // Delivery starts when the opening popup closes, and that waits for this touch.
  opening->OnTouch();
  // The reward popups, then the box popup redrawn cooling down.
  ASSERT_TRUE(RunUntil([&] {
    // The condition also drives the test: each pass presses OK on whatever reward popup is on top,
    // leaving the box and opening popups alone, until the box popup has the focus again.
    if (Popup* top = Popup::Focused(); top && top != popup && !dynamic_cast<CollectEventOpenPopup*>(top)) top->OnOk();
    return popup->State() == State::Cooling && Popup::Focused() == popup;
  }));
  EXPECT_EQ(ProvideControl::Grants().size(), 1u);
  EXPECT_EQ(CollectEventControl::PremiumBoxOpenCount(), 1);
  // Only the start is compared; the rest of the time left follows it.
  EXPECT_THAT(popup->remainText->text(), ::testing::StartsWith("left 0"));
  EXPECT_EQ(Posts("playGotcha"), 1);
}

// Runs through the paid buttons on both sides of each price. The general box costs 100 tickets
// here, the premium box 300 tickets or 50 diamonds.
TEST_F(CollectAssistTest, PaidBoxesAskByPriceAndPurseAndTheInventoryComesFirst) {
  struct Case {
    int32_t tickets, diamonds, button;
    const char* message;
  };
  // The message gives the item, the price and the amount held. 300 tickets pass for button 0 and
  // 99 are one short; 1,300 also shows the thousands separator. For button 3, 300 tickets turn
  // confirmation 32 into 30, and 49 diamonds fall one short.
  for (const Case& c : {Case{300, 0, 0, "c25 Stars 100 300"}, Case{99, 0, 0, "c27 Stars 99"},
                        Case{1300, 0, 2, "c29 Stars 300 1,300"}, Case{299, 0, 2, "c27 Stars 299"},
                        Case{300, 60, 3, "c30 Stars 50 300"}, Case{0, 60, 3, "c32 50 60"},
                        Case{0, 49, 3, "c31 49"}}) {
    SCOPED_TRACE(c.message);
    CollectEventControl::SetData(Info(c.tickets, 1, WallMs(2026, 12, 26, 9)));
    UserControl::SetFreeDiamond(c.diamonds);
    // With no paid diamonds, the purse holds exactly the case's number.
    UserControl::SetPaidDiamond(0);
    CollectEventPopup* popup = OpenBoxes();
    ASSERT_NE(popup, nullptr);
    popup->OnClickedOpen(c.button);
    ASSERT_TRUE(RunUntil([&] { return Asked() != nullptr; }));
    EXPECT_EQ(AskedMessage(), c.message);
    // Declining sends nothing, so no answer has to be served in this loop.
    Asked()->OnX();
    ASSERT_TRUE(RunUntil([&] { return Popup::Focused() == popup; })) << "back whatever the answer";
    popup->Close();
    // Waits for the flow to end, or the next case would open over a running one and complete it as
    // an earlier caller.
    RunUntil([] { return !CollectEventAssist::IsOpened(); });
  }
  // A full inventory is told first, even for the free box; nothing is sent.
  UserControl::SetCardInvenMaxCount(0);
  CollectEventControl::SetData(Info(0, 0, std::nullopt));
  CollectEventPopup* popup = OpenBoxes();
  // The free box would otherwise send its request without asking, so the notice and the zero posts
  // prove that the inventory check comes first.
  popup->OnClickedOpen(1);
  ASSERT_TRUE(RunUntil([&] { return Asked() != nullptr; }));
  EXPECT_EQ(AskedMessage(), "c28");
  EXPECT_EQ(Posts("playGotcha"), 0);
}

// A price of 50 off 70 diamonds leaves 20, and the count of premium boxes goes from 1 to 2. The
// served answer has no contents, yet the opening popup still follows.
TEST_F(CollectAssistTest, ADiamondBoxTakesThePriceOffOnce) {
  CollectEventControl::SetData(Info(0, 1, WallMs(2026, 12, 26, 9)));
  UserControl::SetFreeDiamond(70);
  UserControl::SetPaidDiamond(0);
  CollectEventPopup* popup = OpenBoxes();
  Serve("Promotion", "playGotcha", 1000, R"({"receiveItem":[],"ticketCount":0})");
  popup->OnClickedOpen(3);
  ASSERT_TRUE(RunUntil([&] { return Asked() != nullptr; }));
  Asked()->OnOk();
  ASSERT_TRUE(RunUntil([] { return dynamic_cast<CollectEventOpenPopup*>(Popup::Focused()) != nullptr; }));
  EXPECT_EQ(UserControl::Diamond(), 20);
  EXPECT_EQ(CollectEventControl::PremiumBoxOpenCount(), 2);
}

// Starts at the limit of three premium boxes and moves the clock over midnight, where the popup
// must ask for a reload by itself.
TEST_F(CollectAssistTest, AfterMidnightOneReloadRedrawsWithTheServersCount) {
  CollectEventControl::SetData(Info(0, 3, WallMs(2026, 12, 26, 9)));
  CollectEventPopup* popup = OpenBoxes();
  ASSERT_EQ(popup->State(), State::Capped);
  Serve("Promotion", "getCollectEventInfo", 1000, R"({"ticketCount":4,"premiumTodayCount":0})");
  // Half a second past midnight. The answer is served before this step, since the next frames may
  // already send the request.
  SetNow(WallMs(2026, 12, 27, 0, 0) + 500);
  ASSERT_TRUE(RunUntil([&] { return popup->State() == State::Free; }));
  // Runs on for 60 frames after the redraw, so that a repeated reload would show in the count of
  // posts.
  Frames(60);
  EXPECT_EQ(Posts("getCollectEventInfo"), 1);
  // The 4 comes from the served answer; the popup was opened with 0 tickets.
  EXPECT_EQ(popup->totalTicket->text(), "4");
}

// Checks the order and number of completions over three openings, all written into one list.
TEST_F(CollectAssistTest, WithoutAnOpenEventNotice71CompletesOnceAndASecondOpenEndsTheFirst) {
  std::vector<bool> results;
  CollectEventControl::SetData(Info(0, 0, std::nullopt));
  ASSERT_NE(OpenBoxes(&results), nullptr);
  // Opened over the first flow, which must report false at once while the second stays pending, so
  // the list has one entry.
  OpenBoxes(&results);
  EXPECT_THAT(results, ::testing::ElementsAre(false)) << "the earlier caller first";
  CollectEventAssist::ShownPopup()->Close();
  ASSERT_TRUE(RunUntil([&] { return results.size() == 2; }));

  // An empty registry leaves no event open, so the next Open goes to the notice without a box
  // popup.
  OpenRegistry("[]");
  // The close callback writes true, which tells it apart from the completion's false and shows
  // that it comes second.
  CollectEventAssist::Open([&](bool ok) { results.push_back(ok); }, [&] { results.push_back(true); });
  ASSERT_TRUE(RunUntil([&] { return Popup::Focused() != nullptr && !CollectEventAssist::ShownPopup(); }));
  Frames(2);
  EXPECT_EQ(Popup::Focused()->GetParam()->message, "c71");
  Popup::Focused()->OnOk();
  ASSERT_TRUE(RunUntil([&] { return results.size() == 4; }));
  // In order: the replaced caller, the second one closed by hand, the completion after the notice,
  // and its close callback.
  EXPECT_THAT(results, ::testing::ElementsAre(false, false, false, true));
}

// A won select-card ticket used at once: the special store's shown row that
// holds such tickets (not a jump-up ticket row with the same detail code,
// listed before it), the inventory check with the row's card count, then
// the group picker for the held ticket; the box popup hides meanwhile and
// returns after.
class CollectUseItemTest : public CollectAssistTest {
 protected:
  void SetUp() override {
    CollectAssistTest::SetUp();
    cardtest::OpenTable<int32_t, SelectCardData>(R"([{"code":1,"grade":3,"level":1}])",
                                                 [](const SelectCardData& v) { return v.code32; }, "SelectCardData");
    cardtest::Cards("[]");
    CardControl::Open();
    SelectCardControl::Open();
    // Two store rows share detail code 1. Row 4, of category 25, is listed first, so a search by
    // detail code alone would pick it; the ticket belongs to row 3, of category 16, which gives 2
    // + 1 cards.
    ASSERT_TRUE(storetest::OpenTable<SpecialStoreData>(
        "SpecialStoreData",
        R"([{"code":4,"itemCategory":25,"itemDetailCode":1,"orderIndex":1,"quantity":1,"bonusQuantity":0,)"
        R"("productImage":["cdn:4.png?1","cdn:4.png?1"],"productSmallImage":["cdn:4s.png?1","cdn:4s.png?1"]},)"
        R"({"code":3,"itemCategory":16,"itemDetailCode":1,"orderIndex":2,"quantity":2,"bonusQuantity":1,)"
        R"("productImage":["cdn:3.png?1","cdn:3.png?1"],"productSmallImage":["cdn:3s.png?1","cdn:3s.png?1"]}])"));
    SpecialStoreControl::Open();
    RegisterChangeGroupTemplates();
    // The player holds two tickets with code 1.
    UserControl::AddSelectCardCount(PaymentCategory::SELECT_CARD, 1, 2);
    CollectEventControl::SetData(Info(0, 0, std::nullopt));
  }
  // The picker is closed first and the base fixture last; between them each control is closed
  // before the storage it was opened on.
  void TearDown() override {
    SelectGroupAssist::Close();
    SpecialStoreControl::Close();
    Storage<int16_t, SpecialStoreData>::Close();
    SelectCardControl::Close();
    Storage<int32_t, SelectCardData>::Close();
    CardControl::Close();
    Storage<int16_t, CardData>::Close();
    CollectAssistTest::TearDown();
  }
  // Reads grants from JSON the way an answer carries them; text that does not parse fails the test
  // and is printed.
  static std::vector<RecentProvide> Grants(const char* json) {
    std::vector<RecentProvide> grants;
    EXPECT_TRUE(Json::TryRead(json, grants)) << json;
    return grants;
  }
  // The first grant is no ticket, so the search has to pass over it to find code 1 in the second.
  static constexpr const char* kTicket =
      R"([{"tag":"box","item":9,"quantity":30},{"tag":"box","item":16,"quantity":1,"context":[{"category":16,"code":1,"count":1}]}])";
};

TEST_F(CollectUseItemTest, TheTicketOpensThePickerForItsStoreRowAndTheBoxReturnsAfter) {
  CollectEventPopup* popup = OpenBoxes();
  ASSERT_NE(popup, nullptr);
  CollectEventAssist::OnUseItem(popup, Grants(kTicket));
  ASSERT_TRUE(RunUntil([] { return dynamic_cast<ChangeGroupPopup*>(Popup::Focused()) != nullptr; }));
  // The picker's fields show what was handed over: the store row's code, the ticket's code and the
  // number held.
  SelectGroupAssist* picker = SelectGroupAssist::Instance();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->storeCode, 3) << "the select-card row, not the jump-up ticket row";
  EXPECT_EQ(picker->selectCardCode, 1);
  EXPECT_EQ(picker->ticketCount, 2);
  EXPECT_EQ(picker->paymentType, PaymentCategory::SELECT_CARD);
  // Closed without a choice: no ticket spent, the box popup back on top.
  Popup::Focused()->OnX();
  ASSERT_TRUE(RunUntil([&] { return Popup::Focused() == popup; }));
  // Both tickets are still there, as only a confirmed choice spends one.
  EXPECT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_CARD, 1), 2);
}

TEST_F(CollectUseItemTest, AFullInventoryShowsItsNoticeAndNoTicketOrRowDoesNothing) {
  CollectEventPopup* popup = OpenBoxes();
  ASSERT_NE(popup, nullptr);
  // The row's 2 + 1 cards do not fit beside the cards owned.
  UserControl::SetCardInvenMaxCount(static_cast<int32_t>(InventoryControl::CardMapCount()) + 2);
  CollectEventAssist::OnUseItem(popup, Grants(kTicket));
  ASSERT_TRUE(RunUntil([&] { return Asked() != nullptr; }));
  EXPECT_EQ(SelectGroupAssist::Instance(), nullptr);
  Asked()->OnOk();
  ASSERT_TRUE(RunUntil([&] { return Popup::Focused() == popup; }));

  // Restores the room, so that the two calls below can stop only for want of a ticket or a row.
  UserControl::SetCardInvenMaxCount(100);
  // This grant has no context and so names no ticket; the next names code 7, which no store row
  // holds.
  CollectEventAssist::OnUseItem(popup, Grants(R"([{"tag":"box","item":16,"quantity":1}])"));
  CollectEventAssist::OnUseItem(popup, Grants(R"([{"tag":"box","item":16,"quantity":1,"context":[{"category":16,"code":7,"count":1}]}])"));
  // A few frames give a popup opened by mistake the time to take the focus.
  Frames(5);
  EXPECT_EQ(Popup::Focused(), popup) << "a grant naming no ticket, or a ticket without a store row";
  EXPECT_EQ(SelectGroupAssist::Instance(), nullptr);
}

}  // namespace
}  // namespace gn::eventtest
