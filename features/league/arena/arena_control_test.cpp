// The arena's tables and state over fixture tables opened the way the
// loader would open them: the reward rows by place, the running and the next
// arena, the numbering of the rankings, the names, and the entry check.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "client/response_code.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "data/storage/storage.h"
#include "engine/engine.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/league/arena/arena_control.h"
#include "features/league/arena/arena_join_assist.h"
#include "features/league/arena/arena_tables.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

// Times are in milliseconds, so 3600'000 is one hour.
constexpr int64_t kNow = 1790000000000;
constexpr int64_t kHour = 3600'000;

class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::ManualEngine>(1000);
    TimeControl::Reset();
    // The server time is set to kNow so that table rows can start or end exactly on it.
    TimeControl::SetServerTime(kNow);
    TimeControl::Update();
    // Just the two texts the arena names use: the class name and the pattern that takes it.
    ASSERT_TRUE(LocaleControl::OpenFromTexts(
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n"
        "#,,,,,,,,\n,43000001,,MASTER,,,,,\n,43003012,,{0} ARENA,,,,,\n",
        "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
        "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
  }
  // The arena state is static and Close keeps most of it, so the last weekly result, join flag,
  // averages and end time are reset by hand before the next test.
  void TearDown() override {
    ArenaInfoControl::Close();
    ArenaRewardControl::Close();
    Storage<int16_t, ArenaInfoData>::Close();
    Storage<int16_t, ArenaRewardData>::Close();
    ArenaControl::SetLastLeagueWeekly(std::nullopt, 0, 0);
    ArenaControl::SetIsAvailableJoinArena(false);
    ArenaControl::SetArenaAverageScore({});
    ArenaControl::SetEndTime(DateTime::MinValue);
    ArenaControl::Close();
    UserControl::Close();
    TimeControl::Reset();
    engine_.reset();
  }
  std::unique_ptr<engine::ManualEngine> engine_;
  // Replaces the reward table: the control is closed before its storage goes and opened again only
  // when the new rows are in.
  static void Rewards(const std::string& json) {
    ArenaRewardControl::Close();
    Storage<int16_t, ArenaRewardData>::Close();
    TableType<int16_t, ArenaRewardData> t("ArenaRewardData", [](const ArenaRewardData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(json, t));
    ArenaRewardControl::Open();
  }
  // Replaces the arena table in the same order as Rewards, so one test can try several tables.
  static void Arenas(const std::string& json) {
    ArenaInfoControl::Close();
    Storage<int16_t, ArenaInfoData>::Close();
    TableType<int16_t, ArenaInfoData> t("ArenaInfoData", [](const ArenaInfoData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(json, t));
    ArenaInfoControl::Open();
  }
  // Builds one arena row as JSON; the caller adds the commas and the brackets. Start and end are
  // in milliseconds.
  static std::string Arena(int code, int league, int64_t start, int64_t end) {
    return R"({"code":)" + std::to_string(code) + R"(,"entryLeague":)" + std::to_string(league) +
           R"(,"startAt":)" + std::to_string(start) + R"(,"endAt":)" + std::to_string(end) + "}";
  }
};

TEST_F(ArenaTest, RewardRowsByPlace) {
  const std::string ascending =
      R"([{"code":0,"gradeMin":0,"gradeMax":1},{"code":1,"gradeMin":1,"gradeMax":2},{"code":2,"gradeMin":2,"gradeMax":3},)"
      R"({"code":3,"gradeMin":3,"gradeMax":10},{"code":4,"gradeMin":10}])";
  Rewards(ascending);
  // The upper bound is outside the row: place 9 is still in the row from 3 to 10, place 10 falls
  // in the last one, which has no upper bound and so takes 99 too.
  const std::pair<int32_t, int16_t> cases[] = {{0, 0}, {9, 3}, {10, 4}, {99, 4}};
  for (const auto& [place, code] : cases) {
    const auto* row = ArenaRewardControl::FindDetailInfo(place);
    ASSERT_NE(row, nullptr) << place;
    EXPECT_EQ(row->model->code, code) << place;
  }
  EXPECT_EQ(ArenaRewardControl::TotalCount(), 5);
  // In another order the first row whose upper bound is above the place wins.
  Rewards(R"([{"code":3,"gradeMin":3,"gradeMax":10},{"code":0,"gradeMin":0,"gradeMax":1},{"code":4,"gradeMin":10}])");
  // Place 0 gets code 3 because 0 is below 10 and that row comes first; its lower bound of 3 plays
  // no part.
  EXPECT_EQ(ArenaRewardControl::FindDetailInfo(0)->model->code, 3);
  EXPECT_EQ(ArenaRewardControl::FindDetailInfo(10)->model->code, 4);
  ArenaRewardControl::Close();
  // A closed control answers with no row and a count of 0, not with the rows it held before.
  EXPECT_EQ(ArenaRewardControl::FindDetailInfo(0), nullptr);
  EXPECT_EQ(ArenaRewardControl::TotalCount(), 0);
}

TEST_F(ArenaTest, TheRunningAndTheNextArena) {
  // Code 0 starts right now and code 1 ends right now. Codes 2 and 3 start later, out of order;
  // code 4 belongs to another class, and code 5 ends before it starts.
  Arenas("[" + Arena(0, 14, kNow, kNow + kHour) + "," + Arena(1, 14, kNow - kHour, kNow) + "," +
         Arena(2, 14, kNow + 5 * kHour, kNow + 6 * kHour) + "," + Arena(3, 14, kNow + 2 * kHour, kNow + 3 * kHour) +
         "," + Arena(4, 13, kNow + kHour, kNow + 2 * kHour) + "," + Arena(5, 14, kNow + kHour, kNow - kHour) + "]");
  const auto* open = ArenaInfoControl::FindArenaDataOpen(LeagueWeeklyClass::CLASS_M3);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->model->code, 0) << "a start of now runs; an end of now does not";
  EXPECT_EQ(ArenaInfoControl::FindArenaDataOpen(std::nullopt), nullptr);
  // Unlike the lookup of an open arena, this one can return a row that isn't running: code 5
  // starts in an hour.
  EXPECT_EQ(ArenaInfoControl::FindArenaData(LeagueWeeklyClass::CLASS_M3)->model->code, 5);
  EXPECT_EQ(ArenaInfoControl::FindNextArenaTime(14), TimeExtension::MsToDateTime(kNow + kHour))
      << "the earliest future start of the class (the row whose start is after its end counts too)";
  // No row has class 12, so the latest possible date stands for "no next arena".
  EXPECT_EQ(ArenaInfoControl::FindNextArenaTime(12), DateTime::MaxValue);
  // The only arena ends exactly now, so none is open.
  Arenas("[" + Arena(1, 14, kNow - kHour, kNow) + "]");
  EXPECT_EQ(ArenaInfoControl::FindArenaDataOpen(LeagueWeeklyClass::CLASS_M3), nullptr);
}

TEST_F(ArenaTest, TheRankingsNumberFromThePlayersPlace) {
  Player me = test::PlayerInDisplayLanguage();
  me.objectID = 77;
  me.nickname = "Me";
  // The user and the client both get ID 77, so that the row with this ID counts as the player's
  // own.
  UserControl::Open(me);
  Client::SetUserObjectID(77);
  // The lookups by ID and index answer only while the arena is open.
  ArenaControl::Open();
  ArenaWeeklyInfo league;
  league.arenaEndAt = kNow + kHour;
  league.myRank = 5;
  league.rankingTop1.objectID = 1;
  league.rankingTop1.nickname = "Top";
  league.rankingTop1.score1 = 9000;
  // Sorted: 500, 400, (me) 300, 200.
  for (auto [id, score] : std::vector<std::pair<int64_t, int32_t>>{{3, 400}, {77, 300}, {2, 500}, {4, 200}}) {
    ArenaWeeklyInfo::Ranking row;
    row.objectID = id;
    row.nickname = id == 77 ? "Me" : "p" + std::to_string(id);
    row.score1 = score;
    league.ranking.push_back(row);
  }
  ArenaControl::SetArenaRankingItem(league);
  // Five rows are the leader and the four others; rankingList leaves the leader out.
  ASSERT_EQ(ArenaControl::AllRankingList().size(), 5u);
  ASSERT_EQ(ArenaControl::RankingList().size(), 4u);
  EXPECT_EQ(ArenaControl::RankingFirst()->Name(), "Top");
  std::vector<int32_t> ranks;
  for (const auto& row : ArenaControl::RankingList()) ranks.push_back(row->Rank);
  // After the sort the player is at index 3, behind the leader, 500 and 400. The base is 5 - 3 + 1
  // = 3, which numbers the four rows 3, 4, 5 and 6 and leaves the player on 5.
  EXPECT_EQ(ranks, (std::vector<int32_t>{3, 4, 5, 6}));
  ASSERT_NE(ArenaControl::MyRanking(), nullptr);
  EXPECT_EQ(ArenaControl::MyRanking()->Rank, 5);
  // The row with 500 points comes first after the sort but was third in the server's list.
  EXPECT_EQ(ArenaControl::RankingList()[0]->ListIndex, 3) << "the server's position, from 1";
  // The leader is found by ID even though rankingList does not hold it.
  EXPECT_EQ(ArenaControl::GetRankingObjectID(1)->Name(), "Top");
  // The index counts within rankingList: 500 is at 0, 400 at 1 and the player at 2.
  EXPECT_EQ(ArenaControl::GetRankingIndexByObjectID(77), 2);
  EXPECT_EQ(ArenaControl::GetRanking(-1), nullptr);
  // An hour before the end there is no reward yet; at the end itself there is.
  EXPECT_FALSE(ArenaControl::IsReward(TimeExtension::MsToDateTime(kNow)));
  EXPECT_TRUE(ArenaControl::IsReward(TimeExtension::MsToDateTime(kNow + kHour)));
}

TEST_F(ArenaTest, NamesAndAverages) {
  EXPECT_EQ(ArenaControl::GetArenaName(LeagueWeeklyClass::CLASS_M3), "MASTER ARENA");
  // CLASS_M2 has no arena class, so the missing-name text takes the place of {0}.
  EXPECT_EQ(ArenaControl::GetArenaName(LeagueWeeklyClass::CLASS_M2), std::string(ArenaControl::kMissingName) + " ARENA");
  EXPECT_EQ(ArenaControl::GetArenaLeagueClass(LeagueWeeklyClass::CLASS_M2), std::nullopt);
  // With no averages set, the check says no and the score reads as 0.
  EXPECT_FALSE(ArenaControl::HasArenaAverageScoreData(14));
  EXPECT_EQ(ArenaControl::GetArenaAverageScore(14), 0);
  // 5000000000 does not fit in 32 bits, so a score cut short on its way would fail here.
  ArenaControl::SetArenaAverageScore({{13, 100}, {14, 5000000000LL}});
  EXPECT_TRUE(ArenaControl::HasArenaAverageScoreData(14));
  EXPECT_EQ(ArenaControl::GetArenaAverageScore(14), 5000000000LL);
}

TEST_F(ArenaTest, TheDataCallsAnswerAtOnceAndTheRewardEndsItsFlow) {
  std::vector<int32_t> codes;
  // The callbacks run inside the calls, so capturing the local list by reference works and the
  // codes can be read right after.
  ArenaControl::GetArenaData([&](int32_t c) { codes.push_back(c); });
  ArenaControl::GetRank([&](int32_t c) { codes.push_back(c); });
  ArenaControl::GetArenaReward([&](int32_t c, auto reward) {
    codes.push_back(c);
    EXPECT_EQ(reward, nullptr);
  });
  EXPECT_EQ(codes, (std::vector<int32_t>{1000, 1000, -1000}));
  // Starts empty, so a callback that never ran would also fail the comparison.
  std::optional<std::pair<bool, int32_t>> entered;
  ArenaControl::EnterArena([&](bool ok, int32_t code) { entered = {ok, code}; });
  EXPECT_EQ(entered, (std::optional<std::pair<bool, int32_t>>{{false, -14002}})) << "no last class: no request";
}

TEST_F(ArenaTest, TheEntryCheckInItsOrder) {
  // No table: no arena runs.
  std::optional<std::tuple<bool, int32_t, std::optional<ArenaWeeklyClass>>> done;
  // With no arena table opened the check ends at once, with -14015 and no arena class.
  ArenaJoinAssist::Open([&](bool ok, int32_t code, std::optional<ArenaWeeklyClass> arena) { done = {ok, code, arena}; });
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(*done, std::make_tuple(false, -14015, std::optional<ArenaWeeklyClass>()));

  // This arena runs through all the cases below, so the codes depend only on the values each case
  // sets.
  Arenas("[" + Arena(0, 14, kNow - kHour, kNow + 5 * kHour) + "]");
  struct Case {
    const char* name;
    int64_t endAt;
    bool lastClass, available;
    int32_t lastScore;
    int32_t code;
  };
  // Half an hour is 30 * 60'000 = 1,800,000 milliseconds: with exactly that left entry is open,
  // with one less it is refused. In the last two cases joining isn't available, and the score
  // decides the code: 700 is not below the average of 700, 699 is.
  const Case cases[] = {
      {"entry open exactly 30 minutes before the end", kNow + 30 * 60'000, true, true, 0, 1000},
      {"a moment later", kNow + 30 * 60'000 - 1, true, true, 0, -14006},
      {"no last class", kNow + kHour, false, true, 0, -14002},
      {"a score equal to the average", kNow + kHour, true, false, 700, -14002},
      {"a score below it", kNow + kHour, true, false, 699, -14009},
  };
  ArenaControl::SetArenaAverageScore({{0, 700}});
  // Each case sets the end, the last result and the join flag anew, because the shared state would
  // otherwise carry over from the case before.
  for (const Case& c : cases) {
    ArenaControl::SetEndTime(TimeExtension::MsToDateTime(c.endAt));
    ArenaControl::SetLastLeagueWeekly(c.lastClass ? std::optional(LeagueWeeklyClass::CLASS_M3) : std::nullopt,
                                      c.lastScore, 4);
    ArenaControl::SetIsAvailableJoinArena(c.available);
    EXPECT_EQ(ArenaJoinAssist::CheckArenaJoinResponseCode(), c.code) << c.name;
  }
}

}  // namespace
}  // namespace gn
