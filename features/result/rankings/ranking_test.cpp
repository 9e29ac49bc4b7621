// Ranking rows: defaults, leader cards, identity, record lists, sort orders
// and the pictures a row needs.

#include "features/result/rankings/ranking.h"

#include <algorithm>

#include "client/model/arena_records.h"
#include "client/model/league_records.h"
#include "data/asset/asset_path_control.h"
#include "features/account/player/profile_control.h"
#include "features/card/card_test_support.h"

namespace gn {
namespace {

using cardtest::CardWorld;

// Checks ranking rows and their record lists against a small set of tables: one group, one card
// that belongs to it and one profile picture. Most tests build a league member with Member, wrap
// it in a Ranking or ArenaRanking and read the values back. League and arena rows are tested side
// by side because they differ in slot count, tie order and the pictures they ask for.
class RankingTest : public CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    cardtest::Groups(R"([{"code":5,"emblemImage":"http://cdn.test/e5.png"}])");
    // The card's groupID leads to the group above, which is how a row with leader card 100 arrives
    // at emblem group 5.
    cardtest::Cards(R"([{"code":100,"groupID":5,"cardImageSmall":"http://cdn.test/s100.png"}])");
    // The unary plus turns the captureless lambda into a plain function pointer.
    cardtest::OpenTable<int32_t, ProfileData>(R"([{"code":3,"profileImage":"http://cdn.test/p3.png"}])",
                                              +[](const ProfileData& v) { return v.code32; }, "ProfileData");
    OpenCatalogue();
    ProfileControl::Open();
  }
  void TearDown() override {
    // Closes in the reverse order of SetUp, the control before the profile table.
    ProfileControl::Close();
    Storage<int32_t, ProfileData>::Close();
    CardWorld::TearDown();
  }
  // A card of 0 means no leader card. The level is fixed at 4 so that a test can tell it was
  // carried over into the card item.
  static std::shared_ptr<LeagueWeeklyInfo::Ranking> Member(int64_t id, std::string name, int16_t card) {
    auto m = std::make_shared<LeagueWeeklyInfo::Ranking>();
    m->objectID = id;
    m->nickname = std::move(name);
    m->leaderCard.cardID = card;
    m->leaderCard.level = 4;
    return m;
  }
};

TEST_F(RankingTest, AnEmptyRowReadsAsDefaults) {
  Ranking row;
  row.Rank = 4;
  EXPECT_EQ(row.Name(), "");
  EXPECT_EQ(row.SpecialUserCode(), 0);
  EXPECT_EQ(row.ProfileCode(), -1);
  EXPECT_EQ(row.CardItem(), nullptr);
  EXPECT_EQ(row.GetEmblemGroupCode(), -1);
  EXPECT_FALSE(row.IsMe());
  EXPECT_EQ(row.RecordList(), nullptr);
  // Without a record the score is -1, which keeps "nothing recorded" apart from a real score of 0.
  EXPECT_EQ(row.GetRecordScore(0), -1);
  EXPECT_EQ(row.UpdatedTimeMs(), -1);
  EXPECT_EQ(row.UpdatedTime(), DateTime::DateNone);
  EXPECT_FALSE(row.TopRecord().has_value());
}

TEST_F(RankingTest, APersonKeepsItsCardUntilAKnownOneComes) {
  Ranking row(Member(9, "a", 100));
  ASSERT_NE(row.CardItem(), nullptr);
  EXPECT_EQ(row.CardItem()->Level(), 4);
  EXPECT_EQ(row.GetEmblemGroupCode(), 5);
  const auto first = row.CardItem();
  row.UpdateUser(Member(9, "b", 0));    // no leader card
  // Neither update brings a usable card, so the row keeps the very same card object, while the
  // nickname still changes to "b".
  row.UpdateUser(Member(9, "b", 777));  // a card the catalogue lacks
  EXPECT_EQ(row.CardItem(), first);
  EXPECT_EQ(row.Name(), "b");
  ArenaRanking arena(Member(9, "a", 100));
  // An arena row leaves the person's own card empty and offers the card through the row instead.
  EXPECT_EQ(arena.User->CardItem, nullptr);
  EXPECT_NE(arena.CardItem(), nullptr);
}

TEST_F(RankingTest, IsMeNeedsTheLoginTheIdAndTheExactNickname) {
  const int64_t me = UserControl::ObjectID();
  const std::string name = UserControl::Nickname();
  EXPECT_TRUE(Ranking(Member(me, name, 0)).IsMe());
  EXPECT_FALSE(Ranking(Member(me, name + " ", 0)).IsMe());
  // Adding 2 to the power 32 leaves the low 32 bits unchanged, so this fails if the ids are ever
  // compared as 32-bit values.
  EXPECT_FALSE(Ranking(Member(me + (int64_t{1} << 32), name, 0)).IsMe());
  // Id and nickname were copied above, so they still match and the missing login alone makes the
  // answer false.
  UserControl::Close();
  EXPECT_FALSE(Ranking(Member(me, name, 0)).IsMe());
}

TEST_F(RankingTest, RecordListsSortEverySlot) {
  auto m = Member(1, "a", 0);
  // Slots two and five are unused: music -1 with score 0.
  std::tie(m->music1ID, m->score1, m->music2ID, m->score2, m->music3ID, m->score3) = std::tuple(101, 500, -1, 0, 205, 500);
  std::tie(m->music4ID, m->score4, m->music5ID, m->score5) = std::tuple(150, 900, -1, 0);
  RankingRecord record(m);
  std::vector<std::pair<int, int>> got;
  for (const RecordInfo& r : record.List()) got.emplace_back(r.MusicID, r.Score);
  // Highest score first, then the smaller music code: 101 comes before 205 at 500 each. Unused
  // slots stay in the list and end up last.
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{150, 900}, {101, 500}, {205, 500}, {-1, 0}, {-1, 0}}));
  EXPECT_EQ(record.TotalScore(), 1900);
  EXPECT_EQ(record.TopRecord()->MusicID, 150);
  EXPECT_EQ(record.TopRecord()->Score, 900);

  Ranking league;
  league.Record = std::make_shared<RankingRecord>(m);
  EXPECT_EQ(league.GetRecordMusic(5), -1);
  // Index 4 is a valid slot that happens to be unused, while 5 is past the end. Both read as -1,
  // so callers cannot tell them apart.
  EXPECT_EQ(league.GetRecordMusic(4), -1);
  EXPECT_EQ(league.GetRecordScore(-1), -1);
  // An arena row keeps eight slots: the sixth entry after the sort.
  auto a = std::make_shared<ArenaWeeklyInfo::Ranking>();
  std::tie(a->music1ID, a->score1, a->music2ID, a->score2, a->music3ID, a->score3) = std::tuple(11, 80, 12, 70, 13, 60);
  std::tie(a->music4ID, a->score4, a->music5ID, a->score5, a->music6ID, a->score6) = std::tuple(14, 50, 15, 40, 66, 90);
  std::tie(a->music7ID, a->score7, a->music8ID, a->score8) = std::tuple(17, 30, 18, 20);
  ArenaRanking arena;
  arena.Record = std::make_shared<ArenaRankingRecord>(a);
  // Music 66 sits in the sixth slot but leads with 90. Behind it come 80, 70, 60, 50 and 40, which
  // puts music 15 at index 5. Index 8 is past the eight slots.
  EXPECT_EQ(arena.GetRecordMusic(0), 66);
  EXPECT_EQ(arena.GetRecordMusic(5), 15);
  EXPECT_EQ(arena.GetRecordMusic(8), -1);
  a = std::make_shared<ArenaWeeklyInfo::Ranking>();
  a->music6ID = 0;
  a->score6 = 0;
  a->music1ID = 6;  // all scores 0: ascending codes
  ArenaRankingRecord zeros(a);
  EXPECT_EQ(zeros.List()[5].MusicID, 0);
  // Code 6 was set in the first slot and moves to the last place, since equal scores leave the
  // order to the codes.
  EXPECT_EQ(zeros.List()[7].MusicID, 6);
}

