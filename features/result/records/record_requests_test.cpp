// The monthly and world records of a song asked from the stand-in server:
// every callback is called once, on success and on failure.

#include <gtest/gtest.h>

#include "client/client.h"
#include "client/test_support.h"
#include "devserver/player_state.h"
#include "devserver/rankings.h"
#include "features/result/records/record_control.h"

namespace gn {
namespace {

// Gives the tests a logged-in player. The user id is set through static calls, so it outlives a
// fixture and is set back to 0 in TearDown.
class RecordRequestsTest : public test::ClientTest {
 protected:
  void TearDown() override {
    Client::SetUserObjectID(0);
    ClientTest::TearDown();
  }
  // Puts the new player's id and token on the client, so that the requests that follow are made in
  // its name. The id is returned for the play rows, which must carry it.
  int64_t LogIn() {
    const auto player = server_.State().CreatePlayer();
    Client::SetUserObjectID(player.objectId);
    Client::SetAccessToken(player.accessToken);
    return player.objectId;
  }
};

TEST_F(RecordRequestsTest, MonthlyRecordsFillTheMonthsAndFailuresPassTheCode) {
  const int64_t id = LogIn();
  devserver::PlayRow play;
  play.objectId = id;
  play.musicId = 101;
  play.score = 4321;
  play.playedAt = 1773111600000;  // March 2026 on the server's wall clock
  server_.Plays().AddPlay(play);

  std::vector<int32_t> codes;
  RecordControl::GetMyRecords([&](int32_t code) { codes.push_back(code); }, 101, 2026);
  ASSERT_TRUE(RunUntil([&] { return !codes.empty(); }));
  // Comparing the whole vector checks the code and also that one call had come by then.
  EXPECT_EQ(codes, std::vector<int32_t>{1000});
  ASSERT_EQ(RecordControl::MyRecords().size(), 12u);
  // The twelve months start with January at index 0, so a play in March is at index 2.
  EXPECT_TRUE(RecordControl::MyRecords()[2].isPlay);
  EXPECT_EQ(RecordControl::MyRecords()[2].score, 4321);

  // One entry per callback call: worlds[0] is the answered request, worlds[1] the refused one.
  struct World {
    int32_t code = 0, rank = 0, count = 0;
    bool list = false;
  };
  std::vector<World> worlds;
  const auto keep = [&](int32_t code, const std::optional<std::vector<MyRecord>>& list, int32_t rank, int32_t count) {
    worlds.push_back({code, rank, count, list.has_value()});
  };
  RecordControl::GetMyWorldRecords(keep, 101, -1);
  ASSERT_TRUE(RunUntil([&] { return worlds.size() == 1; }));
  EXPECT_EQ(worlds[0].code, 1000);
  EXPECT_EQ(worlds[0].rank, 0);
  EXPECT_EQ(worlds[0].count, 1);

  // A token the server refuses: the codes are passed on, the months stay.
  Client::SetAccessToken("stale");
  // Only the codes start afresh. The worlds are kept, so the wait below is for a second entry.
  codes.clear();
  RecordControl::GetMyRecords([&](int32_t code) { codes.push_back(code); }, 101, 2026);
  RecordControl::GetMyWorldRecords(keep, 101, -1);
  ASSERT_TRUE(RunUntil([&] { return !codes.empty() && worlds.size() == 2; }));
  EXPECT_EQ(codes.size(), 1u);
  EXPECT_NE(codes[0], 1000);
  EXPECT_EQ(RecordControl::MyRecords()[2].score, 4321);
  EXPECT_NE(worlds[1].code, 1000);
  // A refused request reports rank -1, which differs from the first place's 0 and from the default
  // of World.
  EXPECT_EQ(worlds[1].rank, -1);
  EXPECT_EQ(worlds[1].count, 0);
  EXPECT_FALSE(worlds[1].list);
}

}  // namespace
}  // namespace gn
