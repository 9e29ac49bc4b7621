// The point-reward claim flow against the stand-in server: the plain claim
// with its notice and reward popups, the card choice (its cells, its modes,
// taking a card, closing without one), the room checks on both sides, a
// failed claim that leaves the choice open, and the limited choice pushed
// with a claim's answer and taken through the mail command.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/tool/content_builder.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/locale_popup_control.h"
#include "client/invoke_listeners.h"
#include "devserver/point_reward_commands.h"
#include "engine/device/screen.h"
#include "features/card/card_test_support.h"
#include "features/card/card_widget_templates.h"
#include "features/card/inventory_control.h"
#include "features/card_book/point_reward/point_reward_assist.h"
#include "features/card_book/point_reward/point_reward_card_select_popup.h"
#include "features/card_book/point_reward/point_reward_templates.h"
#include "features/lobby/mail/message_control.h"
#include "features/reward/reward_popup.h"
#include "features/store/store_server_test_support.h"

namespace gn {
namespace {

using Mode = PointRewardCardSelectPopup::MODE;
// A claim of this reward takes 100 points, so 130 points leave 30.
constexpr int16_t kPlain = 1;
// A claim of this reward takes 200 points and leads to the card choice. It is the shown reward at
// index 1.
constexpr int16_t kChoice = 2;

// Runs client and server in one process. A test usually adds points on the server, fetches them so
// that the client records a pending claim, starts the claim and then answers the popups as they
// come up.
class PointRewardFlowTest : public storetest::StoreServerTest {
 protected:
  void SetUp() override {
    StoreServerTest::SetUp();
    // Listeners are cleared before they are registered and again in TearDown, so none carries over
    // from one test to the next.
    InvokeListeners::ResetForTests();
    InvokeListeners::RegistAll();
    std::filesystem::create_directories(Remote() + "/server");
    std::filesystem::copy_file(content::SampleContentFolder() + "/server/point_rewards.json", Remote() + "/server/point_rewards.json",
                               std::filesystem::copy_options::overwrite_existing);
    engine::Screen::SetSize(1136, 640);
    RegisterPopupTemplates();
    RegisterRewardPopupTemplate();
    RegisterCardWidgetTemplates();
    RegisterPointRewardTemplates();
    CreatePersistentUI();
    cardtest::OpenContentCatalogue();
    LocaleControl::SetLanguageCode(Language::enUS);
    cardtest::OpenTable<int32_t, LocalePopupData>(cardtest::ContentTable("LocalePopupData"),
                                                  +[](const LocalePopupData& v) { return v.code32; },
                                                  "LocalePopupData");
    LocalePopupControl::Open();
    // These hooks are static and outlive the fixture, which is why TearDown sets them back to
    // null.
    ViewControl::LocaleText = [](int32_t code) { return LocaleControl::GetString(code); };
    ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
      const LocalePopupControl::Data* data = LocalePopupControl::Find(code);
      // An unknown code gives no text record instead of an empty one.
      if (!data) return std::nullopt;
      const LocalePopupData& m = data->model();
      return PopupTextRecord{m.icon, m.title, m.messages, m.buttons};
    };
    ASSERT_TRUE(storetest::OpenTable<PointRewardData>("PointRewardData", storetest::SampleRows("PointRewardData.json")));
    PointRewardControl::Open();
    AccountTables::Cards().Open({});
    InventoryControl::Open();
    // Leaves ample room, so the room checks trip just in the tests that lower a limit on purpose.
    UserControl::SetCardInvenMaxCount(200);
    PointRewardAssist::Open([](bool) {});
  }
  // Popups are closed and purged before the tables are closed, and the base fixture goes last
  // because its SetUp ran first.
  void TearDown() override {
    InvokeListeners::ResetForTests();
    PointRewardAssist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    LoadingIndicator::Complete();
    PointRewardControl::Close();
    Storage<int16_t, PointRewardData>::Close();
    LocalePopupControl::Close();
    Storage<int32_t, LocalePopupData>::Close();
    ViewControl::LocaleText = nullptr;
    ViewControl::FindPopupText = nullptr;
    InventoryControl::Close();
    cardtest::CloseCatalogue();
    StoreServerTest::TearDown();
  }

  // Checks the condition before each frame, so one that already holds costs no frame, and once
  // more after the last. The short sleep lets work outside the frame loop go on; 5000 frames
  // therefore wait at least one second before giving up.
  bool RunUntil(const std::function<bool()>& done, int frames = 5000) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  // The condition is never met, so this runs all 60 frames. Tests use it to let late effects show,
  // such as a callback heard twice.
  void Settle() { RunUntil([] { return false; }, 60); }