TEST_F(RankingTest, TieOrders) {
  const auto league = [](int64_t id, int32_t score, std::optional<int64_t> time) {
    auto m = Member(id, "x", 0);
    m->updatedAt = time.value_or(0);
    Ranking row(m);
    row.Score = score;
    // The row gets a time object only when a time is given. Without one the time is absent, which
    // is not the same as a time of 0.
    if (time) row.UpdatedAt = std::make_shared<RankingTime>(m);
    return row;
  };
  // Later first, then the larger id (compared in all 64 bits), no time last.
  std::vector<Ranking> rows = {league(1, 10, 5), league(int64_t{1} << 40, 10, 5), league(3, 10, 9),
                               league(4, 10, std::nullopt), league(5, 20, 1)};
  // Compare is three-way, so "less than 0" turns it into the strict ordering the sort requires.
  std::stable_sort(rows.begin(), rows.end(), [](const Ranking& l, const Ranking& r) { return Ranking::Compare(l, r) < 0; });
  std::vector<int64_t> ids;
  for (const Ranking& r : rows) ids.push_back(r.User->ObjectID());
  // Id 5 leads with score 20, then 3 with the latest time. At time 5 the id of 2 to the power 40
  // precedes 1, though its low 32 bits are all 0. Id 4 has no time and comes last.
  EXPECT_EQ(ids, (std::vector<int64_t>{5, 3, int64_t{1} << 40, 1, 4}));

  const auto arena = [](int64_t sortId, int32_t score, std::optional<int64_t> time) {
    auto m = std::make_shared<ArenaWeeklyInfo::Ranking>();
    m->updatedAt = time.value_or(0);
    ArenaRanking row(m);
    row.Score = score;
    row.SortId = sortId;
    if (time) row.UpdatedAt = std::make_shared<RankingTime>(m);
    return row;
  };
  // Earlier first, no time leading, then the smaller sort id.
  std::vector<ArenaRanking> arenaRows = {arena(2, 10, 5), arena(1, 10, 5), arena(3, 10, 1), arena(4, 10, std::nullopt)};
  std::stable_sort(arenaRows.begin(), arenaRows.end(),
                   [](const ArenaRanking& l, const ArenaRanking& r) { return ArenaRanking::Compare(l, r) < 0; });
  std::vector<int64_t> sortIds;
  for (const ArenaRanking& r : arenaRows) sortIds.push_back(r.SortId);
  // The reverse of the league's time rule: 4 has no time and leads, 3 follows with time 1, and
  // sort ids 1 and 2 settle the tie at time 5.
  EXPECT_EQ(sortIds, (std::vector<int64_t>{4, 3, 1, 2}));
}

