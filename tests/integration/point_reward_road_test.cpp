// The store's point rewards on the player's road, headless on the manual
// clock against the stand-in server run as its own process: a returning
// player opens the store from the lobby's button; the store fetches the
// player's points from the server and shows the reward gauge on its first
// tab, through touches at the on-screen centres of the named objects.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "engine/input/input.h"
#include "app/shell/time_control.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "data/locale_control.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/card_get_popup.h"
#include "features/card_book/point_reward/point_reward_card_select_popup.h"
#include "features/card_book/point_reward_control.h"
#include "features/store/catalogue/recommend_store_control.h"
#include "features/store/store_assist.h"
#include "features/store/screen/store_slot_view.h"
#include "features/store/store_popup.h"
#include "tests/integration/lobby_road.h"
#include "tests/integration/test_clock.h"

namespace gn {
namespace {

class PointRewardRoad : public integration::LobbyRoad {
 protected:
  PointRewardRoad() : LobbyRoad("gn_point_reward") {}
};

TEST_F(PointRewardRoad, TheStoreFetchesThePointsAndShowsTheRewardGauge) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/WithEventButton/BtnStore
wait Contents/Tabs/0 2400
frames 60
shot 30_store.png
)")) << Where();
  // The store asked the server for the player's points: both rewards of
  // the sample content are in their window, each gauge at 0 of its maximum.
  EXPECT_TRUE(StoreAssist::HasPointRewards());
  ASSERT_TRUE(Then(R"(
tap Header/BtnX
wait LobbyScene/Canvas/BtnReady 1200
frames 30
shot 31_lobby_again.png
)")) << Where();
}

// With the stand-in server's test clock, whose time the game follows.
class PointRewardClockRoad : public PointRewardRoad {
 protected:
  PointRewardClockRoad() { serverFlags_ = {"--test-clock"}; }
  int64_t ServerNow() const { return integration::ServerClockNow(server_->port()); }
  void BothClocksAt(int64_t ms) { integration::BothClocksAt(server_->port(), ms); }
  // The points the game holds for a shown reward, by its code.
  static int32_t ClientPoints(int16_t code) {
    const auto& shown = PointRewardControl::DisplayList();
    const auto& points = PointRewardControl::CurrentInfo().points;
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i].Code() == code) return i < points.size() ? points[i] : 0;
    return -1;
  }
};

TEST_F(PointRewardClockRoad, TheGaugeShowsThePointsTheServerHoldsForTwoRewardsThenForOne) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  BothClocksAt(ServerNow());
  // The player's points, set on the server: 40 of reward 1's 100 and 150 of
  // reward 2's 200.
  const int64_t owner = ServerInt("SELECT MAX(object_id) FROM player").value_or(0);
  ASSERT_GT(owner, 0);
  const std::string id = std::to_string(owner);
  ServerExec(("CREATE TABLE IF NOT EXISTS point_reward_point (owner INTEGER NOT NULL, code INTEGER NOT NULL,"
              " points INTEGER NOT NULL, PRIMARY KEY (owner, code));"
              "INSERT OR REPLACE INTO point_reward_point (owner, code, points) VALUES (" + id + ", 1, 40), (" + id +
              ", 2, 150)")
                 .c_str());
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(UserControl::ObjectID(), owner);

  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/WithEventButton/BtnStore
