#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "content/tool/content_builder.h"
#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/cipher.h"
#include "client/client.h"
#include "data/asset/asset_test_support.h"
#include "devserver/card_module.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "engine/core/random.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/card/card_item.h"
#include "features/card/card_test_support.h"
#include "features/card_book/card_book_control.h"
#include "features/lobby/mail/message_control.h"
#include "features/reward/provide_control.h"
#include "features/reward/reward_test_support.h"

namespace gn {
namespace {

using rewardtest::CardsContext;
using rewardtest::Grant;
using P = ProvideControl;
using IT = P::CardReveal::ItemType;

class CardRevealSequenceTest : public rewardtest::RewardWorld {
 protected:
  void SetUp() override {
    RewardWorld::SetUp();
    P::SetCardRevealOpener([this](const P::CardReveal& r, std::function<void(bool)> done) {
      reveals.push_back(r);
      steps.push_back("reveal");
      indicatorAtReveal.push_back(LoadingIndicator::IsOne());
      pending = std::move(done);
    });
  }
  void Run(const std::string& tag, bool gradeUp = true) {
    P::Param p;
    p.type = P::TYPE::Card;
    p.icon = "icon";
    p.gradeUp = gradeUp;
    P::Open(p, [this](bool v) { steps.push_back(v ? "done true" : "done false"); }, tag);
    Frame();
  }
  // Answers the open reveal.
  void Answer(bool equip) {
    ASSERT_TRUE(pending);
    auto done = std::move(pending);
    pending = nullptr;
    done(equip);
    Frame();
  }
  // Frames until `done` holds, each giving the loopback server a moment;
  // bounded (some ten seconds at the least).
  bool Until(const std::function<bool()>& done, int limit = 10000) {
    for (int i = 0; i < limit && !done(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  std::vector<P::CardReveal> reveals;
  std::vector<std::string> steps;
  std::vector<bool> indicatorAtReveal;
  std::function<void(bool)> pending;
};

TEST_F(CardRevealSequenceTest, PacksWithIconsComeFirstThenTheSheetsKindByKindThenTheClosingStep) {
  Extras({801});
  Gather({Grant("", 30, 10, CardsContext(40, 121, 2)), Grant("", 0, 10, CardsContext(1, 111, 10)),
          Grant("", 63, 1, CardsContext(60, 123, 1))});
  Run("");
  ASSERT_EQ(reveals.size(), 1u);
  EXPECT_EQ(reveals[0].kind, PaymentCategory::CARD_PACK_NORMAL);
  EXPECT_EQ(reveals[0].itemType, IT::Normal);
  EXPECT_EQ(reveals[0].iconPath, ExtraResourceControl::FindPath(801));
  EXPECT_EQ(reveals[0].cards.size(), 10u);
  EXPECT_EQ(reveals[0].icon, "icon");
  EXPECT_FALSE(reveals[0].preEquip);
  Answer(false);
  ASSERT_EQ(reveals.size(), 2u);
  EXPECT_EQ(reveals[1].itemType, IT::Premium);
  EXPECT_EQ(reveals[1].iconPath, nullptr);
  EXPECT_EQ(reveals[1].cards[0]->ObjectID(), 40);  // a sheet keeps card order
  Answer(false);
  ASSERT_EQ(reveals.size(), 3u);
  EXPECT_EQ(reveals[2].kind, PaymentCategory::LIMITED_CARD_SELECT_USE);
  EXPECT_EQ(reveals[2].itemType, IT::One);
  Answer(false);
  // Nothing rose in the card book: the grade-up check answers at once.
  EXPECT_EQ(steps, (std::vector<std::string>{"reveal", "reveal", "reveal", "done false"}));
}

// Every reveal waits for its cards' large pictures: the loading indicator
// is on from the step's start until the pictures have loaded, and off when
// the reveal opens.
TEST_F(CardRevealSequenceTest, EachRevealOpensOnceItsPicturesArePreloadedWithTheIndicatorOnMeanwhile) {
  Extras({801});
  Gather({Grant("", 0, 5, CardsContext(1, 111, 5)), Grant("", 63, 1, CardsContext(60, 123, 1))});
  P::Param p;
  p.type = P::TYPE::Card;
  P::Open(p, [this](bool) { steps.push_back("done"); }, "");
  for (size_t want = 1; want <= 2; ++want) {
    EXPECT_EQ(reveals.size(), want - 1) << "the reveal waits for the pictures";
    EXPECT_TRUE(LoadingIndicator::IsOne());
    for (int i = 0; i < 600 && reveals.size() < want; ++i) Frame();
    ASSERT_EQ(reveals.size(), want);
    EXPECT_FALSE(indicatorAtReveal.back()) << "off while the reveal shows";
    auto done = std::move(pending);
    pending = nullptr;
    done(false);
  }
  for (int i = 0; i < 60 && steps.back() != "done"; ++i) Frame();
  EXPECT_EQ(steps.back(), "done");
  EXPECT_FALSE(LoadingIndicator::IsOne());
}

TEST_F(CardRevealSequenceTest, ALoginOpeningDeliveryAgainKeepsTheOpenerInstalledAtStartUp) {
  // A login opens delivery afresh; the opener start-up installed before it
  // still reveals the cards delivered after it.
  for (int login = 0; login < 2; ++login) {
    P::Open();
    reveals.clear();
    steps.clear();
    Gather({Grant("", 63, 1, CardsContext(60 + login, 123, 1))});
    Run("");
    ASSERT_EQ(reveals.size(), 1u) << "login " << login;
    EXPECT_EQ(reveals[0].itemType, IT::One);
    Answer(false);
    EXPECT_EQ(steps, (std::vector<std::string>{"reveal", "done false"}));
  }
}

TEST_F(CardRevealSequenceTest, OnlyTheTutorialPackOpensWithPreEquip) {
  for (const std::string tag : {"tutorialNormalCardPack30", "clearReward"}) {
    SCOPED_TRACE(tag);
    reveals.clear();
    steps.clear();
    Extras({802});
    Gather({Grant(tag, 0, 30, CardsContext(tag.size() * 100, 111, 3))}, tag);
    Run(tag);
    // The tutorial pack is equipped on the server before its reveal opens.
    ASSERT_TRUE(Until([&] { return !reveals.empty(); }));
    ASSERT_EQ(reveals.size(), 1u);
    EXPECT_EQ(reveals[0].preEquip, tag == "tutorialNormalCardPack30");
    Answer(false);
    EXPECT_EQ(steps.back(), "done false");
    ExtraResourceControl::Close();
    Storage<int16_t, ExtraResourceData>::Close();
  }
}

// The closing step: the inventory-full notice after the last reveal, once,
// then the card book's grade-up popup for the raised group; with gradeUp
// off the marks are cleared without a popup.
TEST_F(CardRevealSequenceTest, TheClosingStepShowsTheNoticeOnceThenTheGradeUpPopup) {
  using F = ViewControl::Features;
  std::vector<int32_t> cleared;
  struct Hooks {
    decltype(F::CardBookGroups) groups = F::CardBookGroups;
    decltype(F::ClearGradeUpMark) clear = F::ClearGradeUpMark;
    ~Hooks() {
      F::CardBookGroups = groups;
      F::ClearGradeUpMark = clear;
    }
  } kept;
  F::CardBookGroups = [] { return std::vector<GradeUpGroupInfo>{{7, true, {}}}; };
  F::ClearGradeUpMark = [&cleared](int32_t code) { cleared.push_back(code); };

  Gather({Grant("", 2, 1, CardsContext(1, 111, 1))});
  MessageControl::SetIsNewInventoryFullMessage(true);
  Run("");
  Answer(false);
  auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->gameObject()->name(), "Custom/Popup_Inventory_Full");
  EXPECT_EQ(steps.back(), "reveal");
  shown[0]->OnOk();
  Frame();
  EXPECT_FALSE(MessageControl::IsNewInventoryFullMessage());
  shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->gameObject()->name(), "Custom/Popup_CardBook_GradeUp");
  EXPECT_TRUE(cleared.empty());
  EXPECT_EQ(steps.back(), "reveal");
  shown[0]->OnOk();
  Frame();
  EXPECT_EQ(cleared, std::vector<int32_t>{7});
  EXPECT_EQ(steps.back(), "done false");
  EXPECT_TRUE(Shown().empty());

  cleared.clear();
  steps.clear();
  Gather({Grant("", 2, 1, CardsContext(2, 111, 1))});
  Run("", false);
  Answer(false);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(cleared, std::vector<int32_t>{7});
  EXPECT_EQ(steps, (std::vector<std::string>{"reveal", "done false"}));
}

// A logout completes the waiting chain; the reveal it had open, answered
// later, must not move the next player's chain on.
TEST_F(CardRevealSequenceTest, ARevealAnsweredAfterALogoutLeavesTheNextChainAlone) {
  Gather({Grant("", 2, 1, CardsContext(1, 111, 1)), Grant("", 63, 1, CardsContext(2, 123, 1))});
  Run("");
  ASSERT_EQ(reveals.size(), 1u);
  auto stale = std::move(pending);
  pending = nullptr;
  P::Close();
  EXPECT_EQ(steps, (std::vector<std::string>{"reveal", "done false"}));
  P::Open();
  Gather({Grant("", 2, 1, CardsContext(3, 111, 1))});
  Run("");
  ASSERT_EQ(reveals.size(), 2u);
  stale(false);
  Frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"reveal", "done false", "reveal"}));
  EXPECT_EQ(reveals.size(), 2u);
  Answer(false);
  EXPECT_EQ(steps, (std::vector<std::string>{"reveal", "done false", "reveal", "done false"}));
}