TEST_F(RankingTest, PicturesOfARow) {
  auto m = Member(1, "a", 100);
  m->profileCode = 3;
  // Compares file names, because equal paths may be held in separate objects.
  const auto files = [](const Person::PathList& paths) {
    std::vector<std::string> names;
    for (const auto& p : paths) names.push_back(File(p));
    return names;
  };
  Person::PathList paths;
  Ranking(m).ExtractPath(paths);
  EXPECT_EQ(files(paths).size(), 3u);  // profile, emblem, small card
  paths.clear();
  ArenaRanking(m).ExtractPath(paths);
  // An arena row asks for the profile picture alone, even though the member has a leader card.
  EXPECT_EQ(files(paths), std::vector<std::string>{File(std::make_shared<WWWFile::DownloadPath>(
                              AssetPathControl::ToImagePath(std::string("http://cdn.test/p3.png"),
                                                            AssetPathControl::PATH_FOLDER_IMAGE_PROFILE(), "3")))});
  m->profileCode.reset();
  m->leaderCard.cardID = 0;
  paths.clear();
  Ranking(m).ExtractPath(paths);
  // The emblem is reached through the leader card, so dropping the card removes both pictures and
  // nothing is left to load.
  EXPECT_TRUE(paths.empty());
}

}  // namespace
}  // namespace gn