wait Contents/Tabs/0 2400
frames 60
shot 32_gauge_two_rewards.png
)")) << Where();
  ASSERT_EQ(PointRewardControl::DisplayList().size(), 2u) << "the reward without a start and the one in its window";
  EXPECT_EQ(ClientPoints(1), 40);
  EXPECT_EQ(ClientPoints(2), 150);
  // The last end of the rewards with a period, shown or waiting.
  int64_t lastEnd = 0;
  for (const auto* list : {&PointRewardControl::DisplayList(), &PointRewardControl::HideList()})
    for (const PointRewardEntry& e : *list) lastEnd = std::max(lastEnd, e.EndAt());
  ASSERT_GT(lastEnd, 0);
  ASSERT_TRUE(Then("tap Header/BtnX\nwait LobbyScene/Canvas/BtnReady 1200\nframes 30")) << Where();

  // The next login past the end of every reward with a period (weeks
  // later: the returning player's popups first): the store shows reward 1
  // alone, the one without a start or end, with its points.
  engine::Host::Stop();
  BothClocksAt(lastEnd + 60'000);
  Start("to_lobby.txt");
  Run();  // the returning player's chain may hold more popups than the script answers
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby) << Where();
  ASSERT_TRUE(Then("shot 32b_lobby_two_weeks_later.png")) << Where();
  for (int i = 0; i < 20 && Popup::OpenCount() > 0; ++i) {
    if (Popup* top = Popup::Focused()) top->OnOk();
    ASSERT_TRUE(Then("frames 60")) << Where();
  }
  ASSERT_TRUE(Then(R"(
wait LobbyScene/Canvas/BtnReady 2400
frames 30
tap LobbyScene/Canvas/WithEventButton/BtnStore
wait Contents/Tabs/0 2400
frames 60
shot 33_gauge_one_reward.png
)")) << Where();
  ASSERT_EQ(PointRewardControl::DisplayList().size(), 1u);
  EXPECT_EQ(PointRewardControl::DisplayList()[0].Code(), 1);
  EXPECT_EQ(ClientPoints(1), 40);
  EXPECT_EQ(ServerInt("SELECT points FROM point_reward_point WHERE owner = ? AND code = 1", {owner}), 40);
}

// The claims of full gauges after a purchase that adds points: reward 1
// (a plain reward, 100 points) and reward 2 (a card choice over the themes
// 51 and 52 at grade A, 200 points). Recommended row 6 costs 100 diamonds
// and adds 40 points to reward 1.
class PointRewardClaimRoad : public PointRewardClockRoad {
 protected:
  static constexpr int16_t kPointRow = 6;

