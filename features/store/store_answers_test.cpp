// Answers the store must read with care: a repeated code keeps its later
// entry, a package answer that lacks a code or holds no number changes no
// count, an answer of the wrong JSON kind changes nothing, and a failed
// membership fetch leaves no memberships; a buy answered with the wrong
// JSON kind or a malformed grant fails and takes nothing off.

#include <gtest/gtest.h>

#include "client/command/command_test_support.h"
#include "client/response_code.h"
#include "features/account/player/user_control.h"
#include "features/card_book/point_reward_control.h"
#include "features/store/catalogue/catalogue_test_support.h"
#include "features/store/catalogue/recommend_store_control.h"
#include "features/store/store_control.h"

namespace gn {
namespace {

// Gives each test a blank player and an opened store control, and turns the callback style of the
// calls into plain return codes through Run.
class StoreAnswersTest : public test::CommandTest {
 protected:
  // The base comes first, since the routing set next builds on it. With failures routed to the
  // callers, a refused or unreadable answer arrives as a code in the callback, which is what the
  // tests compare.
  void SetUp() override {
    CommandTest::SetUp();
    RouteFailuresToCallers();
    UserControl::Open(Player{});
    StoreControl::Open();
  }
  // Also closes the package list and its table, which one test opens, so that a test ending early
  // at an ASSERT leaves neither to the next one.
  void TearDown() override {
    PopupListStoreControl::Close();
    Storage<int16_t, PopupStoreData>::Close();
    UserControl::Close();
    CommandTest::TearDown();
  }
  // Starts the call, then drives the loop until the callback has run and returns its code. The
  // locals are captured by reference, which works because the function waits for the callback. A
  // callback that does not come fails the EXPECT.
  int32_t Run(const std::function<void(StoreControl::CodeCallback)>& call) {
    int32_t code = 0;
    bool done = false;
    call([&](int32_t c) {
      code = c;
      done = true;
    });
    EXPECT_TRUE(RunUntil([&] { return done; }));
    return code;
  }
};

// The seeded count for code 9 must vanish, which shows that an answer replaces the map instead of
// being merged into it.
TEST_F(StoreAnswersTest, BuyCountsReplaceTheMapAndARepeatedCodeKeepsTheLaterEntry) {
  (*StoreControl::CountMap())[9] = 4;
  Serve("Store", "getBuyCount", 1000,
        R"([{"recommendStoreCode":2,"buyCnt":1},{"recommendStoreCode":2,"buyCnt":3}])");
  EXPECT_EQ(Run([](auto cb) { StoreControl::GetBuyCount(cb); }), 1000);
  EXPECT_EQ(StoreControl::FindCount(2), 3);
  EXPECT_EQ(StoreControl::FindCount(9), 0);  // not in the answer any more

  // An object where a list is expected: the call must not report 1000, and the 3 from the answer
  // before must survive.
  Serve("Store", "getBuyCount", 1000, R"({"recommendStoreCode":2})");  // the wrong JSON kind
  EXPECT_NE(Run([](auto cb) { StoreControl::GetBuyCount(cb); }), 1000);
  EXPECT_EQ(StoreControl::FindCount(2), 3);

  StoreControl::Close();  // closed: called back 1000, nothing kept
  Serve("Store", "getBuyCount", 1000, R"([{"recommendStoreCode":2,"buyCnt":1}])");
  EXPECT_EQ(Run([](auto cb) { StoreControl::GetBuyCount(cb); }), 1000);
  EXPECT_EQ(StoreControl::FindCount(2), 0);
}

TEST_F(StoreAnswersTest, TicketsByKindAndTheLaterJumpUpTicket) {
  // Five entries of four categories: 16 lands in selectCard and 33 in selectGroupCard, each under
  // its code, while both entries of 25 compete for the one jumpUpTicket.
  Serve("Store", "getConsumableItemCount", 1000,
        R"([{"category":16,"code":1,"count":2},{"category":25,"code":1,"count":1},{"category":25,"code":2,"count":5},)"
        R"({"category":33,"code":4,"count":1},{"category":14,"code":1,"count":9}])");
  EXPECT_EQ(Run([](auto cb) { StoreControl::GetConsumableItemCount(cb); }), 1000);
  const PlayerItem& item = UserControl::Item();
  EXPECT_EQ(item.selectCard.at(1).count, 2);
  EXPECT_EQ(item.selectGroupCard.at(4).count, 1);
  EXPECT_TRUE(item.selectArtistCard.empty());
  // jumpUpTicket holds a single ticket and no map, so code 2 with count 5 overwrites code 1 with
  // count 1.
  EXPECT_EQ(item.jumpUpTicket.code, 2);
  EXPECT_EQ(item.jumpUpTicket.count, 5);
}

TEST_F(StoreAnswersTest, AFailedMembershipFetchLeavesNone) {
  // A good answer comes first so that there is something to lose; its numbers arrive as strings
  // and must still be read.
  Serve("Store", "getMembership", 1000, R"([{"code":"1","product":"1","totalCount":"30","lastUpdate":5}])");
  EXPECT_EQ(Run([](auto cb) { StoreControl::GetMembership(cb); }), 1000);
  EXPECT_EQ(UserControl::Item().membershipReward.size(), 1u);
  // The server's own code reaches the caller unchanged, and the membership stored a moment ago
  // must be gone.
  Serve("Store", "getMembership", -6007);
  EXPECT_EQ(Run([](auto cb) { StoreControl::GetMembership(cb); }), -6007);
  EXPECT_TRUE(UserControl::Item().membershipReward.empty());
}

TEST_F(StoreAnswersTest, APackageAnswerIsTakenWholeOrNotAtAll) {
  // Set before the table and the list are opened, so both are read with the device already chosen.
  AssetControl::SetTargetDevice(Channel::ANDROID);
  ASSERT_TRUE(storetest::OpenTable<PopupStoreData>(
      "PopupStoreData", R"([{"code":1,"targetDevice":2,"buyCount":1,"productImage":["http://cdn.test/a.png?1","b"]},)"
                        R"({"code":3,"targetDevice":2,"buyCount":1,"productImage":["http://cdn.test/a.png?1","b"]}])"));
  PopupListStoreControl::Open();
  const auto list = PopupListStoreControl::datas();
  // The cases share the two rows, so their order matters: the first raises code 1 from 1 to 2, and
  // the failing ones must leave exactly that 2 and 1. Each failing answer also carries one
  // readable count, 5 or 4, which would show up if an answer were applied in part.
  const struct {
    const char* name;
    const char* answer;
    int32_t code;
    int32_t first, second;
  } cases[] = {
      {"both counts", R"({"1":2,"3":1})", 1000, 2, 1},
      {"a code missing", R"({"1":5})", ResponseCode::EXCEPT, 2, 1},
      {"a count that is no number", R"({"1":"x","3":4})", ResponseCode::EXCEPT, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Serve("Store", "isAvailablePopupStore", 1000, c.answer);
    EXPECT_EQ(Run([&](auto cb) { StoreControl::IsAvailablePopupStore(list, cb); }), c.code);
    EXPECT_EQ(list[0]->BuyCount(), c.first);
    EXPECT_EQ(list[1]->BuyCount(), c.second);
  }
  // An empty list fails without a request; comparing the number of posts proves that.
  const size_t posts = posted_.size();
  EXPECT_EQ(Run([](auto cb) { StoreControl::IsAvailablePopupStore(std::vector<PopupListStoreControl::DataPtr>{}, cb); }),
            ResponseCode::EXCEPT);
  EXPECT_EQ(posted_.size(), posts);  // nothing asked
}


TEST_F(StoreAnswersTest, ABuyAnswerThatCannotBeReadFailsAndTakesNothingOff) {
  AssetControl::SetTargetDevice(Channel::ANDROID);
  ASSERT_TRUE(storetest::OpenTable<RecommendStoreData>(
      "RecommendStoreData",
      R"([{"code":1,"targetDevice":2,"price":100,"paymentCategory":14,"paymentType":1,"quantity":1,"buyCount":3,)"
      R"("productImage":["http://cdn.test/a.png?1","http://cdn.test/b.png?1"],)"
      R"("productSmallImage":["http://cdn.test/c.png?1","http://cdn.test/d.png?1"]}])"));
  RecommendStoreControl::Open();
  // A bare pointer that owns nothing, so the control stays open until the last buy has finished.
  const RecommendStoreControl::Data* row = RecommendStoreControl::Find(1);
  ASSERT_TRUE(row);
  Player player;
  // Replaces the blank player from SetUp: 500 diamonds against a price of 100 make a wrongly taken
  // price visible as 400.
  player.freeDiamond = 500;
  UserControl::Open(player);
  // Each answer is served with code 1000, so the failure has to come from reading the body and not
  // from the server's status.
  struct Case {
    const char* what;
    std::string answer;
  } cases[] = {
      {"the wrong JSON kind", R"({"tag":"a","item":14,"quantity":1})"},
      {"a grant of no known shape", R"([{"tag":"a","item":"theme","quantity":1}])"},
      {"a grant without its quantity's number", R"([{"tag":"a","item":14,"quantity":"one"}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Serve("Store", "buyRecommendItem", 1000, c.answer);
    int32_t code = 0;
    // Starts as true, so the later false can only have been written by the callback.
    bool granted = true, done = false;
    StoreControl::BuyRecommend(*row, [&](int32_t result, std::optional<StoreControl::ProvideList> grants) {
      code = result;
      granted = grants.has_value();
      done = true;
    });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_EQ(code, ResponseCode::EXCEPT);
    EXPECT_FALSE(granted);
    EXPECT_EQ(UserControl::Diamond(), 500);
    EXPECT_EQ(StoreControl::FindCount(1), 0);
  }
  // A readable answer to the same buy goes through and takes the price off.
  Serve("Store", "buyRecommendItem", 1000, "[]");
  int32_t code = 0;
  // code starts at 0, so the wait below ends when the callback writes another value. An empty list
  // is a readable answer that grants nothing, and the price still comes off: 500 - 100 = 400.
  StoreControl::BuyRecommend(*row, [&](int32_t result, std::optional<StoreControl::ProvideList>) { code = result; });
  ASSERT_TRUE(RunUntil([&] { return code != 0; }));
  EXPECT_EQ(code, 1000);
  EXPECT_EQ(UserControl::Diamond(), 400);
  RecommendStoreControl::Close();
  Storage<int16_t, RecommendStoreData>::Close();
}

// A points answer that does not read gives no points to any shown reward and
// claims nothing.
TEST_F(StoreAnswersTest, APointsAnswerThatCannotBeReadGivesNoPointsAndNoClaim) {
  ASSERT_TRUE(storetest::OpenTable<PointRewardData>(
      "PointRewardData", R"([{"code":1,"pointMaximum":100,"rewardName":1,"pointColor":"FFCC00FF"},)"
                         R"({"code":2,"pointMaximum":200,"rewardName":2,"pointColor":"55BBFFFF"}])"));
  PointRewardControl::Open();
  // Two rewards must be on show first; otherwise the empty points checked below would prove
  // nothing.
  ASSERT_EQ(PointRewardControl::DisplayList().size(), 2u);
  // An object instead of a list, a point that is a word, and a list whose first entry is good but
  // whose second is a bare 7. The last shows that one bad entry spoils the whole answer.
  const char* answers[] = {R"({"pointDataCode":1,"point":150,"isAvailable":true})",
                           R"([{"pointDataCode":1,"point":"many","isAvailable":true}])",
                           R"([{"pointDataCode":1,"point":150,"isAvailable":true},7])"};
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    Serve("Store", "getStoreCardPackPoint", 1000, answer);
    bool done = false, listed = true;
    // Both lists start with an entry, so finding them empty proves that the callback delivered
    // empty ones.
    std::vector<int32_t> points{-1};
    std::vector<bool> available{true};
    StoreControl::GetPointRewardInfo(
        [&](bool l, std::vector<int32_t> p, std::vector<std::vector<std::string>>, std::vector<int32_t>,
            std::vector<bool> a) {
          listed = l;
          points = std::move(p);
          available = std::move(a);
          done = true;
        },
        false);
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_FALSE(listed);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(available.empty());
    EXPECT_FALSE(PointRewardControl::CurrentState().state);
    EXPECT_TRUE(PointRewardControl::CurrentInfo().points.empty()) << "the gauge reads 0 for each shown reward";
  }
  PointRewardControl::Close();
  Storage<int16_t, PointRewardData>::Close();
}

}  // namespace
}  // namespace gn
