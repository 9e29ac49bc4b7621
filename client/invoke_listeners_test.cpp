#include "client/invoke_listeners.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/time_control.h"
#include "client/client.h"
#include "client/test_support.h"
#include "devserver/player_state.h"
#include "devserver/wire_crypto.h"
#include "features/card_book/point_reward_control.h"
#include "features/lobby/local_notice_control.h"
#include "features/mission/event/event_mission_control.h"
#include "features/mission/mission_control.h"
#include "features/store/store_control.h"
#include "foundation/json/json.h"

namespace gn {
namespace {

class InvokeListenersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Client::ResetForTests();
    InvokeListeners::ResetForTests();
    InvokeListeners::RegistAll();
    InvokeListeners::RegistAll();  // once only
    StoreControl::Close();
    MissionControl::Close();
    EventMissionControl::Close();
    LocalNoticeControl::Open();
  }
  void TearDown() override {
    Client::ResetForTests();
    InvokeListeners::ResetForTests();
    LocalNoticeControl::Close();
    StoreControl::Close();
  }

  static void Push(const std::string& name, const std::string& paramsJson) {
    rapidjson::Document params;
    ASSERT_TRUE(Json::ParseDocument(paramsJson, params)) << paramsJson;
    Client::notifyInvoke(name, params);
  }
};

TEST_F(InvokeListenersTest, FlagsAndBalances) {
  Push("sendCardPackInPostBox", "[]");
  Push("comebackAttendanceAvailable", "[1]");
  Push("exceedMaxCardInventory", "[]");
  Push("diamondStatus", "[120,30]");
  Push("selectCardAvailable", R"(["{\"itemCode\":5,\"code\":77}"])");
  EXPECT_TRUE(Client::isNewMessage());
  EXPECT_TRUE(Client::isComebackAttendance());
  EXPECT_EQ(Client::diamondPaid(), 120);
  EXPECT_EQ(Client::diamondFree(), 30);
  EXPECT_EQ(Client::selectCardCode(), 77);
  Push("selectCardAvailable", R"([{"code":78}])");
  EXPECT_EQ(Client::selectCardCode(), 78);
}

TEST_F(InvokeListenersTest, WrongKindsChangeNothing) {
  Client::SetDiamonds(1, 2);
  Client::SetSelectCardCode(-1);
  PointRewardControl::SetPointRewardInfo({}, {}, {});
  PointRewardControl::SetPointRewardState(false, -1, -1, PaymentCategory{});
  PointRewardControl::SetPointRewardMessage(false, -1, false);
  struct Case {
    const char* name;
    const char* params;
  };
  for (Case c : {Case{"diamondStatus", R"(["120",30])"}, Case{"diamondStatus", "[120]"},
                 Case{"diamondStatus", "[5000000000,1]"}, Case{"selectCardAvailable", "[12]"},
                 Case{"selectCardAvailable", R"(["not json"])"}, Case{"refreshAccessToken", "[42]"},
                 Case{"updateMissionProgress", R"({"code":1,"category":2,"status":1})"},
                 Case{"limitedSelectCard", R"([{"grade":"A","themeList":["51"],"isLimited":true}])"},
                 Case{"limitedSelectCard", R"([{"grade":3,"themeList":"51","isLimited":true}])"},
                 Case{"limitedSelectCard", "[3]"}}) {
    Push(c.name, c.params);
  }
  EXPECT_EQ(Client::diamondPaid(), 1);
  EXPECT_EQ(Client::diamondFree(), 2);
  EXPECT_EQ(Client::selectCardCode(), -1);
  EXPECT_FALSE(Client::isRefreshAccessToken());
  EXPECT_FALSE(EventMissionControl::Find(1)) << "a parameter that is no array is refused whole";
  EXPECT_FALSE(PointRewardControl::CurrentState().state) << "a limited choice that does not read claims nothing";
  EXPECT_TRUE(PointRewardControl::CurrentInfo().themes.empty());
  EXPECT_FALSE(PointRewardControl::CurrentMessage().state);
}

TEST_F(InvokeListenersTest, RefreshAccessToken) {
  Push("refreshAccessToken", R"(["first"])");
  EXPECT_EQ(Client::accessToken(), "first") << "with no token held it is in force at once";
  EXPECT_EQ(Client::accessTokenNext(), "first");
  EXPECT_TRUE(Client::isRefreshAccessToken());
  Client::SetIsRefreshAccessToken(false);
  Push("refreshAccessToken", R"(["second"])");
  EXPECT_EQ(Client::accessToken(), "first") << "a held token stays until the server confirms";
  EXPECT_EQ(Client::accessTokenNext(), "second");
  EXPECT_TRUE(Client::isRefreshAccessToken());
}

