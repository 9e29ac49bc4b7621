// The nova league's state against the in-process stand-in server's answers:
// the own row of an empty or foreign ranking, the expiry by whole days left,
// the song changes of the week, and the reward claim's flag.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/shell/time_control.h"
#include "client/command/command_test_support.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/league_control.h"

namespace gn {
namespace {

using G = GlintnovaLeagueControl;

// Each case gives the time left at fetching and the time passed since. The 23 h rows start with no
// whole day left, so they can turn stale only by reaching the end. The rows with 1 day 2 h start
// at one whole day: an hour later 25 h are left, still one day, but after 2 h and a second
// 23:59:59 is left, which is no whole day, so the answer is stale although the week still runs.
TEST(GlintnovaExpiry, WholeDaysLeftDecide) {
  const DateTime end(2026, 1, 12, 0, 0);
  auto hour = [](double n) { return TimeSpan::FromHours(n); };
  const TimeSpan day = TimeSpan::FromDays(1);
  struct Case {
    const char* name;
    TimeSpan fetchedBefore;  // fetched this long before the end
    TimeSpan later;          // checked this long after fetching
    bool expired;
  };
  const Case cases[] = {
      {"23 h before, at once", hour(23), TimeSpan::Zero, false},
      {"23 h before, 22 h later", hour(23), hour(22), false},
      {"23 h before, at the end", hour(23), hour(23), true},
      {"1 day 2 h before, 1 h later", day + hour(2), hour(1), false},
      {"1 day 2 h before, 2 h and a second later", day + hour(2), hour(2) + TimeSpan::FromSeconds(1), true},
      {"after the end", TimeSpan::Zero, TimeSpan::Zero, true},
  };
  for (const Case& c : cases) {
    const DateTime fetched = end - c.fetchedBefore;
    // Clamped to zero for an answer fetched at or after the end. In the last case fetched equals
    // end, so both day counts are 0 and the verdict has to come from the end check alone.
    const TimeSpan remaining = fetched < end ? end - fetched : TimeSpan::Zero;
    EXPECT_EQ(G::IsExpiredAt(remaining, fetched + c.later, end), c.expired) << c.name;
  }
}

class GlintnovaLeagueTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The tests below expect failure codes such as -12009 in their own callbacks.
    RouteFailuresToCallers();
    Player me = test::PlayerInDisplayLanguage();
    me.objectID = test::kUser;
    me.nickname = "Me";
    me.profileCode = 1001;
    UserControl::Open(me);
    TimeControl::Reset();
    TimeControl::SetServerTime(1790000000000);
    TimeControl::Update();
    LeagueWeeklyInfo week;
    // Three days in milliseconds, 259,200,000, counted from the server time set above. A rank
    // answer fetched within a test therefore has time left, and IsExpired can be expected to be
    // false.
    week.endAt = 1790000000000 + 3 * 24 * 3600'000LL;
    LeagueControl::Open(week);
  }
  void TearDown() override {
    // The league keeps its answers in static state, so an answer left stored here would reach the
    // next test. The reward test depends on this, as it begins with no rank stored.
    G::Close();
    LeagueControl::Close();
    UserControl::Close();
    TimeControl::Reset();
    CommandTest::TearDown();
  }
  // Runs one request to its end: `start` receives a callback that stores the code, and the loop is
  // driven until it has been called. Without a call the result is 0, which matches neither 1000
  // nor a failure code, so the caller's own check fails as well.
  template <class F>
  int32_t Wait(F start) {
    std::optional<int32_t> code;
    start([&](int32_t c) { code = c; });
    EXPECT_TRUE(RunUntil([&] { return code.has_value(); }));
    return code.value_or(0);
  }
  // Counts the posted requests by method name, which lets a test show that a call sent nothing.
  int Posts(const std::string& method) {
    int n = 0;
    for (size_t i = 0; i < posted_.size(); ++i)
      if (Read(i).method == method) ++n;
    return n;
  }
};

