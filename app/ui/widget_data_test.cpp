#include "app/ui/widget_data.h"

#include <gtest/gtest.h>

#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/common_control.h"
#include "data/storage/storage.h"

namespace gn {
namespace {

using G = ViewControl::Game;

CardRecordInfo Record(bool withThemeType) {
  CardRecordInfo r;
  r.LargeImagePath = "card_l.png";
  r.SmallImagePath = "card_s.png";
  r.groupEmblemPath = "emblem.png";
  r.themeSmallNamePath = "theme.png";
  r.artistNameImagePath = "artist.png";
  r.artistLargeEmptyPath = "empty_l.png";
  if (withThemeType) {
    ThemeTypeInfo t;
    t.backgroundPath = "bg.png";
    t.backgroundAnimPathList = {"a0.png", "a1.png"};
    t.AnimationTime = 1.5;
    t.EmblemPosition = {1, 2};
    t.GetGradeImagePath = [](CardGrade g, int32_t kind) {
      return std::string(kind ? "s" : "l") + std::to_string(static_cast<int32_t>(g));
    };
    r.themeType = t;
  }
  return r;
}

// The card model as the builders see it: card 1 has a theme type, card 2 none;
// levels up to 5 (99 for R cards), R-card tiers of ten values from score 100.
constexpr int32_t kThemedCard = 1, kPlainCard = 2;
class TestCardModel : public WidgetCardModel {
 public:
  std::optional<CardRecordInfo> FindCard(int32_t code) const override {
    if (code != kThemedCard && code != kPlainCard) return std::nullopt;
    CardRecordInfo r = Record(code == kThemedCard);
    r.GroupCode = groupCode;
    return r;
  }
  int32_t MaxCardLevel() const override { return 5; }
  int32_t MaxRCardLevel() const override { return 99; }
  int32_t MaxCardScore() const override { return 99; }
  int32_t MaxCardEnergy() const override { return 99; }
  int32_t MaxRCardTierRange() const override { return 10; }
  int32_t ScoreRCard(int32_t score) const override { return score - 100; }
  int32_t ModRCardTierValue(int32_t value) const override { return value % 10; }
  int32_t ScoreRCardTier(int32_t score) const override { return (score - 100) / 10 + 1; }
  std::vector<int32_t> ThemeAbilityValues() const override { return {5, 10, 15}; }
  int16_t groupCode = 4;
};

class WidgetDataTest : public ::testing::Test {
 protected:
  void SetUp() override { G::CardModel = model; }
  void TearDown() override {
    G::SelectedDifficult = nullptr;
    G::GetMusicStarCount = nullptr;
    G::IsCleared = nullptr;
    G::IsGlintnovaLeague = nullptr;
    G::ProfileImagePath = nullptr;
    G::EmblemImagePath = nullptr;
    G::OwnProfileCode = nullptr;
    G::OwnNickname = nullptr;
    G::GroupMemberCount = nullptr;
    G::FindWeeklyRewardDetail = nullptr;
    G::FindArenaRewardDetail = nullptr;
    G::CardModel = nullptr;
    ViewControl::LocaleText = nullptr;
  }
  std::shared_ptr<TestCardModel> model = std::make_shared<TestCardModel>();
};

TEST_F(WidgetDataTest, LargeCardFromAnOwnedCardAnArtistOrNothing) {
  EXPECT_EQ(ViewControl::GetLargeCardViewData(nullptr, nullptr).photoPath, "");
  EXPECT_EQ(ViewControl::GetLargeCardViewData(nullptr, nullptr).tier, 0);
  const ArtistInfo artist{"artist_empty_l.png", "artist_empty_s.png"};
  const auto empty = ViewControl::GetLargeCardViewData(nullptr, &artist);
  EXPECT_EQ(empty.photoPath, "artist_empty_l.png");
  EXPECT_EQ(empty.tier, 5);

  CardItemInfo card;
  card.cardCode = kThemedCard;
  card.Grade = CardGrade::S;
  card.Level = 7;
  const auto owned = ViewControl::GetLargeCardViewData(&card, &artist);
  EXPECT_EQ(owned.photoPath, "card_l.png");
  EXPECT_EQ(owned.tierPath, "l3");
  EXPECT_EQ(owned.maxLevel, 5);
  EXPECT_EQ(owned.level, 7);
  EXPECT_EQ(owned.emblemPath, "emblem.png");
  EXPECT_EQ(owned.backgroundAnimPathList.size(), 2u);
  EXPECT_EQ(owned.emblemPosition.y, 2);

  card.IsMaterialCard = true;
  card.IsRCard = true;
  const auto material = ViewControl::GetLargeCardViewData(&card, nullptr);
  EXPECT_TRUE(material.isMaterialCard);
  EXPECT_EQ(material.tierPath, "");
  EXPECT_EQ(material.emblemPath, "");
  EXPECT_EQ(material.backgroundPath, "");
  EXPECT_EQ(material.maxLevel, 99);
}

TEST_F(WidgetDataTest, CardsOfAGivenGrade) {
  struct Row {
    CardGrade grade;
    bool reflection;
    int32_t maxLevel;
  } rows[] = {{CardGrade::B, false, 5}, {CardGrade::A, true, 5}, {CardGrade::R, true, 99}};
  for (const Row& row : rows) {
    const auto large = ViewControl::SetCardLarge(Record(true), row.grade, 3);
    EXPECT_EQ(large.useReflection, row.reflection);
    EXPECT_EQ(large.maxLevel, row.maxLevel);
    EXPECT_EQ(large.tier, static_cast<int32_t>(row.grade));
    const auto small = ViewControl::SetCardSmall(Record(true), row.grade, 3, true);
    EXPECT_FALSE(small.useReflection);
    EXPECT_TRUE(small.isStencil);
    EXPECT_EQ(small.tierPath, "s" + std::to_string(static_cast<int32_t>(row.grade)));
  }
  EXPECT_EQ(ViewControl::SetCardLarge(Record(false), CardGrade::A, 1).tierPath, "");
}

TEST_F(WidgetDataTest, DownloadListsInOrder) {
  std::vector<std::string> list;
  ViewControl::ExtractLargeImagePath(list, Record(true), CardGrade::A);
  EXPECT_EQ(list, (std::vector<std::string>{"emblem.png", "card_l.png", "artist.png", "empty_l.png", "theme.png",
                                            "bg.png", "l2", "a0.png", "a1.png"}));
  list.clear();
  CardRecordInfo bare = Record(false);
  bare.artistLargeEmptyPath.clear();
  ViewControl::ExtractLargeImagePath(list, bare, CardGrade::A);
  EXPECT_EQ(list.size(), 4u);
  list.clear();
  ViewControl::ExtractSmallImagePath(list, Record(true), CardGrade::C);
  EXPECT_EQ(list, (std::vector<std::string>{"card_s.png", "s0"}));
}

TEST_F(WidgetDataTest, AlbumTileReadsTheSelectedDifficulty) {
  G::SelectedDifficult = [] { return 2; };
  G::GetMusicStarCount = [](int32_t code, int32_t d) { return code == 9 && d == 2 ? 3 : 0; };
  G::IsCleared = [](int32_t, int32_t d) { return d == 2; };
  AlbumMusicInfo m{9, "album.png", {255, 0, 51, 255}, {0, 0, 0, 255}, "Song", "Group"};
  AlbumItemViewParams shared;
  auto& out = ViewControl::GetAlbumItemViewData(m, shared);
  EXPECT_EQ(&out, &shared);
  EXPECT_EQ(out.starCount, 3);
  EXPECT_TRUE(out.isCleared);
  EXPECT_FLOAT_EQ(out.bgColor.b, 0.2f);
  EXPECT_EQ(out.musicName, "Song");
}

TEST_F(WidgetDataTest, RankingRows) {
  RankingItemParams shared;
  ViewControl::GetRankingItemViewData(nullptr, 4, RankingItemParams::TYPE::Promote, shared, false, false, false);
  EXPECT_EQ(shared.type, RankingItemParams::TYPE::Promote);
  EXPECT_EQ(shared.place, 0);

  int lookups = 0;
  G::EmblemImagePath = [&](int16_t code) { return ++lookups, "emblem" + std::to_string(code); };
  G::ProfileImagePath = [](int32_t code) { return "profile" + std::to_string(code); };
  G::OwnProfileCode = [] { return 77; };
  G::OwnNickname = [] { return std::string("me"); };
  G::IsGlintnovaLeague = [] { return true; };
  RankingInfo r;
  r.Rank = 3;
  r.ProfileCode = 12;
  r.Name = "other";
  r.Score = 9000;
  RankingItemParams mine;
  ViewControl::GetRankingItemViewData(&r, 1, RankingItemParams::TYPE::My, mine, true, true, true);
  EXPECT_EQ(mine.nickname, "me");
  EXPECT_EQ(mine.profilePath, "profile77");
  EXPECT_EQ(mine.emblemPath, "");  // -1: no lookup
  EXPECT_EQ(lookups, 0);
  EXPECT_EQ(mine.cardParams.photoPath, "");  // no leader card
  EXPECT_EQ(mine.color->g, ViewControl::GLINTNOVA_LEAGUE_COLOR.g);
  EXPECT_EQ(mine.rank, 3);
  EXPECT_TRUE(mine.isTransformRefresh);
  RankingItemParams theirs;
  r.emblemGroupCode = 4;
  ViewControl::GetRankingItemViewData(&r, 1, RankingItemParams::TYPE::None, theirs, false, false, false);
  EXPECT_EQ(theirs.nickname, "other");
  EXPECT_EQ(theirs.profilePath, "profile12");
  EXPECT_EQ(theirs.emblemPath, "emblem4");
}

TEST_F(WidgetDataTest, RankingRowsTakeTheirRewardRows) {
  auto weekly = std::make_shared<LeagueWeeklyRewardData>();
  auto arena = std::make_shared<ArenaRewardData>();
  std::optional<LeagueWeeklyClass> askedClass;
  int32_t askedRank = -1;
  G::FindWeeklyRewardDetail = [&](LeagueWeeklyClass c, int32_t rank) {
    askedClass = c;
    askedRank = rank;
    return weekly;
  };
  G::FindArenaRewardDetail = [&](int32_t rank) { return rank == 3 ? arena : nullptr; };
  RankingInfo r;
  r.Rank = 3;
  r.Name = "other";

  RankingItemParams league;
  ViewControl::GetRankingItemViewData(&r, 0, LeagueWeeklyClass::CLASS_G2, RankingItemParams::TYPE::None, league,
                                      false, false, false);
  EXPECT_EQ(league.rewardInfo, weekly);
  EXPECT_EQ(askedClass, LeagueWeeklyClass::CLASS_G2);
  EXPECT_EQ(askedRank, 3);
  EXPECT_EQ(league.rewardArenaInfo, nullptr);
  league.rewardInfo = weekly;
  ViewControl::GetRankingItemViewData(&r, 0, std::nullopt, RankingItemParams::TYPE::None, league, false, false,
                                      false);
  EXPECT_EQ(league.rewardInfo, nullptr);  // no class: no reward row

  RankingItemParams row;
  row.color = engine::Color(1, 1, 1, 1);
  auto& out = ViewControl::GetArenaRankingItemViewData(&r, 5, RankingItemParams::TYPE::Promote, row, true, true,
                                                       false);
  EXPECT_EQ(&out, &row);
  EXPECT_EQ(row.rewardArenaInfo, arena);
  EXPECT_EQ(row.rewardInfo, nullptr);
  EXPECT_EQ(row.place, 5);
  EXPECT_EQ(row.nickname, "other");
  EXPECT_TRUE(row.cardParams.isStencil == false);  // no leader card: default small card
  EXPECT_EQ(row.color->g, 1.0f);  // outside a nova-league play the colour stays
  RankingItemParams none;
  ViewControl::GetArenaRankingItemViewData(nullptr, 5, RankingItemParams::TYPE::Degrade, none, false, false, false);
  EXPECT_EQ(none.type, RankingItemParams::TYPE::Degrade);
  EXPECT_EQ(none.place, 0);
}

TEST_F(WidgetDataTest, OwnNovaLeagueRow) {
  G::OwnProfileCode = [] { return 8; };
  G::OwnNickname = [] { return std::string("me"); };
  G::ProfileImagePath = [](int32_t code) { return "profile" + std::to_string(code); };
  G::EmblemImagePath = [](int16_t code) { return "emblem" + std::to_string(code); };
  G::IsGlintnovaLeague = [] { return true; };
  model->groupCode = 6;
  NovaRewardInfo reward{12, 345678, 0.25, LeaderCard{kThemedCard, CardGrade::A, 4}};
  const RankingItemParams row = ViewControl::GetNovaRankingItemData(reward);
  EXPECT_EQ(row.type, RankingItemParams::TYPE::My);
  EXPECT_EQ(row.place, RankingItemParams::LOBBY_RANK_NOVA);
  EXPECT_FALSE(row.isTransformRefresh);
  EXPECT_EQ(row.rank, 12);
  EXPECT_EQ(row.score, 345678);
  EXPECT_DOUBLE_EQ(row.rate, 0.25);
  EXPECT_EQ(row.nickname, "me");
  EXPECT_EQ(row.profilePath, "profile8");
  EXPECT_EQ(row.emblemPath, "emblem6");
  EXPECT_EQ(row.cardParams.photoPath, "card_s.png");
  EXPECT_EQ(row.cardParams.level, 4);
  EXPECT_FALSE(row.cardParams.isStencil);
  EXPECT_FALSE(row.color.has_value());

  reward.leaderCard = LeaderCard{};
  const RankingItemParams bare = ViewControl::GetNovaRankingItemData(reward);
  EXPECT_EQ(bare.emblemPath, "");
  EXPECT_EQ(bare.cardParams.photoPath, "");
}

TEST_F(WidgetDataTest, CardStatAndThemePanels) {
  EXPECT_FALSE(ViewControl::GetCardStatInfoViewData(nullptr).has_value());
  CardItemInfo card;
  card.IsRCard = true;
  card.Score = 113;
  card.Energy = 40;
  card.ThemeLevel = 2;
  card.cardCode = kPlainCard;  // of group 4
  const auto stat = ViewControl::GetCardStatInfoViewData(&card);
  ASSERT_TRUE(stat.has_value());
  EXPECT_TRUE(stat->isRCard);
  EXPECT_EQ(stat->score, 113);
  EXPECT_EQ(stat->energy, 40);
  EXPECT_EQ(stat->maxCardScore, 99);
  EXPECT_EQ(stat->maxCardEnergy, 99);
  EXPECT_FLOAT_EQ(stat->scoreAmount, 0.3f);  // place 3 of tier 2
  EXPECT_EQ(stat->scoreColor, 2);

  ViewControl::LocaleText = [](int32_t code) { return "text" + std::to_string(code); };
  const auto empty = ViewControl::GetCardThemeInfoViewData(nullptr);
  EXPECT_TRUE(empty.isEmpty);
  EXPECT_EQ(empty.empty, "text50303002");
  G::GroupMemberCount = [](int16_t group) { return group == 4 ? int16_t{5} : int16_t{0}; };
  const auto theme = ViewControl::GetCardThemeInfoViewData(&card);
  EXPECT_FALSE(theme.isEmpty);
  EXPECT_EQ(theme.memberCount, 5);
  EXPECT_EQ(theme.themeLevel, 2);
  EXPECT_TRUE(theme.isRCard);
  EXPECT_EQ(theme.themeValues, (std::vector<int32_t>{5, 10, 15}));
}

TEST_F(WidgetDataTest, NovaLeagueTileReadsTheDaysAddedScore) {
  TableType<int16_t, CommonData> type("CommonData", [](const CommonData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":8,"isEnable":true,"iV01":100},{"code":10,"isEnable":true,"iV01":300},
          {"code":15,"isEnable":true,"iV01":1}])",
      type));
  CommonControl::Open();
  G::SelectedDifficult = [] { return 1; };
  AlbumMusicInfo m{9, "album.png", {255, 0, 51, 255}, {0, 0, 0, 255}, "Song", "Group"};
  AlbumNovaItemViewParams tile;
  auto& out = ViewControl::GetAlbumNovaItemViewData(2, &m, 5000, 1, tile);
  EXPECT_EQ(&out, &tile);
  EXPECT_EQ(tile.addScore, 300);  // day 3
  EXPECT_EQ(tile.index, 2);
  EXPECT_EQ(tile.score, 5000);
  EXPECT_EQ(tile.changeCount, 1);
  EXPECT_EQ(tile.musicName, "Song");
  EXPECT_FLOAT_EQ(tile.bgColor.b, 0.2f);
  EXPECT_EQ(tile.difficult, 1);
  EXPECT_EQ(ViewControl::GetAlbumNovaItemViewData(0, &m, 0, 0, tile).addScore, 100);
  // Day 8 has no value of its own (code 15 is another setting).
  EXPECT_EQ(ViewControl::GetAlbumNovaItemViewData(7, &m, 0, 0, tile).addScore, 0);

  // Without a music only the difficulty follows the selection.
  G::SelectedDifficult = [] { return 2; };
  ViewControl::GetAlbumNovaItemViewData(4, nullptr, 9, 9, tile);
  EXPECT_EQ(tile.difficult, 2);
  EXPECT_EQ(tile.index, 7);
  EXPECT_EQ(tile.score, 0);
  EXPECT_EQ(tile.musicName, "Song");
  CommonControl::Close();
  Storage<int16_t, CommonData>::Close();
}

}  // namespace
}  // namespace gn