TEST_F(InvokeListenersTest, LimitedSelectCardSetsThePointRewardState) {
  Push("limitedSelectCard", R"([{"grade":3,"themeList":["a","b"],"isLimited":true}])");
  EXPECT_THAT(PointRewardControl::CurrentInfo().points, ::testing::IsEmpty());
  EXPECT_THAT(PointRewardControl::CurrentInfo().themes, ::testing::ElementsAre(::testing::ElementsAre("a", "b")));
  EXPECT_THAT(PointRewardControl::CurrentInfo().grades, ::testing::ElementsAre(3));
  EXPECT_EQ(PointRewardControl::CurrentState().state, 1);
  EXPECT_EQ(PointRewardControl::CurrentState().index, 0);
  EXPECT_EQ(PointRewardControl::CurrentState().themeIndex, 0);
  EXPECT_EQ(PointRewardControl::CurrentState().category, PaymentCategory::LIMITED_CARD_SELECT);
  EXPECT_EQ(PointRewardControl::CurrentMessage().state, 1);
  EXPECT_EQ(PointRewardControl::CurrentMessage().messageId, -1);
  EXPECT_TRUE(PointRewardControl::CurrentMessage().isLimited);
}

TEST_F(InvokeListenersTest, LimitedRecommendStoreRefillsAnExistingMap) {
  Push("limitedRecommendStore", R"([{"storeCode":1,"remainCount":5}])");
  EXPECT_FALSE(StoreControl::LimitedCountMap()) << "nothing until the store has made its map";

  TimeControl::SetServerTime(1767225600000);  // 2026-01-01 00:00 UTC
  StoreControl::LimitedCountMap() = std::map<int16_t, int64_t>{{9, 9}};
  Push("limitedRecommendStore", R"([{"storeCode":1,"remainCount":5},{"storeCode":2,"remainCount":9000000000}])");
  EXPECT_EQ(*StoreControl::LimitedCountMap(), (std::map<int16_t, int64_t>{{1, 5}, {2, 9000000000}}));
  EXPECT_EQ(StoreControl::LastCallTime().Year(), 2026);

  Push("limitedRecommendStore", R"([{"storeCode":3,"remainCount":1},{"storeCode":3,"remainCount":2}])");
  EXPECT_EQ(*StoreControl::LimitedCountMap(), (std::map<int16_t, int64_t>{{3, 2}}))
      << "a repeated code keeps its last count instead of failing the whole list";

  StoreControl::SetLastCallTime(DateTime::MinValue);
  Push("limitedRecommendStore", "[]");
  EXPECT_TRUE(StoreControl::LimitedCountMap()->empty());
  EXPECT_EQ(StoreControl::LastCallTime().Year(), 2026);
  TimeControl::Reset();
}

TEST_F(InvokeListenersTest, UpdateMissionProgressRoutesByCategory) {
  Push("updateMissionProgress", R"([
      {"code":1,"category":0,"status":1,"progress":3},
      {"code":2,"category":1,"status":0},
      {"code":3,"category":2,"status":1,"eventCode":4},
      {"code":4,"category":3,"status":1}])");
  // The event state reaches the event missions, which store only states of
  // a fetched list: unlisted, it changes nothing (its notice still queued).
  EXPECT_FALSE(EventMissionControl::Find(3));
  EXPECT_FALSE(EventMissionControl::Find(4));
  std::vector<int32_t> types;
  for (const auto& n : LocalNoticeControl::Notices()) types.push_back(n.type);
  EXPECT_THAT(types, ::testing::ElementsAre(0, 2)) << "claimable missions of known categories only, stored or not";
}

// End to end: a pushed token is confirmed with the server before the
// caller hears of its answer, and the confirmation carries the token held.
class TokenConfirmationTest : public test::ClientTest {};

TEST_F(TokenConfirmationTest, PushedTokenIsConfirmedBeforeTheCallback) {
  InvokeListeners::ResetForTests();
  InvokeListeners::RegistAll();
  devserver::PlayerRow player = server_.State().CreatePlayer();
  server_.Commands().Add("Account", "login", [](const devserver::CommandCall& call) {
    const int64_t id = call.Int(0);
    call.state.SetNextAccessToken(id, "renewed");
    devserver::CommandAnswer answer;
    answer.invoke.push_back({"refreshAccessToken", "[\"renewed\"]"});
    return answer;
  });
  Client::SetUserObjectID(player.objectId);
  Client::SetAccessToken(player.accessToken);
  std::vector<std::string> events;
  Client::registExceptionHandler([&](const Client::Handle& h) { events.push_back("failure " + h->request.method); });
  auto h = client().request(
      [&](const Client::Handle&) { events.push_back("login done, token " + Client::accessToken()); }, false, "Account",
      "login", MakeParams({player.objectId, player.accessToken}));
  ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
  EXPECT_THAT(events, ::testing::ElementsAre("login done, token renewed"));
  ASSERT_EQ(posted_.size(), 2u);
  EXPECT_EQ(devserver::OpenBody(test::TestKey(), posted_[1].Header("X-GlintNova-AES-IV"), posted_[1].BodyText()),
            R"({"class":"Account","method":"applyAccessToken","params":[)" + std::to_string(player.objectId) + ",\"" +
                player.accessToken + "\"]}");
  EXPECT_TRUE(server_.State().CheckToken(player.objectId, "renewed"));
  EXPECT_FALSE(Client::isRefreshAccessToken());
  InvokeListeners::ResetForTests();
}

}  // namespace
}  // namespace gn
