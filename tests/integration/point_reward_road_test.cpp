// The store's point rewards on the player's road, headless on the manual
// clock against the stand-in server run as its own process: a returning
// player opens the store from the lobby's button; the store fetches the
// player's points from the server and shows the reward gauge on its first
// tab, through touches at the on-screen centres of the named objects.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace gn