  // Searches from the end of the opened list and passes over popups of other types, so it can find
  // one that lies beneath another. Null when no open popup has the type.
  template <class P>
  static P* Top() {
    auto open = Popup::Opened();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
      if ((*it)->IsOpened())
        if (auto* p = dynamic_cast<P*>(*it)) return p;
    return nullptr;
  }
  // Takes the last open popup whatever its type, while Top looks for one type.
  static Popup* Newest() {
    auto open = Popup::Opened();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
      if ((*it)->IsOpened()) return *it;
    return nullptr;
  }
  // Waits for a popup that is no choice and answers it with OK.
  void AnswerNotice() {
    // A failed assertion here leaves just this helper, and the calling test goes on.
    ASSERT_TRUE(RunUntil([] {
      Popup* p = Newest();
      return p && !dynamic_cast<PointRewardCardSelectPopup*>(p);
    }));
    Newest()->OnOk();
    Settle();
  }
  // Closes every reward popup of a chain.
  void CloseRewards() {
    // Stops once 300 frames pass without a reward popup, or after ten popups. Finding none is no
    // failure, so tests check the granted cards themselves.
    for (int i = 0; i < 10 && RunUntil([] { return Top<RewardPopup>() != nullptr; }, 300); ++i) {
      Top<RewardPopup>()->OnOk();
      Settle();
    }
  }

  // Changes the server's database alone; the client learns of it with the next Fetch. A negative
  // amount takes points away.
  void Points(int16_t code, int64_t points) {
    devserver::AddPointRewardPoints(server_->State().db(), player_.objectId, code, points);
  }
  // The points fetch as the store makes it; records the pending claim.
  void Fetch() {
    bool done = false;
    StoreControl::GetPointRewardInfo(
        [&](bool, std::vector<int32_t> points, std::vector<std::vector<std::string>> themes,
            std::vector<int32_t> grades, std::vector<bool>) {
          // Stores the answer the same way the gauge's refresh does. Claim works from this state,
          // so a fetch has to come first.
          PointRewardControl::SetPointRewardInfo(std::move(points), std::move(themes), std::move(grades));
          done = true;
        },
        false);
    ASSERT_TRUE(RunUntil([&] { return done; }));
  }
  // The server's points of a reward; 0 when the answer has no entry for it.
  int32_t ServerPoints(int16_t code) {
    // The optional tells an answer that has not come from one that came empty.
    std::optional<std::vector<PointRewardInfo>> answer;
    Store::getStoreCardPackPoint([&](const Store::Handle&, const std::vector<PointRewardInfo>& a) { answer = a; }, false);
    EXPECT_TRUE(RunUntil([&] { return answer.has_value(); }));
    for (const auto& e : answer.value_or(std::vector<PointRewardInfo>{}))
      if (e.pointDataCode == code) return e.point;
    return 0;
  }
  size_t ServerCards() { return server_->Cards().Cards(player_.objectId).size(); }

  // Starts the claim of the pending reward; the number of callbacks heard.
  void Claim() {
    // Counts calls instead of setting a flag, so that tests can demand exactly one callback for
    // each claim.
    PointRewardAssist::GetPointRewardItem([this](bool) { ++callbacks_; });
  }
  // Claims the card-choice reward up to its open choice.
  PointRewardCardSelectPopup* OpenChoice() {
    // The notice has to be answered before the choice opens. The result is null when no choice
    // appears in time, so callers check it before use.
    Points(kChoice, 200);
    Fetch();
    Claim();
    AnswerNotice();
    RunUntil([] { return Top<PointRewardCardSelectPopup>() != nullptr; });
    return Top<PointRewardCardSelectPopup>();
  }
  // Taps card `index` of cell `cell`.
  static void TapCard(PointRewardCardSelectPopup* pop, size_t cell, size_t index) {
    // The bounds-checked access makes a wrong cell or card index throw instead of reading past the
    // list.
    auto view = pop->DetailComList().at(cell)->ItemList().at(index);
    view->Button->onClick().Invoke();
  }

