// The card list from the stand-in server over loopback: the card table
// refilled with ids above 2^53 read exactly, and the failures that close the
// inventory and keep the table.

#include <chrono>
#include <thread>

#include "client/client.h"
#include "client/command/account_tables.h"
#include "data/asset/asset_test_support.h"
#include "devserver/card_module.h"
#include "devserver/player_state.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/card/inventory_control.h"

namespace gn {
namespace {

// Runs each case against the loopback server as one freshly created player. SetUp resets the
// client before it sets endpoint, user id and token, because the reset would otherwise undo them,
// and TearDown closes the inventory before the player it reads preferences from.
class CardListTest : public assettest::LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    Client::ResetForTests();
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    player_ = server_->State().CreatePlayer();
    UserControl::Open(test::PlayerInDisplayLanguage());
    Client::SetUserObjectID(player_.objectId);
    Client::SetAccessToken(player_.accessToken);
  }
  void TearDown() override {
    InventoryControl::Close();
    UserControl::Close();
    Client::ResetForTests();
    LoaderTest::TearDown();
  }
  int32_t Fetch() {
    bool done = false;
    int32_t result = 0;
    InventoryControl::GetCardList([&](int32_t code) {
      result = code;
      done = true;
    });
    // The answer arrives only while frames are run, so the loop pumps the engine. With 5000 frames
    // and at least 200 microseconds of sleep each, it waits a second or more before giving up with
    // 0, which matches neither expected code.
    for (int frame = 0; frame < 5000 && !done; ++frame) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(done);
    return result;
  }
  devserver::PlayerRow player_;
};

TEST_F(CardListTest, IdsAboveTwoToThe53CrossTheWireExactly) {
  // 9007199254740993 is the first whole number a double cannot hold; read through one it would
  // become 9007199254740992 and the lookups below would miss.
  constexpr int64_t kAbove = (int64_t{1} << 53) + 1;
  server_->Cards().SetNextObjectId(kAbove);
  server_->Cards().Add({0, player_.objectId, 100, 4, 50, 150, 140, true, false, 0});
  server_->Cards().Add({0, player_.objectId, 101, 1, 2, 30, 31, false, true, 0});
  ASSERT_EQ(Fetch(), 1000);
  InventoryControl::Open();
  EXPECT_EQ(InventoryControl::CardMapCount(), 2);
  const auto first = InventoryControl::FindToCardItem(kAbove);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Grade(), CardGrade::R);
  EXPECT_EQ(first->Score(), 150);
  EXPECT_TRUE(first->IsEquip());
  const auto second = InventoryControl::FindToCardItem(kAbove + 1);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsLock());
  EXPECT_EQ(second->Card(), nullptr);  // no catalogue here: kept, without entry
}

TEST_F(CardListTest, AFailureClosesTheInventoryAndAnUnreadableAnswerKeepsTheTable) {
  server_->Cards().Add({0, player_.objectId, 100, 0, 1, 1, 1, false, false, 0});
  ASSERT_EQ(Fetch(), 1000);
  // Opened so that the closed state checked after the failure can only come from the failure.
  InventoryControl::Open();
  // From here on the command answers with an object where a list is expected, which is a readable
  // reply with an unusable shape.
  server_->Commands().Add("CardInventory", "getCardList", [](const devserver::CommandCall&) {
    devserver::CommandAnswer answer;
    answer.resultJson = R"({"not":"a list"})";
    return answer;
  });
  EXPECT_EQ(Fetch(), -1000);
  EXPECT_FALSE(InventoryControl::IsOpened());
  EXPECT_EQ(AccountTables::Cards().Count(), 1u);  // as it was
  server_->Commands().Add("CardInventory", "getCardList", [](const devserver::CommandCall& call) {
    devserver::CommandAnswer answer;
    answer.resultJson = "[" R"({"objectID":1,"cardID":5,"grade":9,"level":0})" "]";  // a junk card loads
    (void)call;
    return answer;
  });
  EXPECT_EQ(Fetch(), 1000);
  // The failure closed the inventory and a successful fetch does not reopen it, so the lookup
  // needs this call.
  InventoryControl::Open();
  ASSERT_NE(InventoryControl::FindToCardItem(1), nullptr);
  EXPECT_EQ(InventoryControl::FindToCardItem(1)->IntensifyCode(), -1);
}

}  // namespace
}  // namespace gn