// The answer has no rows, yet the list gets one: the player's own, with name and profile code from
// the player opened in SetUp and the rank of -1 from the answer. As this row sits at SlotMe,
// ShownCount must not add it a second time.
TEST_F(GlintnovaLeagueTest, AnEmptyRankingHoldsTheOwnRowWithoutAPlace) {
  Serve("NovaLeague", "getRank", 1000, R"({"rank":-1,"totalScore":0,"rate":0,"rankList":[]})");
  ASSERT_EQ(Wait([](auto cb) { G::GetRank(cb); }), 1000);
  const auto& rank = G::Rank();
  EXPECT_EQ(rank.SlotMe, 0);
  ASSERT_EQ(rank.RankingList.size(), 1u);
  const auto mine = rank.GetRanking(0);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->Rank, -1);
  EXPECT_EQ(mine->Score, 0);
  EXPECT_EQ(mine->Name(), "Me");
  EXPECT_EQ(mine->ProfileCode(), 1001);
  EXPECT_EQ(rank.ShownCount(), 1) << "the own row, once";
  EXPECT_TRUE(rank.IsMeShownAt(0));
  EXPECT_FALSE(G::IsExpired());
}

// Neither 5 nor 6 is the player's objectID, so SlotMe stays -1 and the own row is built apart from
// the list, out of the answer's rank 41 and total 1234.9, cut to 1234. The shown list is then two
// rows plus one: indexes 0 and 1 are the answer's, 2 is the player and 3 is already outside.
TEST_F(GlintnovaLeagueTest, ARankingWithoutThePlayerChangesNoOtherRow) {
  Serve("NovaLeague", "getRank", 1000,
        R"({"rank":41,"totalScore":1234.9,"rate":12.5,"rankList":[)"
        R"({"objectID":5,"nickname":"Ann","rank":0,"totalScore":99999.7},)"
        R"({"objectID":6,"nickname":"Bo","rank":1,"totalScore":5000}]})");
  ASSERT_EQ(Wait([](auto cb) { G::GetRank(cb); }), 1000);
  const auto& rank = G::Rank();
  EXPECT_EQ(rank.SlotMe, -1);
  EXPECT_EQ(rank.GetRanking(0)->Name(), "Ann");
  EXPECT_EQ(rank.GetRanking(0)->Score, 99999) << "truncated";
  const auto mine = rank.GetMyRanking();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->Name(), "Me");
  EXPECT_EQ(mine->Rank, 41);
  EXPECT_EQ(mine->Score, 1234);
  EXPECT_EQ(rank.GetRankInfo(0)->nickname, "Ann") << "the first row is left alone";
  EXPECT_DOUBLE_EQ(rank.Rate, 12.5);
  // A list shows the player's own row after the others.
  ASSERT_EQ(rank.ShownCount(), 3);
  EXPECT_FALSE(rank.IsMeShownAt(0));
  EXPECT_EQ(rank.ShownRow(1)->Name(), "Bo");
  EXPECT_TRUE(rank.IsMeShownAt(2));
  EXPECT_EQ(rank.ShownRow(2)->Name(), "Me");
  EXPECT_EQ(rank.ShownRow(2)->Rank, 41);
  EXPECT_EQ(rank.ShownRow(3), nullptr);
}

// A rank answer without the player's rate still shows its rows; the rate
// reads as 0.
TEST_F(GlintnovaLeagueTest, ARankAnswerWithoutARateShowsItsRows) {
  Serve("NovaLeague", "getRank", 1000,
        R"({"rank":3,"totalScore":700,"rankList":[{"objectID":5,"nickname":"Ann","rank":0,"totalScore":900}]})");
  ASSERT_EQ(Wait([](auto cb) { G::GetRank(cb); }), 1000);
  const auto& rank = G::Rank();
  EXPECT_EQ(rank.GetRanking(0)->Name(), "Ann");
  ASSERT_NE(rank.GetMyRanking(), nullptr);
  EXPECT_EQ(rank.GetMyRanking()->Rank, 3);
  EXPECT_DOUBLE_EQ(rank.Rate, 0);
}

