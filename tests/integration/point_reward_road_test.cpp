// The store's point rewards on the player's road, headless on the manual
// clock against the stand-in server run as its own process: a returning
// player opens the store from the lobby's button; the store fetches the
// player's points from the server and shows the reward gauge on its first
// tab, through touches at the on-screen centres of the named objects.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/popup.h"
#include "features/account/player/user_control.h"
#include "features/card_book/point_reward_control.h"
#include "features/store/store_assist.h"
#include "tests/integration/lobby_road.h"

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
  int64_t ServerNow() const {
    httplib::Client http("127.0.0.1", server_->port());
    auto now = http.Get("/test/clock");
    EXPECT_TRUE(now && now->status == 200);
    return now ? std::stoll(now->body) : 0;
  }
  void BothClocksAt(int64_t ms) {
    httplib::Client http("127.0.0.1", server_->port());
    auto set = http.Post(("/test/clock?set=" + std::to_string(ms)).c_str());
    ASSERT_TRUE(set);
    ASSERT_EQ(set->status, 200);
    if (TimeControl::IsSynced()) TimeControl::SetServerTime(ms);
    if (engine::Host::Script() != nullptr) engine::Host::Step();
  }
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

}  // namespace
}  // namespace gn