TEST_F(CardRevealSequenceTest, AnEmptyGatheringStillRunsTheClosingStep) {
  Gather({Grant("", 9, 1)});
  Run("");
  EXPECT_TRUE(reveals.empty());
  EXPECT_EQ(steps, std::vector<std::string>{"done false"});
}

TEST_F(CardRevealSequenceTest, APacksOrderIsShuffledReproduciblyFromTheSeed) {
  Extras({801});
  auto order = [this] {
    reveals.clear();
    Gather({Grant("", 0, 10, CardsContext(1, 111, 10))});
    engine::Random::InitState(42);
    Run("");
    std::vector<int64_t> ids;
    for (const auto& c : reveals.at(0).cards) ids.push_back(c->ObjectID());
    Answer(false);
    return ids;
  };
  const auto first = order();
  InventoryControl::Close();
  OwnedCards({});
  InventoryControl::Open();
  const auto second = order();
  EXPECT_EQ(first, second);
  std::vector<int64_t> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_NE(first, sorted);
}

TEST_F(CardRevealSequenceTest, TheItemTypeFollowsTheKind) {
  const std::pair<int32_t, IT> rows[] = {{0, IT::Normal},   {15, IT::Normal}, {2, IT::One},      {8, IT::One},
                                         {17, IT::One},     {54, IT::One},    {55, IT::One},     {1, IT::Premium},
                                         {19, IT::Premium}, {45, IT::Premium}, {38, IT::Premium}, {63, IT::One},
                                         {62, IT::One}};
  for (auto [kind, want] : rows) EXPECT_EQ(P::ItemTypeOf(static_cast<PaymentCategory>(kind)), want) << kind;
}