  static StorePopup* Store() {
    StoreAssist* a = StoreAssist::Instance();
    return a ? a->storePopup() : nullptr;
  }
  static Popup* Front() {
    Popup* front = nullptr;
    for (Popup* p : Popup::Opened())
      if (p && p->IsOpened() && !dynamic_cast<StorePopup*>(p)) front = p;
    return front;
  }
  static PointRewardCardSelectPopup* Choice() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<PointRewardCardSelectPopup*>(p); c && c->IsOpened() && c->gameObject()->activeSelf())
        return c;
    return nullptr;
  }
  static bool StoreBack() { return Front() == nullptr && Store() && Store()->IsStoreShown(); }
  // Back at the store once the claim's answer is in and its card revealed:
  // the choice closes before the answer arrives.
  bool RevealedAndBack() const {
    return !reveals_.empty() && Choice() == nullptr && StoreBack() && !Client::instance().isWork();
  }
  // OK, by a touch on its button where it shows one, on each popup in front
  // of the store until `stop` holds; the messages met, in order.
  // Screenshots "<prefix>_<n>.png".
  std::vector<std::string> Through(const std::string& prefix, const std::function<bool()>& stop) {
    std::vector<std::string> messages;
    // A popup may come back from the pool as the next one: a popup is new
    // once the answered one has closed, or by another object or message.
    // Weak: a popup may close and be destroyed between two frames.
    engine::Ref<Popup> answered;
    std::string answeredMessage;
    for (int i = 0; i < 12; ++i) {
      // A touch that came while the popup still took none (an answer on its
      // way) is given again once two seconds have passed without a change.
      int waited = 0;
      std::optional<engine::Vector2> again;
      if (!Until([&] {
            if (answered && !answered->IsOpened()) answered.Reset();
            Popup* front = Front();
            if (again) {
              engine::Input::InjectTouchUp(9, *again);
              again.reset();
            } else if (answered && front == answered && ++waited % 120 == 0 && waited <= 480) {
              engine::GameObject* ok = answered->btnOk.gameObject.get();
              if (ok && ok->activeInHierarchy()) again = engine::InputScript::ScreenCentre(*ok);
              if (again) engine::Input::InjectTouchDown(9, *again);
            }
            return stop() ||
                   (front != nullptr && (front != answered || front->MessageString() != answeredMessage));
          }))
        break;
      if (stop()) break;
      if (!Then("frames 30\nshot " + prefix + "_" + std::to_string(i) + ".png\n")) break;
      answered = Front();
      if (!answered) break;
      answeredMessage = answered->MessageString();
      messages.push_back(answeredMessage);
      if (engine::Ref<CardGetPopup> reveal = answered.As<CardGetPopup>()) {
        // A card reveal: touched on until it closes by itself, a screenshot
        // after each touch.
        reveals_.push_back(reveal->Type());
        for (int k = 0; k < 8 && reveal && reveal->IsOpened(); ++k) {
          // The laid-out card's OK once it shows, else a touch on the sealed card.
          engine::GameObject* ok = nullptr;
          for (engine::Transform* t : reveal->gameObject()->GetComponentsInChildren<engine::Transform>())
            if (t->gameObject()->name() == "BtnOk" && t->gameObject()->activeInHierarchy()) ok = t->gameObject();
          if (!Tap(ok ? *ok : *reveal->gameObject()) && reveal) reveal->OnNext();
          if (!Then("frames 60\nshot " + prefix + "_" + std::to_string(i) + "_touch" + std::to_string(k) + ".png\n"))
            break;
        }
        continue;
      }
      if (!answered) continue;
      engine::GameObject* ok = answered->btnOk.gameObject.get();
      if (ok && ok->activeInHierarchy()) {
        if (!Tap(*ok)) answered->OnOk();
      } else {
        answered->OnOk();
      }
    }
    EXPECT_TRUE(Until(stop)) << Where();
    return messages;
  }
  static int RecommendIndex(int16_t code) {
    const auto& list = RecommendStoreControl::DisplayList();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] && list[i]->Code() == code) return static_cast<int>(i);
    return -1;
  }
  // The server's points of a reward: the set points and the purchases of
  // row 6 (for reward 1), less the claims.
  int64_t ServerPoints(int64_t owner, int64_t code, int64_t maximum) const {
    const int64_t set = ServerInt("SELECT COALESCE(SUM(points), 0) FROM point_reward_point WHERE owner = ? AND code = ?",
                                  {owner, code})
                            .value_or(0);
    const int64_t bought =
        code == 1 ? 40 * ServerInt("SELECT COUNT(*) FROM store_purchase WHERE owner = ? AND store = 'recommend' AND code = ?",
                                   {owner, kPointRow})
                             .value_or(0)
                  : 0;
    const int64_t claims =
        ServerInt("SELECT COALESCE(SUM(claims), 0) FROM store_point_claim WHERE owner = ? AND code = ?", {owner, code})
            .value_or(0);
    return set + bought - claims * maximum;
  }
  // Buys row 6 from the recommended tab through its confirmation.
  void BuyPointRow(const std::string& shot) {
    const int at = RecommendIndex(kPointRow);
    ASSERT_GE(at, 0);
    ASSERT_TRUE(Store() && Store()->menu(StorePopup::TYPE::Recommend).slots);
    engine::GameObject* scroller = Store()->menu(StorePopup::TYPE::Recommend).slots->gameObject();
    const std::string row = "Tab0/Mask/Scroller/Viewport/Content/" + std::to_string(at);
    // Drawn along until the row (made once it comes into view) has its
    // centre on the screen.
    for (int i = 0; i < 6; ++i) {
      engine::GameObject* found = nullptr;
      for (engine::Transform* t : scroller->GetComponentsInChildren<engine::Transform>())
        if (t->gameObject()->name() == std::to_string(at) && t->parent() &&
            t->parent()->gameObject()->name() == "Content")
          found = t->gameObject();
      const auto centre = found ? engine::InputScript::ScreenCentre(*found) : std::nullopt;
      if (centre && centre->x > 520 && centre->x < 1180) break;
      ASSERT_TRUE(Swipe(*scroller, -400));
    }
    ASSERT_TRUE(Then("tap " + row + "\nwait Contents/BtnOk 600\nframes 30\nshot " + shot + "\ntap Contents/BtnOk\nframes 1\n"))
        << Where();
  }
  std::vector<CardGetPopup::TYPE> reveals_;
  static bool Has(const std::vector<std::string>& messages, const std::string& text) {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
  }
};