TEST_F(GlintnovaLeagueTest, SongsAreDroppedBeforeTheyAreAskedAndChangedOnlyInsideTheWeek) {
  Serve("NovaLeague", "getWeekPlayMusic", 1000,
        R"({"curday":2,"musicList":[{"music":101,"count":1},{"music":102,"count":3},{"music":103}]})");
  ASSERT_EQ(Wait([](auto cb) { G::GetMusic(cb); }), 1000);
  ASSERT_NE(G::Music(), nullptr);
  EXPECT_EQ(G::Music()->Today(), 2);
  // Day 2 is the list's second entry, whose count is 3; reading it as an index from 0 would reach
  // the third song, which has no count.
  EXPECT_EQ(G::Music()->PlayCount(), 3);
  // Days count from 1 and the list holds three, so 0 and 4 are the nearest values outside it. The
  // first and last songs are checked because an unguarded write would most likely land there.
  for (int16_t day : {0, 4, -1}) {
    G::ChangeMusic(GlintnovaChangeMusic{day, 999, 5, 6, 7});
    EXPECT_EQ(G::Music()->model.musicList[0].music, 101) << day;
    EXPECT_EQ(G::Music()->model.musicList[2].music, 103) << day;
  }
  // Day 3 changes the entry at index 2, from song 103 to 999, and the last number given, 7,
  // arrives as its changeCount.
  G::ChangeMusic(GlintnovaChangeMusic{3, 999, 5, 6, 7});
  EXPECT_EQ(G::Music()->model.musicList[2].music, 999);
  EXPECT_EQ(G::Music()->model.musicList[2].changeCount, 7);
  Serve("NovaLeague", "getWeekPlayMusic", -12009);
  std::optional<int32_t> code;
  // Started without Wait, because the next check has to run between the asking and the answer. The
  // loop is driven only afterwards.
  G::GetMusic([&](int32_t c) { code = c; });
  EXPECT_EQ(G::Music(), nullptr) << "dropped when asked";
  ASSERT_TRUE(RunUntil([&] { return code.has_value(); }));
  EXPECT_EQ(*code, -12009);
  // The failed request does not bring the earlier songs back.
  EXPECT_EQ(G::Music(), nullptr);
}

TEST_F(GlintnovaLeagueTest, TheRewardFlagClearsOnlyOnSuccess) {
  std::optional<int32_t> early;
  G::GetReward([&](int32_t c, auto) { early = c; });
  // Checked without driving the loop, so the callback must have run inside GetReward itself.
  EXPECT_EQ(early, std::optional<int32_t>(-1000)) << "no rank answer: no request";
  EXPECT_EQ(Posts("getVintreStageReword"), 0);
  Serve("NovaLeague", "getRank", 1000, R"({"rank":3,"isReceived":true,"rankList":[]})");
  ASSERT_EQ(Wait([](auto cb) { G::GetRank(cb); }), 1000);
  ASSERT_TRUE(G::IsReceivedReward());
  Serve("NovaLeague", "getVintreStageReword", -11003);
  // GetReward's callback takes the reward as a second argument; the inner lambda drops it so that
  // Wait can be used.
  ASSERT_EQ(Wait([](auto cb) { G::GetReward([cb](int32_t c, auto) { cb(c); }); }), -11003);
  EXPECT_TRUE(G::IsReceivedReward());
  Serve("NovaLeague", "getVintreStageReword", 1000,
        R"({"turn":2,"rank":3,"score":500,"rate":4.5,"reward":[{"tag":"","item":9,"quantity":30}]})");
  ASSERT_EQ(Wait([](auto cb) { G::GetReward([cb](int32_t c, auto) { cb(c); }); }), 1000);
  EXPECT_FALSE(G::IsReceivedReward());
  ASSERT_NE(G::Reward(), nullptr);
  EXPECT_EQ(G::Reward()->RewardList.size(), 1u);
  Serve("NovaLeague", "getVintreStageReword", 1000, R"({"turn":3,"rank":1})");
  ASSERT_EQ(Wait([](auto cb) { G::GetReward([cb](int32_t c, auto) { cb(c); }); }), 1000);
  // The second claim replaces the stored reward, so the one item of the first must be gone.
  EXPECT_TRUE(G::Reward()->RewardList.empty()) << "no reward field";
}

}  // namespace
}  // namespace gn