// The equip choice on a sheet reveal, against the stand-in server over
// loopback: the chain goes on only once the cards are equipped on both
// sides; a reveal closed without the choice equips nothing.
class SheetEquipTest : public assettest::LoaderTest {
 protected:
  SheetEquipTest() { masterFolder_ = content::DefaultSourceFolder(); }
  void SetUp() override {
    LoaderTest::SetUp();
    Cipher::open();  // with the test key, whatever an earlier test left
    Client::ResetForTests();
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    player_ = server_->State().CreatePlayer();
    UserControl::Open(test::PlayerInDisplayLanguage());
    Client::SetUserObjectID(player_.objectId);
    Client::SetAccessToken(player_.accessToken);
    Client::SetIsNewMessage(false);
    MessageControl::SetIsNewInventoryFullMessage(false);
    InventoryControl::ResetConfig();
    cardtest::OpenContentCatalogue();
    InventoryControl::ApplyConfig();
    InventoryControl::Open();
    P::SetCardRevealOpener([this](const P::CardReveal& r, std::function<void(bool)> done) {
      const int64_t first = r.cards.empty() ? 0 : r.cards[0]->ObjectID();
      steps.push_back("reveal " + std::to_string(first) + Equipped());
      pending = std::move(done);
    });
  }
  void TearDown() override {
    P::SetCardRevealOpener(nullptr);
    CardBookControl::Close();
    TimeControl::Reset();
    InventoryControl::Close();
    cardtest::CloseCatalogue();
    InventoryControl::ResetConfig();
    UserControl::Close();
    Client::ResetForTests();
    Cipher::close();
    LoaderTest::TearDown();
  }
  // A new card the server's grant made: its row there, the client's copy in
  // the grant's context.
  int64_t Granted(int16_t cardId) {
    return server_->Cards().Add({0, player_.objectId, cardId, 0, 1, 10, 10, false, false, 0}).objectId;
  }
  // Which of the granted cards are equipped, on the server and in the client.
  std::string Equipped() {
    std::string out;
    for (int64_t id : granted) {
      const auto row = server_->Cards().Find(player_.objectId, id);
      const auto item = InventoryControl::FindToCardItem(id);
      out += std::string(" ") + (row && row->isEquip ? "S" : "-") + (item && item->IsEquip() ? "C" : "-");
    }
    return out;
  }
  void Frames(int n) {
    for (int frame = 0; frame < n; ++frame) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  // Answers the open reveal and runs frames until the chain moves on.
  void Answer(bool equip) {
    ASSERT_TRUE(pending);
    auto done = std::move(pending);
    pending = nullptr;
    const size_t before = steps.size();
    done(equip);
    for (int frame = 0; frame < 5000 && steps.size() == before; ++frame) Frames(1);
  }

  devserver::PlayerRow player_;
  std::vector<int64_t> granted;
  std::vector<std::string> steps;
  std::function<void(bool)> pending;
};

TEST_F(SheetEquipTest, TheEquipChoiceEquipsOnBothSidesBeforeTheNextReveal) {
  granted = {Granted(111), Granted(123)};
  P::Clear();
  // A premium sheet, then a special one.
  P::AddRewards(P::CreateList({Grant("", 30, 1, CardsContext(granted[0], 111, 1)),
                               Grant("", 2, 1, CardsContext(granted[1], 123, 1))}),
                "", 0);
  P::Param p;
  p.type = P::TYPE::Card;
  p.gradeUp = false;
  P::Open(p, [this](bool v) { steps.push_back(std::string(v ? "done true" : "done false") + Equipped()); }, "");
  Frames(1);
  Answer(true);
  Answer(false);
  const std::string a = std::to_string(granted[0]), b = std::to_string(granted[1]);
  EXPECT_EQ(steps, (std::vector<std::string>{"reveal " + a + " -- --", "reveal " + b + " SC --",
                                             "done false SC --"}));
}

}  // namespace
}  // namespace gn
