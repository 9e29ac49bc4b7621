/*
 * Checks how a week's rows become slots and what the getters then answer, by handing built weeks
 * straight to Open or Reward without a fetch. Week and Row come from the shared league test
 * support, and Warnings collects the logged texts so a test can count them. ForcedPromote is set
 * before Open wherever placement is under test, because the layout reads it at that moment. Real
 * rows are recognised by their positive ids and fillers by -1.
 */
#include "features/league/league_control.h"

#include <gtest/gtest.h>

#include <set>

#include "features/league/league_test_support.h"

namespace gn {
namespace {

using leaguetest::kMe;
using leaguetest::Warnings;

class LeagueControlTest : public leaguetest::LeagueWorld {
 protected:
  // Seven rows scored 700 .. 100 (ids 1 .. 7), each with one song.
  static std::vector<std::shared_ptr<LeagueWeeklyInfo::Ranking>> SevenRows() {
    // The scores fall as the ids rise (id 1 gives 800 - 100 = 700, id 7 gives 100), so the sorted
    // order is the id order.
    std::vector<std::shared_ptr<LeagueWeeklyInfo::Ranking>> rows;
    for (int64_t id = 1; id <= 7; ++id)
      rows.push_back(Row(id, {{static_cast<int16_t>(100 + id % 3), static_cast<int32_t>(800 - id * 100)}}));
    return rows;
  }
};

// Both cases use the same class, whose own promote value is 0, so only the forced value moves the
// rows: 5 starts them at slot 0, and 0 starts them at 20 - 7 = 13.
TEST_F(LeagueControlTest, RealRowsTakeTheTopOrBottomSlotsAndFillersTheRest) {
  struct Case {
    const char* name;
    int16_t forcedPromote;
    LeagueWeeklyClass leagueClass;
    int32_t firstReal;  // slots firstReal .. firstReal + 6 hold ids 1 .. 7
  };
  const Case cases[] = {
      {"forced promote 5", 5, LeagueWeeklyClass::CLASS_M3, 0},
      {"class promote 0", 0, LeagueWeeklyClass::CLASS_M3, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LeagueControl::ForcedPromote = c.forcedPromote;
    // The second pass opens over the first week, relying on Open to close the old one.
    LeagueControl::Open(Week(c.leagueClass, SevenRows()));
    const auto& slots = LeagueControl::RankingList();
    ASSERT_EQ(slots.size(), 20u);
    for (int32_t i = 0; i < 20; ++i) {
      const auto& slot = slots[static_cast<size_t>(i)];
      EXPECT_EQ(slot->Rank, i);
      ASSERT_TRUE(slot->User) << i;
      const bool real = i >= c.firstReal && i < c.firstReal + 7;
      // In the second case slot 13 expects id 13 - 13 + 1 = 1 and slot 19 expects id 7.
      EXPECT_EQ(slot->User->ObjectID(), real ? i - c.firstReal + 1 : -1) << i;
    }
  }
}

// Row 4 leads on score despite the oldest update. Among the three rows at 500, ids 3 and 2 share
// update 20 and the larger id goes first, while id 1 with update 10 comes last. The filler in slot
// 4 shows that the two nulls took no place.
TEST_F(LeagueControlTest, EqualScoresOrderByLaterUpdateThenLargerIdAndNullRowsTakeNoSlot) {
  LeagueControl::Open(Week(LeagueWeeklyClass::CLASS_B1,
                           {Row(1, {{101, 500}}, 10), nullptr, Row(2, {{101, 500}}, 20), Row(3, {{101, 500}}, 20),
                            nullptr, Row(4, {{101, 900}}, 0)}));
  std::vector<int64_t> ids;
  for (int32_t i = 0; i < 5; ++i) ids.push_back(LeagueControl::Find(i)->User->ObjectID());
  EXPECT_EQ(ids, (std::vector<int64_t>{4, 3, 2, 1, -1}));
}

// Scores run from 10 to 250, so ids 25 to 6 stay and 1 to 5 are dropped. With the list full the
// bottom offset is 20 - 20 = 0, so both directions give the same layout.
TEST_F(LeagueControlTest, MoreRowsThanSlotsKeepTheBestWithOneWarning) {
  std::vector<std::shared_ptr<LeagueWeeklyInfo::Ranking>> rows;
  for (int64_t id = 1; id <= 25; ++id) rows.push_back(Row(id, {{101, static_cast<int32_t>(id * 10)}}));
  for (int16_t promote : {int16_t{5}, int16_t{0}}) {
    LeagueControl::ForcedPromote = promote;
    // Declared inside the loop, so each pass counts its own warnings.
    Warnings warnings;
    LeagueControl::Open(Week(LeagueWeeklyClass::CLASS_M3, rows));
    EXPECT_EQ(warnings.texts.size(), 1u);
    const auto& slots = LeagueControl::RankingList();
    ASSERT_EQ(slots.size(), 20u);
    EXPECT_EQ(slots.front()->User->ObjectID(), 25);
    EXPECT_EQ(slots.back()->User->ObjectID(), 6);
  }
}

TEST_F(LeagueControlTest, QuestionsAboutTheWeek) {
  EXPECT_EQ(LeagueControl::Find(0), nullptr);  // closed
  LeagueControl::Open(Week(LeagueWeeklyClass::CLASS_G2, SevenRows()));
  // Class 14 is the last entry of the list; 15 and -1 fall outside it and give 0.
  EXPECT_EQ(LeagueControl::GetLastLeagueAverage(14), 1000);
  EXPECT_EQ(LeagueControl::GetLastLeagueAverage(15), 0);
  EXPECT_EQ(LeagueControl::GetLastLeagueAverage(-1), 0);
  EXPECT_TRUE(LeagueControl::IsReward(LeagueControl::EndTime()));
  // One millisecond before the end is still inside the week, while the end itself is not.
  EXPECT_FALSE(LeagueControl::IsReward(LeagueControl::EndTime().AddMilliseconds(-1)));
  EXPECT_EQ(LeagueControl::GetRanking(-1), nullptr);
  ASSERT_NE(LeagueControl::GetRanking(3), nullptr);
  EXPECT_EQ(LeagueControl::GetRanking(3)->Rank, 2);
  EXPECT_EQ(LeagueControl::Find(-1), nullptr);
  EXPECT_EQ(LeagueControl::Find(20), nullptr);
  EXPECT_NE(LeagueControl::Find(19), nullptr);
  EXPECT_EQ(LeagueControl::ClassName(), LocaleControl::GetString(10600223));
  EXPECT_EQ(LeagueControl::TipImageUrl(), "tip_7");
  // Promote() reads the override on each call, so switching it off after Open reveals the class
  // row's 3 at once; the slots already laid out do not move.
  LeagueControl::ForcedPromote = 0;
  EXPECT_EQ(LeagueControl::Promote(), 3);
  EXPECT_EQ(LeagueControl::Degrade(), 3);
}

// No class row exists for 15. Open logs that once and still lays out the full list.
TEST_F(LeagueControlTest, AClassWithoutAClassRowWarnsAndNamesNothing) {
  Warnings warnings;
  LeagueControl::Open(Week(static_cast<LeagueWeeklyClass>(15), SevenRows()));
  EXPECT_EQ(warnings.texts.size(), 1u);
  EXPECT_EQ(LeagueControl::infoData(), nullptr);
  EXPECT_EQ(LeagueControl::ClassName(), "");
  EXPECT_EQ(LeagueControl::RankingList().size(), 20u);
}

TEST_F(LeagueControlTest, TheOwnRowIsMyRankingWithTheAccountNameAndTheServersLeaderCard) {
  auto rows = SevenRows();
  // Added last, but 650 falls between 700 and 600, so the sort gives it rank 1.
  rows.push_back(Row(kMe, {{101, 650}}, 0, 11));
  rows.back()->nickname = leaguetest::kMyName;
  LeagueControl::Open(Week(LeagueWeeklyClass::CLASS_B1, rows));
  const auto mine = LeagueControl::MyRanking();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->Rank, 1);
  ASSERT_NE(mine->CardItem(), nullptr);
  EXPECT_EQ(mine->CardItem()->CardID(), 11);
  // The account itself takes the week's card: screens that draw the player
  // from the account show the same card as the league row.
  ASSERT_TRUE(UserControl::Me());
  EXPECT_EQ(UserControl::Me()->leaderCard.cardID, 11);

  // A week without the player's row keeps the last MyRanking.
  LeagueControl::Open(Week(LeagueWeeklyClass::CLASS_B1, SevenRows()));
  // Compares identity: it is the very row object of the earlier week, since Close leaves myRanking
  // alone.
  EXPECT_EQ(LeagueControl::MyRanking(), mine);
}

// The two checks are independent, so this single row logs twice. It keeps its place in the week,
// and its unknown card simply gives no card item.
TEST_F(LeagueControlTest, BadRowsWarnAndLayOut) {
  auto rows = SevenRows();
  rows.push_back(Row(8, {{101, -50}}, 0, 999));  // a negative score, an unknown leader card
  Warnings warnings;
  LeagueControl::Open(Week(LeagueWeeklyClass::CLASS_B1, rows));
  EXPECT_EQ(warnings.texts.size(), 2u);
  const auto row = LeagueControl::GetRanking(8);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->CardItem(), nullptr);
}

TEST_F(LeagueControlTest, TheRewardRankingsFillersHaveAScoreAndNoRecords) {
  auto reward = std::make_shared<LeagueWeeklyReward>();
  for (int64_t id = 1; id <= 3; ++id) {
    auto row = std::make_shared<LeagueWeeklyReward::Ranking>();
    row->objectID = id;
    row->nickname = "p" + std::to_string(id);
    row->totalScore = static_cast<int32_t>(1000 * id);
    reward->ranking.push_back(row);
  }
  // The null row must neither crash the constructor nor use up a slot, so fillers begin at slot 3.
  reward->ranking.push_back(nullptr);
  const LeagueControl::Reward week(reward);
  ASSERT_EQ(week.RankingList.size(), 20u);
  // The totals are 1000, 2000 and 3000, so the last row added comes first.
  EXPECT_EQ(week.RankingList[0]->User->ObjectID(), 3);
  for (size_t i = 3; i < 20; ++i) {
    EXPECT_EQ(week.RankingList[i]->User->ObjectID(), -1);
    EXPECT_GT(week.RankingList[i]->Score, 0) << i;
    EXPECT_EQ(week.RankingList[i]->Record, nullptr);
    EXPECT_EQ(week.RankingList[i]->CardItem(), nullptr);
  }
}

}  // namespace
}  // namespace gn