  int callbacks_ = 0;
};

TEST_F(PointRewardFlowTest, APlainClaimNamesTheRewardShowsItsRewardsAndLowersThePointsOnBothSides) {
  Points(kPlain, 130);
  Fetch();
  ASSERT_EQ(PointRewardControl::CurrentInfo().points.size(), 2u);
  // Right after the fetch the client already holds 30 of the 130 points, what is left once the
  // pending claim is taken. The server reaches 30 only through the claim itself.
  EXPECT_EQ(PointRewardControl::CurrentInfo().points[0], 30);
  Claim();
  // Waits for the text as well as the popup, since the next check reads the message.
  ASSERT_TRUE(RunUntil([] { return Newest() != nullptr && !Newest()->MessageString().empty(); }));
  EXPECT_NE(Newest()->MessageString().find(LocaleControl::GetString(181473101)), std::string::npos)
      << Newest()->MessageString() << " / " << LocaleControl::GetString(181473101);
  AnswerNotice();
  CloseRewards();
  ASSERT_TRUE(RunUntil([this] { return callbacks_ > 0; }));
  Settle();
  // Checked after settling, so that a second callback would have been counted.
  EXPECT_EQ(callbacks_, 1);
  EXPECT_EQ(ServerPoints(kPlain), 30);
  EXPECT_EQ(ServerCards(), 1u);
  // The granted card has to reach the client's inventory as well as the server's.
  EXPECT_EQ(static_cast<size_t>(InventoryControl::CardMapCount()), ServerCards());
}

TEST_F(PointRewardFlowTest, TheChoiceOffersOneCellPerThemeAtTheOfferedGradeAndTakesTheChosenCard) {
  PointRewardCardSelectPopup* pop = OpenChoice();
  ASSERT_NE(pop, nullptr);
  ASSERT_EQ(pop->DetailComList().size(), 2u);
  for (const auto& cell : pop->DetailComList()) {
    // Seven cards are the most that fit one row, hence the lower height.
    EXPECT_EQ(cell->ItemList().size(), 7u);
    EXPECT_FLOAT_EQ(cell->MinHeight(), 180);
    for (const auto& card : cell->ItemList()) {
      EXPECT_TRUE(card->IsValid);
      EXPECT_EQ(card->paramBuffer().tier, static_cast<int32_t>(CardGrade::A));
    }
  }
  EXPECT_EQ(pop->Mode(), Mode::List);
  // Read before the tap, because the popup is gone by the time the granted card is compared with
  // it.
  const int16_t chosen = pop->DetailComList()[1]->ItemList()[2]->CardCode;
  TapCard(pop, 1, 2);
  EXPECT_EQ(pop->Mode(), Mode::Select);
  EXPECT_EQ(pop->SelectCardCode(), chosen);
  EXPECT_EQ(pop->cardSelectView->cardLargeView->paramBuffer().tier, static_cast<int32_t>(CardGrade::A));
  // The portrait view hides the title. Stepping back from it leads to the selected card, not to
  // the list, and brings the title back.
  pop->OnClickCardDetail();
  EXPECT_EQ(pop->Mode(), Mode::Portrait);
  EXPECT_FALSE(pop->TitleVisible());
  pop->OnClickBack();
  EXPECT_EQ(pop->Mode(), Mode::Select);
  EXPECT_TRUE(pop->TitleVisible());
  pop->cardSelectView->OnClikcUse();
  CloseRewards();
  ASSERT_TRUE(RunUntil([this] { return callbacks_ > 0; }));
  Settle();
  EXPECT_EQ(callbacks_, 1);
  EXPECT_EQ(Top<PointRewardCardSelectPopup>(), nullptr);
  const auto owned = server_->Cards().Cards(player_.objectId);
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_EQ(owned[0].cardId, chosen);
  EXPECT_EQ(owned[0].grade, static_cast<int32_t>(CardGrade::A));
  // One card on each side shows that the claim was granted once and that the client took it over.
  ASSERT_EQ(InventoryControl::CardMapCount(), 1);
  EXPECT_EQ(ServerPoints(kChoice), 0);
}

TEST_F(PointRewardFlowTest, TheOnScreenBackStepsBackWhileTheBackKeyClosesAndClosingWithoutACardClaimsWithNone) {
  PointRewardCardSelectPopup* pop = OpenChoice();
  ASSERT_NE(pop, nullptr);
  TapCard(pop, 0, 0);
  // From a selected card the on-screen back returns to the list and leaves the popup open.
  pop->OnClickBack();
  EXPECT_EQ(pop->Mode(), Mode::List);
  EXPECT_TRUE(pop->IsOpened());
  // Selects a card again, so that the device key is tried from the same mode as the on-screen
  // back.
  TapCard(pop, 0, 0);
  pop->OnBack();  // the device back key
  Settle();
  EXPECT_FALSE(pop->IsOpened());
  EXPECT_EQ(callbacks_, 1);
  // The store's claim went without a card: the points are taken, nothing granted.
  ASSERT_TRUE(RunUntil([this] { return ServerPoints(kChoice) == 0; }, 200));
  // The card that was selected when the popup closed must not be granted.
  EXPECT_EQ(ServerCards(), 0u);
}

TEST_F(PointRewardFlowTest, ClosingAMailChoiceOnlyEndsTheState) {
  Points(kChoice, 200);
  Fetch();
  // Puts the choice in the mail's form, with message 5. Closing it then costs nothing and the 200
  // points stay, while closing the store's choice takes them.
  PointRewardControl::SetPointRewardMessage(true, 5, false);
  Popup* pop = PointRewardAssist::OpenPointRewardSelectPopup([this] { ++callbacks_; });
  ASSERT_NE(pop, nullptr);
  ASSERT_TRUE(RunUntil([] { return Top<PointRewardCardSelectPopup>() != nullptr; }));
  Top<PointRewardCardSelectPopup>()->OnClickBack();
  Settle();
  EXPECT_EQ(callbacks_, 1);
  // Both the message and the pending claim have to be ended, or a later claim would start from
  // leftovers.
  EXPECT_FALSE(PointRewardControl::CurrentMessage().state);
  EXPECT_FALSE(PointRewardControl::CurrentState().state);
  EXPECT_EQ(ServerPoints(kChoice), 200);
}

TEST_F(PointRewardFlowTest, AChoiceThatDoesNotFitShowsThePurchaseNoticeAndClaimsWithoutACard) {
  Points(kChoice, 200);
  Fetch();
  // The inventory is still empty, so the limit becomes 0 and a single card no longer fits. Only
  // the client's limit is changed here.
  UserControl::SetCardInvenMaxCount(InventoryControl::CardMapCount());  // exactly full for one card
  Claim();
  AnswerNotice();
  ASSERT_TRUE(RunUntil([this] { return callbacks_ > 0; }));
  Settle();
  EXPECT_EQ(callbacks_, 1);
  // The choice never stays open in this case, yet the claim is made: the points go to 0 and no
  // card is granted.
  EXPECT_EQ(Top<PointRewardCardSelectPopup>(), nullptr);
  EXPECT_EQ(ServerPoints(kChoice), 0);
  EXPECT_EQ(ServerCards(), 0u);
}

// Both refusals come from the server, after the client has opened the choice and sent the chosen
// card.
TEST_F(PointRewardFlowTest, ACardClaimRefusedForRoomClosesAfterTheNoticeAndAnyOtherRefusalLeavesTheChoiceOpen) {
  const struct {
    const char* name;
    bool roomFull;
  } cases[] = {{"room", true}, {"points gone", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round expects its own single callback, so the count starts again at 0.
    callbacks_ = 0;
    PointRewardCardSelectPopup* pop = OpenChoice();
    ASSERT_NE(pop, nullptr);
    if (c.roomFull) {
      // Lowers the server's limit alone. The client still believes it has 200 places, so its own
      // check passes and the refusal has to come from the server.
      sqlite3_exec(server_->State().db(), "UPDATE player SET max_card_inven = 0", nullptr, nullptr, nullptr);
    } else {
      // Takes the points away after the choice has opened, so the server can no longer honour the
      // claim.
      Points(kChoice, -200);
    }
    TapCard(pop, 0, 1);
    pop->OnClickCardSelectUse();
    ASSERT_TRUE(RunUntil([pop] { return pop->GetCardState(); }));
    Settle();
    if (c.roomFull) {
      AnswerNotice();  // the inventory-full popup
      EXPECT_FALSE(pop->IsOpened());
      EXPECT_EQ(callbacks_, 1);
    } else {
      // No callback yet: the choice is still open and the player may go on or leave.
      EXPECT_TRUE(pop->IsOpened());
      EXPECT_EQ(callbacks_, 0);
      // The first step back leaves the selected card for the list, the second closes the popup and
      // brings the callback.
      pop->OnClickBack();
      pop->OnClickBack();
      Settle();
      EXPECT_EQ(callbacks_, 1);
    }
    EXPECT_EQ(ServerCards(), 0u);
    sqlite3_exec(server_->State().db(), "UPDATE player SET max_card_inven = 200", nullptr, nullptr, nullptr);
    // Brings the balance to exactly 0 whatever the round left, so the next round's 200 points
    // again make one claim.
    Points(kChoice, -ServerPoints(kChoice));
    PointRewardControl::ClearInfo();
  }
}

// A pending claim that names no shown reward, or a card choice that names no
// offered theme entry, ends at once with its callback: nothing opens and
// nothing is claimed.
TEST_F(PointRewardFlowTest, AClaimNamingNoShownRewardOrNoOfferedThemeEndsAtOnceWithItsCallback) {
  Points(kChoice, 200);
  Fetch();  // one offered theme entry, for the shown reward at index 1
  // Two rewards are shown, so 2 and -1 lie just outside the valid indexes 0 and 1. With one
  // offered theme entry, 1 and -1 do the same for the theme index.
  const struct {
    const char* name;
    int32_t index, themeIndex;
    PaymentCategory kind;
  } cases[] = {{"past the shown rewards", 2, -1, PaymentCategory{}},
               {"before them", -1, -1, PaymentCategory{}},
               {"past the offered themes", 1, 1, PaymentCategory::LIMITED_CARD_SELECT},
               {"no theme entry", 1, -1, PaymentCategory::LIMITED_CARD_SELECT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    callbacks_ = 0;
    // Overwrites the pending claim that Fetch recorded, so Claim meets the bad indexes directly.
    PointRewardControl::SetPointRewardState(true, c.index, c.themeIndex, c.kind);
    Claim();
    Settle();
    EXPECT_EQ(callbacks_, 1);
    EXPECT_EQ(Newest(), nullptr);
    // An early end must not leave the loading indicator running.
    EXPECT_FALSE(LoadingIndicator::IsActive());
  }
  EXPECT_EQ(ServerPoints(kChoice), 200);
  EXPECT_EQ(ServerCards(), 0u);
}

TEST_F(PointRewardFlowTest, ALimitedChoiceArrivesWithAClaimAndIsTakenThroughTheMailOnce) {
  // Queued before the plain claim, because the choice is delivered together with that claim's
  // answer.
  devserver::QueueLimitedCardChoice(server_->State().db(), player_.objectId, static_cast<int32_t>(CardGrade::S),
                                    {"41"}, true);
  Points(kPlain, 100);
  Fetch();
  Claim();
  AnswerNotice();
  // The pushed choice puts the state in the mail's form and the chain opens it.
  PointRewardCardSelectPopup* pop = nullptr;
  // Reward popups may come before the choice, so each pass waits for either kind, closes a reward
  // and looks again. The pass limit keeps a missing choice from looping forever.
  for (int i = 0; i < 10 && !pop; ++i) {
    RunUntil([] { return Top<RewardPopup>() != nullptr || Top<PointRewardCardSelectPopup>() != nullptr; });
    pop = Top<PointRewardCardSelectPopup>();
    if (!pop && Top<RewardPopup>()) {
      Top<RewardPopup>()->OnOk();
      Settle();
    }
  }
  ASSERT_NE(pop, nullptr);
  EXPECT_TRUE(PointRewardControl::CurrentMessage().state);
  // This choice carries -1 as its message id, and the same id is used below to take it a second
  // time.
  EXPECT_EQ(PointRewardControl::CurrentMessage().messageId, -1);
  EXPECT_TRUE(PointRewardControl::CurrentMessage().isLimited);
  ASSERT_EQ(pop->DetailComList().size(), 1u);
  const int16_t chosen = pop->DetailComList()[0]->ItemList()[0]->CardCode;
  // The plain claim may have granted cards already, so the check below compares against this count
  // instead of expecting a single card.
  const size_t before = ServerCards();
  TapCard(pop, 0, 0);
  pop->OnClickCardSelectUse();
  CloseRewards();
  ASSERT_TRUE(RunUntil([pop] { return !pop->IsOpened(); }));
  Settle();
  EXPECT_FALSE(PointRewardControl::CurrentMessage().state);
  EXPECT_EQ(PointRewardControl::CurrentMessage().messageId, -1);
  const auto owned = server_->Cards().Cards(player_.objectId);
  ASSERT_EQ(owned.size(), before + 1);
  EXPECT_EQ(owned.back().cardId, chosen);
  EXPECT_EQ(owned.back().grade, static_cast<int32_t>(CardGrade::S));
  EXPECT_EQ(static_cast<size_t>(InventoryControl::CardMapCount()), owned.size());
  // The choice is taken once.
  bool answered = false;
  int32_t code = 0;
  // Repeats the request for the same card directly, past the popup. It has to be answered with a
  // code other than 1000 and must leave the card count as it was.
  MessageControl::TakeAttachedCard(-1, chosen, true, [&](int32_t c, const MessageControl::Grants&) {
    code = c;
    answered = true;
  });
  ASSERT_TRUE(RunUntil([&] { return answered; }));
  EXPECT_NE(code, 1000);
  EXPECT_EQ(ServerCards(), owned.size());
}

}  // namespace
}  // namespace gn