TEST_F(PointRewardClaimRoad, APurchaseFillsTheGaugesThePlainRewardAndTheChosenCardAreClaimedThenALimitedChoiceByMail) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  BothClocksAt(ServerNow());
  const int64_t owner = ServerInt("SELECT MAX(object_id) FROM player").value_or(0);
  ASSERT_GT(owner, 0);
  const std::string id = std::to_string(owner);
  // 60 of reward 1's 100 (the purchase brings it to 100) and reward 2 full;
  // diamonds for two purchases.
  ServerExec(("CREATE TABLE IF NOT EXISTS point_reward_point (owner INTEGER NOT NULL, code INTEGER NOT NULL,"
              " points INTEGER NOT NULL, PRIMARY KEY (owner, code));"
              "INSERT OR REPLACE INTO point_reward_point (owner, code, points) VALUES (" + id + ", 1, 60), (" + id +
              ", 2, 200);"
              "DELETE FROM wallet WHERE kind IN ('diamond', 'freeDiamond');"
              "INSERT INTO wallet (owner, kind, amount) VALUES (" + id + ", 'freeDiamond', 350)")
                 .c_str());
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(UserControl::ObjectID(), owner);
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/WithEventButton/BtnStore
wait Contents/Tabs/0 2400
frames 60
shot 60_store_two_gauges.png
)")) << Where();
  ASSERT_TRUE(Store());
  EXPECT_EQ(ClientPoints(1), 60);
  // A full gauge is held as claimed (its maximum taken off), the server
  // holding the points until the claim.
  EXPECT_EQ(ClientPoints(2), 0);
  EXPECT_EQ(ServerPoints(owner, 2, 200), 200);
  ASSERT_EQ(InventoryControl::CardMapCount(), ServerInt("SELECT COUNT(*) FROM card WHERE owner = ?", {owner}));

  // The purchase, its result popups, then reward 1's claim notice (record
  // 2002 with its name) and its reward popups, then reward 2's notice, after
  // which the card choice opens.
  BuyPointRow("61_point_row_confirmation.png");
  ASSERT_FALSE(HasFatalFailure());
  std::vector<std::string> met = Through("62_after_buy", [] { return Choice() != nullptr; });
  ASSERT_TRUE(Choice()) << "no card choice after " << met.size() << " popups";
  const PointRewardEntry* plain = PointRewardControl::Find(1);
  const PointRewardEntry* choice = PointRewardControl::Find(2);
  ASSERT_TRUE(plain && choice);
  bool plainNoticeMet = false, choiceNoticeMet = false;
  for (const std::string& m : met) {
    plainNoticeMet = plainNoticeMet || m.find(LocaleControl::GetString(plain->RewardName())) != std::string::npos;
    choiceNoticeMet = choiceNoticeMet || m.find(LocaleControl::GetString(choice->RewardName())) != std::string::npos;
  }
  EXPECT_TRUE(plainNoticeMet) << "no claim notice naming reward 1";
  EXPECT_TRUE(choiceNoticeMet) << "no claim notice naming reward 2";
  // Reward 1 is claimed on the server, and both sides hold its points.
  EXPECT_EQ(ServerInt("SELECT claims FROM store_point_claim WHERE owner = ? AND code = 1", {owner}), 1);
  EXPECT_EQ(ServerPoints(owner, 1, 100), 0);
  EXPECT_EQ(ClientPoints(1), ServerPoints(owner, 1, 100));

  // Reward 1's cards on both sides.
  const int64_t cardsBefore = ServerInt("SELECT COUNT(*) FROM card WHERE owner = ?", {owner}).value_or(0);
  EXPECT_EQ(InventoryControl::CardMapCount(), cardsBefore);

  // The choice: the two themes, a card tapped, its portrait, back, take.
  PointRewardCardSelectPopup* pop = Choice();
  ASSERT_EQ(pop->Mode(), PointRewardCardSelectPopup::MODE::List);
  EXPECT_EQ(pop->DetailComList().size(), 2u);
  ASSERT_TRUE(Then("frames 30\nshot 63_choice.png\ntap Viewport/Content/0/Cards/1\nframes 30\nshot 64_chosen.png")) << Where();
  ASSERT_EQ(pop->Mode(), PointRewardCardSelectPopup::MODE::Select);
  const int16_t chosen = pop->SelectCardCode();
  EXPECT_EQ(chosen, 521);  // theme 51's second card
  ASSERT_TRUE(pop->cardSelectView && pop->cardSelectView->btnDetail && pop->cardSelectView->btnUse);
  ASSERT_TRUE(Tap(*pop->cardSelectView->btnDetail->gameObject()));
  ASSERT_TRUE(Then("frames 30\nshot 65_portrait.png")) << Where();
  ASSERT_EQ(pop->Mode(), PointRewardCardSelectPopup::MODE::Portrait);
  ASSERT_TRUE(Then("tap Portrait\nframes 20")) << Where();
  ASSERT_EQ(pop->Mode(), PointRewardCardSelectPopup::MODE::Select);
  ASSERT_TRUE(Tap(*pop->cardSelectView->btnUse->gameObject()));
  reveals_.clear();
  met = Through("66_reveal", [this] { return RevealedAndBack(); });
  ASSERT_TRUE(Then("frames 30\nshot 67_store_after_claims.png")) << Where();
  // The chosen card came as one card's reveal.
  EXPECT_EQ(reveals_, std::vector<CardGetPopup::TYPE>{CardGetPopup::TYPE::One});

  // The card on both sides, at grade A and level 1; reward 2's points
  // lowered on both.
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM card WHERE owner = ?", {owner}), cardsBefore + 1);
  const int64_t made =
      ServerInt("SELECT MAX(object_id) FROM card WHERE owner = ? AND card_id = ? AND grade = 2 AND level = 1",
                {owner, chosen})
          .value_or(0);
  ASSERT_GT(made, 0);
  ASSERT_TRUE(InventoryControl::Cards().Contains(made));
  EXPECT_EQ(static_cast<int32_t>(InventoryControl::Cards().Find(made)->Grade()), 2);
  EXPECT_EQ(InventoryControl::CardMapCount(), cardsBefore + 1);
  // In the card book on both sides at grade A.
  EXPECT_EQ(ServerInt("SELECT grade FROM card_book WHERE owner = ? AND card_id = ?", {owner, chosen}), 2);
  EXPECT_EQ(BookGrade(chosen), 2);
  EXPECT_EQ(ServerInt("SELECT claims FROM store_point_claim WHERE owner = ? AND code = 2", {owner}), 1);
  EXPECT_EQ(ServerPoints(owner, 2, 200), 0);
  EXPECT_EQ(ClientPoints(2), ServerPoints(owner, 2, 200));
  EXPECT_EQ(ClientPoints(1), ServerPoints(owner, 1, 100));

  // A limited choice waits on the server for the player's next granting
  // answer: reward 1 full again, bought to its maximum, claimed; its answer
  // carries the choice (the push and the kind-62 grant), delivered in the
  // claim's reward chain, which opens the choice in the message state.
  ServerExec(("UPDATE point_reward_point SET points = points + 60 WHERE owner = " + id +
              " AND code = 1;"
              "INSERT INTO point_reward_choice (owner, grade, themes, is_limited, state) VALUES (" + id +
              ", 2, '[\"52\"]', 1, 0)")
                 .c_str());
  BuyPointRow("70_point_row_again.png");
  ASSERT_FALSE(HasFatalFailure());
  met = Through("71_after_buy", [] { return Choice() != nullptr; });
  ASSERT_TRUE(Choice()) << "no limited choice after " << met.size() << " popups";
  EXPECT_EQ(ServerInt("SELECT claims FROM store_point_claim WHERE owner = ? AND code = 1", {owner}), 2);
  EXPECT_EQ(ServerInt("SELECT state FROM point_reward_choice WHERE owner = ?", {owner}), 1);
  {
    const PointRewardControl::Message message = PointRewardControl::CurrentMessage();
    EXPECT_TRUE(message.state);
    EXPECT_EQ(message.messageId, -1);
    EXPECT_TRUE(message.isLimited);
  }
  pop = Choice();
  EXPECT_EQ(pop->DetailComList().size(), 1u) << "the limited choice offers theme 52 alone";
  ASSERT_TRUE(Then("frames 30\nshot 72_limited_choice.png\ntap Viewport/Content/0/Cards/0\nframes 30\nshot 73_limited_chosen.png"))
      << Where();
  const int16_t limited = pop->SelectCardCode();
  EXPECT_EQ(limited, 512);
  ASSERT_TRUE(Tap(*pop->cardSelectView->btnUse->gameObject()));
  reveals_.clear();
  met = Through("74_limited_reveal", [this] { return RevealedAndBack(); });
  EXPECT_EQ(reveals_, std::vector<CardGetPopup::TYPE>{CardGetPopup::TYPE::One});
  ASSERT_TRUE(Then("frames 30\nshot 75_store_after_limited.png")) << Where();
  // Taken once through the mail command, the card on both sides, the state
  // cleared once the popup closed.
  EXPECT_EQ(ServerInt("SELECT state FROM point_reward_choice WHERE owner = ?", {owner}), 2);
  const int64_t limitedCard =
      ServerInt("SELECT MAX(object_id) FROM card WHERE owner = ? AND card_id = 512 AND grade = 2 AND level = 1", {owner})
          .value_or(0);
  ASSERT_GT(limitedCard, 0);
  EXPECT_TRUE(InventoryControl::Cards().Contains(limitedCard));
  EXPECT_EQ(ServerInt("SELECT grade FROM card_book WHERE owner = ? AND card_id = 512", {owner}), 2);
  EXPECT_EQ(BookGrade(512), 2);
  EXPECT_EQ(InventoryControl::CardMapCount(), ServerInt("SELECT COUNT(*) FROM card WHERE owner = ?", {owner}));
  EXPECT_FALSE(PointRewardControl::CurrentMessage().state);
  EXPECT_EQ(PointRewardControl::CurrentMessage().messageId, -1);
  EXPECT_EQ(ClientPoints(1), ServerPoints(owner, 1, 100));
  EXPECT_EQ(ClientPoints(2), ServerPoints(owner, 2, 200));
}

