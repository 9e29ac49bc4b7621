/*
 * Lays out whole leagues through LeagueControl::Open and checks the filler rows around the real
 * ones. The fillers are drawn at random, so the layout tests assert ranges, order, distinct names
 * and matching sums, while exact numbers are kept for the ratio table and the split of a fixed
 * score. The fixture builds a week from hand-made real rows and reads a row's records back as
 * groups, song count and score sum. Identities are stored between layouts, so tests that need new
 * ones ask for them with SetBuilding before opening the league again.
 */
#include "features/league/npc_control.h"

#include <gtest/gtest.h>

#include <set>

#include "features/league/league_test_support.h"

namespace gn {
namespace {

class NpcControlTest : public leaguetest::LeagueWorld {
 protected:
  // One real row of 1,000,000 over three songs of three groups.
  static LeagueWeeklyInfo OneRealRow(LeagueWeeklyClass leagueClass, int16_t leaderCard = 11) {
    // Passing 0 as the leader card leaves the real row without one, which the card test below
    // relies on.
    return Week(leagueClass, {Row(1, {{101, 400000}, {201, 350000}, {301, 250000}}, 0, leaderCard)});
  }
  static std::set<int16_t> Groups(const Ranking& row) {
    std::set<int16_t> groups;
    // A MusicID of -1 marks an unfilled record entry and is not looked up. The list itself is
    // dereferenced unchecked, so callers need a row that has records.
    for (const RecordInfo& r : *row.RecordList())
      if (r.MusicID != -1) groups.insert(MusicControl::GetData(r.MusicID)->GroupCode());
    return groups;
  }
  static int32_t Songs(const Ranking& row) {
    int32_t n = 0;
    for (const RecordInfo& r : *row.RecordList()) n += r.MusicID != -1;
    return n;
  }
  // Unfilled entries are added too, so a score left on an entry without a song would show up here.
  static int32_t Sum(const Ranking& row) {
    int32_t sum = 0;
    for (const RecordInfo& r : *row.RecordList()) sum += r.Score;
    return sum;
  }
};

TEST_F(NpcControlTest, FillersBelowTheLowestRealRowScoreEachWithinFivePercentBelowTheOneAbove) {
  LeagueControl::Open(OneRealRow(LeagueWeeklyClass::CLASS_B1));
  const auto& slots = LeagueControl::RankingList();
  // Slot 0 is the real row of 1,000,000, so the first filler may reach 95% of it, 950,000, and
  // must stay at least one point below it.
  EXPECT_GE(slots[1]->Score, 950000);
  EXPECT_LE(slots[1]->Score, 999999);
  for (size_t i = 1; i < slots.size(); ++i) {
    SCOPED_TRACE(i);
    const Ranking& filler = *slots[i];
    EXPECT_EQ(filler.User->ObjectID(), -1);
    EXPECT_LT(filler.Score, slots[i - 1]->Score);
    // The bound is a single-precision product cut to an integer; under a row of 950,000 it is
    // 902,500.
    EXPECT_GE(filler.Score, static_cast<int32_t>(static_cast<float>(slots[i - 1]->Score) * 0.95f));
    ASSERT_NE(filler.RecordList(), nullptr);
    // The list has five entries even when fewer songs are drawn. The real row's three songs allow
    // one fewer or one more, hence 2 to 4.
    EXPECT_EQ(filler.RecordList()->size(), 5u);
    EXPECT_GE(Songs(filler), 2);
    EXPECT_LE(Songs(filler), 4);
    EXPECT_EQ(static_cast<int32_t>(Groups(filler).size()), Songs(filler));  // no two of one group
    EXPECT_EQ(Sum(filler), filler.Score);
    // The weights fall from first to last, so the first record must hold the highest score.
    for (const RecordInfo& r : *filler.RecordList()) EXPECT_LE(r.Score, filler.RecordList()->front().Score);
    ASSERT_NE(filler.CardItem(), nullptr);  // a card of the first song's group at the real row's grade
    EXPECT_EQ(filler.CardItem()->GroupCode(), MusicControl::GetData(filler.GetRecordMusic(0))->GroupCode());
    EXPECT_EQ(filler.CardItem()->Grade(), CardGrade::A);
  }
}

TEST_F(NpcControlTest, FillersAboveTheHighestRealRowRiseFromIt) {
  LeagueControl::ForcedPromote = 0;
  LeagueControl::Open(OneRealRow(LeagueWeeklyClass::CLASS_M3));
  const auto& slots = LeagueControl::RankingList();
  // The real row is last of the twenty, and the fillers climb from it: slot 18 is its direct
  // neighbour and lands strictly between 1,000,000 and 1,050,000.
  ASSERT_EQ(slots.back()->User->ObjectID(), 1);
  EXPECT_GE(slots[18]->Score, 1000001);
  EXPECT_LE(slots[18]->Score, 1049999);
  for (size_t i = 0; i + 1 < slots.size(); ++i) EXPECT_GT(slots[i]->Score, slots[i + 1]->Score) << i;
}

TEST_F(NpcControlTest, FiveRealSongsGiveFourOrFiveSongs) {
  LeagueControl::Open(Week(LeagueWeeklyClass::CLASS_B1,
                           {Row(1, {{101, 1000}, {201, 1000}, {301, 1000}, {401, 1000}, {501, 1000}})}));
  std::set<int32_t> counts;
  for (size_t i = 1; i < 20; ++i) counts.insert(Songs(*LeagueControl::RankingList()[i]));
  // The sum equals the set's size only if nothing but 4 and 5 was seen: {4, 5} gives 2 of 2, while
  // {3, 5} gives 1 of 2 and fails.
  EXPECT_TRUE(counts.count(4) + counts.count(5) == counts.size());
}

TEST_F(NpcControlTest, RatiosAndTheSplitOfAScore) {
  const std::vector<std::vector<float>> ratios = {
      {1.00f}, {0.52f, 0.48f}, {0.36f, 0.33f, 0.30f}, {0.29f, 0.26f, 0.24f, 0.21f}, {0.24f, 0.22f, 0.20f, 0.18f, 0.16f}};
  // Each row is the first m entries of RatioList divided by their sum: for m = 2, 1.2 / 2.3 and
  // 1.1 / 2.3 round to 0.52 and 0.48. For m = 3 the rounded weights add up to just 0.99, so a
  // split has to make up the rest. The floats are compared exactly.
  for (int32_t m = 1; m <= 5; ++m) EXPECT_EQ(NpcControl::AllocateRatio(m), ratios[static_cast<size_t>(m - 1)]) << m;
  // A count of 5 in four slots always draws four records.
  const auto records = NpcControl::GetRecord(5, 4, 999);
  std::vector<int32_t> scores;
  for (const RecordInfo& r : records) scores.push_back(r.Score);
  // Cut to whole points, the four shares of 999 are 289, 259, 239 and 209, which make 996; the
  // missing 3 go to the first record, giving 292.
  EXPECT_EQ(scores, (std::vector<int32_t>{292, 259, 239, 209}));
}

TEST_F(NpcControlTest, IdentitiesStayForTheWeekUntilTheRewardFetchAsksForNewOnes) {
  auto identities = [] {
    std::vector<std::string> names;
    for (const auto& slot : LeagueControl::RankingList()) names.push_back(slot->Name());
    return names;
  };
  LeagueControl::Open(OneRealRow(LeagueWeeklyClass::CLASS_B1));
  const auto first = identities();
  const int32_t firstScore = LeagueControl::Find(1)->Score;
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 20u);  // all distinct
  bool scoreChanged = false;
  // Several layouts are tried because a single redraw could land on the same score again.
  for (int i = 0; i < 3; ++i) {
    LeagueControl::Open(OneRealRow(LeagueWeeklyClass::CLASS_B1));
    EXPECT_EQ(identities(), first);
    scoreChanged |= LeagueControl::Find(1)->Score != firstScore;
  }
  EXPECT_TRUE(scoreChanged);
  NpcControl::SetBuilding(NpcControl::TYPE::Weekly, true);
  LeagueControl::Open(OneRealRow(LeagueWeeklyClass::CLASS_B1));
  // Whole lists are compared in slot order, so one changed name is enough.
  EXPECT_NE(identities(), first);
}

TEST_F(NpcControlTest, NoLeaderCardAmongTheRealRowsGivesFillersNone) {
  LeagueControl::Open(OneRealRow(LeagueWeeklyClass::CLASS_B1, 0));
  for (size_t i = 1; i < 20; ++i) EXPECT_EQ(LeagueControl::RankingList()[i]->CardItem(), nullptr) << i;
}

TEST_F(NpcControlTest, ThinTablesFinish) {
  // Three identities for twenty fillers, one group of songs for records of
  // three songs, and a group without any real row.
  leaguetest::OpenNpcs(leaguetest::Npcs(3));
  leaguetest::OpenSongs(leaguetest::Songs(1, 3));
  // Without this the fillers could keep identities stored by an earlier layout instead of drawing
  // from the thin table.
  NpcControl::SetBuilding(NpcControl::TYPE::Weekly, true);
  LeagueControl::Open(Week(LeagueWeeklyClass::CLASS_B1, {Row(1, {{100, 400000}, {101, 350000}, {102, 250000}})}));
  for (size_t i = 1; i < 20; ++i) {
    const Ranking& filler = *LeagueControl::RankingList()[i];
    // Three identities cannot give nineteen fillers distinct names, so a name is required but not
    // a unique one.
    EXPECT_FALSE(filler.Name().empty());
    // With a single group in the table a second song would repeat the group, so at most one is
    // found, and the records must still add up to the score.
    EXPECT_LE(Songs(filler), 1);
    EXPECT_EQ(Sum(filler), filler.Score);
  }
  LeagueControl::Open(Week(LeagueWeeklyClass::CLASS_B1, {}));
  for (const auto& slot : LeagueControl::RankingList()) {
    // Without a real row there is no neighbour to draw a score from, so the fillers stay at 0 and
    // get no records.
    EXPECT_EQ(slot->Score, 0);
    EXPECT_EQ(slot->Record, nullptr);
  }
  EXPECT_EQ(NpcControl::Draw(5, 5), 5);
  // An upper end below the lower one counts as an empty range as well.
  EXPECT_EQ(NpcControl::Draw(5, 2), 5);
}

}  // namespace
}  // namespace gn
