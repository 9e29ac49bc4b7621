// The store state and the buys against the stand-in server on loopback: the
// local refusals that send nothing, the currency and price of each kind, the
// deductions that follow the server's answer, the gifts, the expansion, the
// counts and pushed stock, and the point-reward walk.

#include "features/store/store_control.h"

#include <gtest/gtest.h>

#include "features/store/store_server_test_support.h"

namespace gn {
namespace {

using StoreControlServerTest = storetest::StoreServerTest;
using storetest::SampleRows;

// Each case sets the balances, runs one buy and then compares four things: the answer's code, the
// local balances, the server's balances and the number of purchase rows. A refusal is proven by an
// after column equal to the one before.
TEST_F(StoreControlServerTest, TheBuyTable) {
  using SC = StoreControl;
  const auto recommend = [](int16_t code) {
    return [code](SC::BuyCallback cb) { SC::BuyRecommend(*RecommendStoreControl::Find(code), cb); };
  };
  const auto special = [](int32_t code) {
    return [code](SC::BuyCallback cb) { SC::BuySpecial(*SpecialStoreControl::Find(code), cb); };
  };
  const auto card = [](int16_t code) {
    return [code](SC::BuyCallback cb) { SC::BuyCardPack(*CardStoreControl::Find(code), cb); };
  };
  // Calls Buy directly because no table row has this code. The price of 0 is covered by the 10
  // diamonds of its case, so the local check lets the command go out and -6006 is the answer to
  // it.
  const auto unknown = [](SC::BuyCallback cb) {
    SC::Buy([](SC::GrantsAnswer a, int16_t code) { return Store::buyRecommendItem(std::move(a), code); }, 99, {0},
            {SC::CashType::Diamond}, cb, 60);
  };
  // The first case shows a price of 300: all 100 free diamonds go, then 200 of the 400 paid ones,
  // which leaves 200. In the second, 120.5 plus 0.5 truncates to 121, so 100 free points and 21
  // paid ones go and 379 stay.
  const struct {
    const char* name;
    std::function<void(SC::BuyCallback)> buy;
    int32_t balances[5];  // free and paid diamonds, free and paid rhythm points, coins
    int32_t code;
    int32_t after[5];
  } cases[] = {
      {"diamonds: free first", recommend(1), {100, 400, 0, 0, 0}, 1000, {0, 200, 0, 0, 0}},
      {"rhythm points at 120.5 cost 121", recommend(2), {0, 0, 100, 400, 0}, 1000, {0, 0, 0, 379, 0}},
      {"rhythm points short of 121", recommend(2), {0, 500, 0, 120, 0}, -6004, {0, 500, 0, 120, 0}},
      {"coins short, diamonds enough", special(10), {0, 50, 0, 0, 149}, -6031, {0, 50, 0, 0, 149}},
      {"coins enough, diamonds short", special(10), {0, 49, 0, 0, 150}, -6001, {0, 49, 0, 0, 150}},
      {"coins and diamonds", special(10), {0, 50, 0, 0, 150}, 1000, {0, 0, 0, 0, 0}},
      {"two coin prices: the server adds them up", special(12), {0, 0, 0, 0, 150}, -6031, {0, 0, 0, 0, 150}},
      {"a missing half: no payment", special(13), {0, 0, 0, 0, 0}, 1000, {0, 0, 0, 0, 0}},
      {"headphones are no diamonds", special(14), {0, 0, 0, 0, 0}, -6002, {0, 0, 0, 0, 0}},
      {"a normal card pack costs rhythm points", card(1), {0, 1000, 0, 299, 0}, -6004, {0, 1000, 0, 299, 0}},
      {"a yearly card pack costs diamonds", card(3), {0, 50, 0, 0, 0}, 1000, {0, 0, 0, 0, 0}},
      {"an unknown item", unknown, {0, 10, 0, 0, 0}, -6006, {0, 10, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& b = c.balances;
    Balances(b[0], b[1], b[2], b[3], b[4]);
    // Rows pile up over the cases, so the count is taken before each buy and only the difference
    // is checked.
    const int64_t rows = Purchases();
    EXPECT_EQ(RunBuy(c.buy), c.code);
    const auto& a = c.after;
    EXPECT_EQ(UserControl::FreeDiamond(), a[0]);
    EXPECT_EQ(UserControl::PaidDiamond(), a[1]);
    EXPECT_EQ(UserControl::FreeRhythmPoint(), a[2]);
    EXPECT_EQ(UserControl::PaidRhythmPoint(), a[3]);
    EXPECT_EQ(UserControl::VintreCoin(), a[4]);
    // The server took what the client took.
    EXPECT_EQ(Server("freeDiamond") + Server("diamond"), a[0] + a[1]);
    // Free and paid are compared as a sum, so the server may split a price differently and still
    // pass; the split itself is pinned by the local checks above.
    EXPECT_EQ(Server("freeRhythmPoint") + Server("rhythmPoint"), a[2] + a[3]);
    EXPECT_EQ(Server("vintreCoin"), a[4]);
    // An accepted buy adds exactly one row, even the one that takes no payment; a refused one adds
    // none.
    EXPECT_EQ(Purchases(), rows + (c.code == 1000 ? 1 : 0));
  }
}

TEST_F(StoreControlServerTest, CountsAndStockFollowTheBuys) {
  // Has to be read before any buy: a push that comes with an answer ends the never-pushed state
  // that gives 3600.
  EXPECT_EQ(StoreControl::IntervalSeconds(), 3600.0);
  Balances(0, 1000, 0, 1000, 0);
  ASSERT_EQ(RunBuy([](auto cb) { StoreControl::BuyRecommend(*RecommendStoreControl::Find(4), cb); }), 1000);
  // The first buy cost 500 of the 1000 diamonds, so the rest would pay for a second one; -6018 is
  // therefore no matter of money.
  EXPECT_EQ(RunBuy([](auto cb) { StoreControl::BuyRecommend(*RecommendStoreControl::Find(4), cb); }), -6018);
  EXPECT_EQ(UserControl::Diamond(), 500);  // the refused buy took nothing
  EXPECT_EQ(StoreControl::FindCount(4), 0);  // until the counts are fetched again
  ASSERT_EQ(RunCode([](auto cb) { StoreControl::GetBuyCount(cb); }), 1000);
  EXPECT_EQ(StoreControl::FindCount(4), 1);
  // Row 2 was not bought here, so it reads as 0 even after a successful fetch.
  EXPECT_EQ(StoreControl::FindCount(2), 0);

  ASSERT_EQ(RunBuy([](auto cb) { StoreControl::BuyRecommend(*RecommendStoreControl::Find(3), cb); }), 1000);
  EXPECT_EQ(StoreControl::FindLimitedCount(3), 4);  // pushed with the answer
  EXPECT_EQ(StoreControl::IntervalSeconds(), 0.0);
  // Moves the server clock on by 59 seconds, in milliseconds; the tolerance of 0.5 below leaves
  // room for the time the test itself takes.
  TimeControl::SetServerTime(TimeControl::ServerRealTimeMs() + 59'000);
  TimeControl::Update();
  EXPECT_NEAR(StoreControl::IntervalSeconds(), 59.0, 0.5);
  // Fetching the stock has to give the same 4 that the push gave.
  ASSERT_EQ(RunCode([](auto cb) { StoreControl::GetLimitedBuyCount(cb); }), 1000);
  EXPECT_EQ(StoreControl::FindLimitedCount(3), 4);

  ASSERT_EQ(RunCode([](auto cb) { StoreControl::GetMembership(cb); }), 1000);
  ASSERT_EQ(UserControl::Item().membershipReward.size(), 1u);

  // With no list nothing is asked.
  EXPECT_EQ(RunCode([](auto cb) { StoreControl::IsAvailablePopupStore(std::nullopt, cb); }), -1000);
}

TEST_F(StoreControlServerTest, GiftsAreCheckedAndPaidInDiamonds) {
  // Both sides of the limit for a price of 300: exactly 300 is enough and leaves 0, while 299 is
  // refused and stays whole here and on the server.
  const struct {
    int32_t diamonds;
    int32_t code;
    int32_t after;
  } cases[] = {{300, 1000, 0}, {299, -6001, 299}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diamonds);
    Balances(0, c.diamonds, 0, 0, 0);
    // Card pack 1 costs rhythm points when the player buys it, as the buy table shows; as a gift
    // the same pack is paid in diamonds.
    EXPECT_EQ(RunCode([&](auto cb) { StoreControl::SendGiftCardPack(1, 300, other_.objectId, "for you", cb); }),
              c.code);
    EXPECT_EQ(UserControl::Diamond(), c.after);
    EXPECT_EQ(Server("diamond"), c.after);
  }
}

TEST_F(StoreControlServerTest, AnExpansionRaisesTheCountAndTheCapacity) {
  Balances(0, 60, 0, 0, 0);
  // Known starting values, because the expansion is checked as a raise: 0 + 15 expansions and 100
  // + 15 places, for 50 of the 60 diamonds.
  UserControl::SetCardInvenExpandCount(0);
  UserControl::SetCardInvenMaxCount(100);
  ASSERT_EQ(RunCode([](auto cb) { StoreControl::BuyCardInvenExpand(*CardInvenExpandStoreControl::Find(0), cb); }),
            1000);
  EXPECT_EQ(UserControl::Diamond(), 10);
  EXPECT_EQ(UserControl::CardInvenExpandCount(), 15);
  EXPECT_EQ(UserControl::CardInvenMaxCount(), 115);
  EXPECT_EQ(Server("cardInvenExpandCount"), 15);
}

TEST_F(StoreControlServerTest, TheLoginStoreStepFillsTheCountsTicketsEventsAndPoints) {
  // What the player bought before: row 2 twice, row 6 three times (3 x 40 of 100 points), a jump-up ticket.
  Balances(0, 1000, 0, 1000, 1000);
  for (int16_t code : {2, 2, 6, 6, 6})
    ASSERT_EQ(RunBuy([code](auto cb) { StoreControl::BuyRecommend(*RecommendStoreControl::Find(code), cb); }), 1000);
  ASSERT_EQ(RunBuy([](auto cb) { StoreControl::BuySpecial(*SpecialStoreControl::Find(4), cb); }), 1000);
  ASSERT_TRUE(storetest::OpenTable<CashPurchaseEventData>("CashPurchaseEventData",
                                                          SampleRows("CashPurchaseEventData.json")));
  ASSERT_TRUE(storetest::OpenTable<PointRewardData>("PointRewardData", SampleRows("PointRewardData.json")));
  CashPurchaseEventDataControl::Open();
  PointRewardControl::Open();
  // A count other than 0, so that the 0 expected after the fetch shows that the fetch wrote it.
  CashPurchaseEventDataControl::GetData(1)->SetPaymentCount(3);

  // The login's store steps, in its order, on a state opened afresh.
  StoreControl::Open();
  ASSERT_EQ(RunCode([](auto cb) { StoreControl::GetPurchaseEvent(cb); }), 1000);
  // The state was just opened with empty maps, so the counts 2 and 3 checked below can only come
  // from this fetch.
  ASSERT_EQ(RunCode([](auto cb) { StoreControl::GetBuyCount(cb); }), 1000);
  ASSERT_EQ(RunCode([](auto cb) { StoreControl::GetConsumableItemCount(cb); }), 1000);
  bool listed = false;
  std::vector<int32_t> points;
  std::vector<bool> available;
  // The answer is kept in locals because the checks run after the wait; done comes last in the
  // callback, when all three are filled.
  Await([&](auto done) {
    StoreControl::GetPointRewardInfo(
        [&, done](bool l, std::vector<int32_t> p, auto, auto, std::vector<bool> a) {
          listed = l;
          points = std::move(p);
          available = std::move(a);
          done();
        },
        true);
  });
  EXPECT_EQ(StoreControl::FindCount(2), 2);
  EXPECT_EQ(StoreControl::FindCount(6), 3);
  EXPECT_EQ(CashPurchaseEventDataControl::GetData(1)->PaymentCount(), 0);
  EXPECT_EQ(UserControl::Item().jumpUpTicket.count, 1);
  EXPECT_TRUE(listed);
  // 120 of a maximum of 100: 20 beyond the claim; the second shown reward has no points.
  EXPECT_EQ(points, (std::vector<int32_t>{20, 0}));
  EXPECT_EQ(available, (std::vector<bool>{true, false}));

  // The controls and tables are shared by the whole process, so they are closed again for the next
  // test, the controls before the tables they were opened on.
  CashPurchaseEventDataControl::Close();
  PointRewardControl::Close();
  Storage<int16_t, CashPurchaseEventData>::Close();
  Storage<int16_t, PointRewardData>::Close();
}

// Needs no server: the display list and the answer are both made by hand, and the walk's lists
// always have one place per shown reward.
TEST(StorePointRewardWalk, MatchesTheAnswerInDisplayOrder) {
  const std::vector<StoreControl::PointRewardRow> display = {{1, 100}, {2, 100}, {3, 100}};
  const auto entry = [](int32_t code, int32_t point, bool available) {
    PointRewardInfo e;
    e.pointDataCode = code;
    e.point = point;
    e.isAvailable = available;
    return e;
  };
  // In the second case code 3 takes the third place first, and code 1 then finds nothing further
  // on, so its 10 points are dropped: the walk never goes back. A claimable entry shows what
  // exceeds the maximum, 130 - 100 = 30; one that is not claimable shows its points as they are.
  const struct {
    const char* name;
    std::vector<PointRewardInfo> answer;
    std::vector<int32_t> points;
    std::vector<bool> available;
  } cases[] = {
      {"A and C", {entry(1, 10, false), entry(3, 30, false)}, {10, 0, 30}, {false, false, false}},
      {"C before A matches C only", {entry(3, 30, false), entry(1, 10, false)}, {0, 0, 30}, {false, false, false}},
      {"a claimable 130 of 100", {entry(1, 130, true)}, {30, 0, 0}, {true, false, false}},
      {"no answer", {}, {0, 0, 0}, {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lists = StoreControl::WalkPointRewards(display, c.answer);
    EXPECT_EQ(lists.points, c.points);
    EXPECT_EQ(lists.available, c.available);
  }
  // Checked after the whole loop: the third case records the claim and the empty answer of the
  // fourth does not clear it. Index 0 is the place of code 1 in the display list.
  EXPECT_EQ(PointRewardControl::CurrentState().state, 1);  // the claimable one is pending
  EXPECT_EQ(PointRewardControl::CurrentState().index, 0);
  PointRewardControl::Close();
}

}  // namespace
}  // namespace gn