// The stand-alone script that scripts/play runs on a fresh play folder: the
// sample member's points and diamonds set through the server's test
// interface, the member's login, the purchase that fills reward 1, both
// claims and the card choice, all by touches.
class PointRewardMemberRoad : public PointRewardClaimRoad {
 protected:
  PointRewardMemberRoad() { serverFlags_ = SamplePlayers(); }
};

TEST_F(PointRewardMemberRoad, TheSampleMembersScriptClaimsBothRewardsAndTakesTheChosenCard) {
  Start("point_reward.txt");
  ASSERT_TRUE(Run()) << Where();
  const int64_t owner = ServerInt("SELECT object_id FROM player WHERE user_id = 'yuna@example.com'").value_or(0);
  ASSERT_GT(owner, 0);
  ASSERT_EQ(UserControl::ObjectID(), owner);
  // The purchase and both claims on the
  // server, their points used up on both sides.
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM store_purchase WHERE owner = ? AND store = 'recommend' AND code = ?",
                      {owner, kPointRow}),
            1);
  // The row's 100 diamonds paid of the 350 set (and the day's gifts), the
  // same on both sides.
  const int64_t diamonds = ServerInt("SELECT amount FROM wallet WHERE owner = ? AND kind = 'freeDiamond'", {owner}).value_or(-1);
  EXPECT_EQ(UserControl::FreeDiamond(), diamonds);
  EXPECT_LE(diamonds, 350 - 100 + 50);
  for (int16_t code : {1, 2}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(ServerInt("SELECT claims FROM store_point_claim WHERE owner = ? AND code = ?", {owner, code}), 1);
    EXPECT_EQ(ClientPoints(code), 0);
  }
  EXPECT_EQ(ServerPoints(owner, 1, 100), 0);
  EXPECT_EQ(ServerPoints(owner, 2, 200), 0);
  // The chosen card (theme 51's second) at grade A, in the owned cards and
  // the card book on both sides.
  const int64_t made =
      ServerInt("SELECT MAX(object_id) FROM card WHERE owner = ? AND card_id = 521 AND grade = 2", {owner}).value_or(0);
  ASSERT_GT(made, 0);
  EXPECT_TRUE(InventoryControl::Cards().Contains(made));
  EXPECT_EQ(InventoryControl::CardMapCount(), ServerInt("SELECT COUNT(*) FROM card WHERE owner = ?", {owner}));
  EXPECT_EQ(ServerInt("SELECT grade FROM card_book WHERE owner = ? AND card_id = 521", {owner}), 2);
  EXPECT_EQ(BookGrade(521), 2);
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_LT(engine::Host::FramesRun(), 8000);
}

}  // namespace
}  // namespace gn
