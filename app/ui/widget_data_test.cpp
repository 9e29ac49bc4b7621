#include "app/ui/widget_data.h"

#include <gtest/gtest.h>

#include "app/ui/view_control.h"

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

class WidgetDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ViewControl::MaxCardLevel = 50;
    ViewControl::MaxRCardLevel = 5;
  }
  void TearDown() override {
    G::SelectedDifficult = nullptr;
    G::GetMusicStarCount = nullptr;
    G::IsCleared = nullptr;
    G::IsGlintnovaLeague = nullptr;
    G::ProfileImagePath = nullptr;
    G::EmblemImagePath = nullptr;
    G::OwnProfileCode = nullptr;
    G::OwnNickname = nullptr;
  }
};

TEST_F(WidgetDataTest, LargeCardFromAnOwnedCardAnArtistOrNothing) {
  EXPECT_EQ(ViewControl::GetLargeCardViewData(nullptr, nullptr).photoPath, "");
  EXPECT_EQ(ViewControl::GetLargeCardViewData(nullptr, nullptr).tier, 0);
  const ArtistInfo artist{"artist_empty_l.png", "artist_empty_s.png"};
  const auto empty = ViewControl::GetLargeCardViewData(nullptr, &artist);
  EXPECT_EQ(empty.photoPath, "artist_empty_l.png");
  EXPECT_EQ(empty.tier, 5);

  CardItemInfo card;
  card.record = Record(true);
  card.Grade = CardGrade::S;
  card.Level = 7;
  const auto owned = ViewControl::GetLargeCardViewData(&card, &artist);
  EXPECT_EQ(owned.photoPath, "card_l.png");
  EXPECT_EQ(owned.tierPath, "l3");
  EXPECT_EQ(owned.maxLevel, 50);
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
  EXPECT_EQ(material.maxLevel, 5);
}

TEST_F(WidgetDataTest, CardsOfAGivenGrade) {
  struct Row {
    CardGrade grade;
    bool reflection;
    int32_t maxLevel;
  } rows[] = {{CardGrade::B, false, 50}, {CardGrade::A, true, 50}, {CardGrade::R, true, 5}};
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

}  // namespace
}  // namespace gn
