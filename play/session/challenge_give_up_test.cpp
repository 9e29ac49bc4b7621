// Giving up the challenge mission through the stand-in server.

#include <gtest/gtest.h>

#include "client/client.h"
#include "client/test_support.h"
#include "devserver/player_state.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using Mission = GameControl::ChallengeMission;

// The mission's values are static and outlive a test, so TearDown puts them and the user ID back
// for the next one.
class ChallengeGiveUpTest : public test::ClientTest {
 protected:
  void TearDown() override {
    Mission::Clear();
    Mission::MusicDifficult = -1;
    Mission::BeforeCount = 0;
    Client::SetUserObjectID(0);
    ClientTest::TearDown();
  }
};

TEST_F(ChallengeGiveUpTest, AnAcceptedGiveUpClearsTheChallengeAndCallsBack) {
  const auto player = server_.State().CreatePlayer();
  Client::SetUserObjectID(player.objectId);
  Client::SetAccessToken(player.accessToken);
  Challenge challenge;
  challenge.musicID = 10;
  challenge.difficult = 2;
  challenge.achieveReference = 40000;
  challenge.remainingCount = 3;
  Mission::Set(&challenge);

  int calls = 0;
  // GiveUp returns before the server answers. The callback holds calls by reference, so the
  // counter has to live until RunUntil has seen it change.
  Mission::GiveUp([&] { ++calls; });
  EXPECT_EQ(Mission::MusicCode, 10);  // nothing changes before the answer
  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Mission::MusicCode, -1);
  EXPECT_EQ(Mission::TryCount, -1);
  // The difficulty keeps its 2 while the music code and try count go to -1, so a value here does
  // not mean that a challenge is set.
  EXPECT_EQ(Mission::MusicDifficult, 2);
  ASSERT_FALSE(posted_.empty());
}

}  // namespace
}  // namespace gn
