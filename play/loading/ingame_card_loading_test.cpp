// The deck's part of a loading: the card list with its empty slots and theme
// matches, the random order, the theme level, the atlas's place names and the
// clipped copy of a picture into its place.

#include "play/loading/ingame_card_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "features/card/card_item.h"
#include "features/card/group_item.h"

namespace gn {
namespace {

using Loading = IngameCardLoading;

InventoryControl::CardPtr MakeCard(int16_t theme, int16_t score) {
  auto model = std::make_shared<CardData>();
  model->theme = theme;
  auto card = std::make_shared<InventoryControl::CardItem>(std::make_shared<const CardControlData>(model),
                                                           CardGrade::A, int16_t{3});
  card->SetScore(score);
  card->SetEnergy(static_cast<int16_t>(score + 1));
  return card;
}

// A 5-slot deck with slot 3 empty and slot 1 of another theme.
TEST(IngameCardLoadingTest, CardListThemeLevelAndRandomOrder) {
  InventoryControl::CardMap map;
  InventoryControl::GroupItem gi(5, map, nullptr);
  gi.ThemeCode = 7;
  gi.ThemeLevel = 2;
  gi.CardItemList = {MakeCard(7, 10), MakeCard(8, 20), MakeCard(7, 30), nullptr, MakeCard(7, 50)};
  std::vector<std::optional<IngameView::IngameCard>> cards(9);  // a previous play's entries
  Loading::MakeCardList(&gi, 5, cards);
  ASSERT_EQ(cards.size(), 5u);
  EXPECT_FALSE(cards[3]);
  for (int i : {0, 1, 2, 4}) {
    ASSERT_TRUE(cards[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(cards[static_cast<size_t>(i)]->Score, (i + 1) * 10);
    EXPECT_EQ(cards[static_cast<size_t>(i)]->Energy, (i + 1) * 10 + 1);
    EXPECT_EQ(cards[static_cast<size_t>(i)]->Level, 3);
    EXPECT_EQ(cards[static_cast<size_t>(i)]->Grade, static_cast<int32_t>(CardGrade::A));
    EXPECT_EQ(cards[static_cast<size_t>(i)]->IsRaveBonusEffect, i != 1) << i;
  }
  // No deck: every slot empty.
  Loading::MakeCardList(nullptr, 4, cards);
  EXPECT_EQ(std::count(cards.begin(), cards.end(), std::nullopt), 4);

  EXPECT_EQ(Loading::RaveBonusOf(&gi, false), 2);
  EXPECT_EQ(Loading::RaveBonusOf(&gi, true), 3);
  EXPECT_EQ(Loading::RaveBonusOf(nullptr, false), 0);
  EXPECT_EQ(Loading::RaveBonusOf(nullptr, true), 3);

  std::vector<int32_t> order{99};
  for (int32_t n : {0, 1, 5, 15}) {
    Loading::MakeRandomList(n, order);
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int32_t> expected(static_cast<size_t>(n));
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected) << n;
  }
}

TEST(IngameCardLoadingTest, PlaceNamesAndOrigins) {
  EXPECT_EQ(Loading::PlaceName('c', 3), "c03");
  EXPECT_EQ(Loading::PlaceName('g', 3), "g03");
  EXPECT_EQ(Loading::PlaceName('c', 10), "c10");
  EXPECT_EQ(Loading::PlaceName('g', 10), "g10");
  struct Row {
    float left, bottom;
    int32_t x, y;
  };
  // Halves go to the even neighbour; y counts rows from the bottom of a 512-row atlas.
  for (const Row& r : {Row{10.5f, 120.5f, 10, 392}, Row{11.5f, 121.5f, 12, 390}, Row{3.4f, 99.6f, 3, 412},
                       Row{0, 512, 0, 0}}) {
    const auto [x, y] = Loading::PlaceOrigin(r.left, r.bottom, 512);
    EXPECT_EQ(x, r.x) << r.left;
    EXPECT_EQ(y, r.y) << r.bottom;
  }
}

// Rows bottom first; the value of a pixel names where it came from.
std::vector<engine::Color32> Picture(int32_t w, int32_t h, uint8_t tag) {
  std::vector<engine::Color32> p(static_cast<size_t>(w * h));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) p[static_cast<size_t>(y * w + x)] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), tag, 255};
  return p;
}

TEST(IngameCardLoadingTest, CopiesOnlyWhatLiesInsideBothPictures) {
  struct Row {
    const char* name;
    int32_t srcW, srcH, x, y, w, h;
    int32_t copiedW, copiedH;
  };
  const Row rows[] = {
      {"larger picture: its bottom-left block", 20, 20, 2, 3, 8, 6, 8, 6},
      {"smaller picture: the part that fits", 4, 3, 2, 3, 8, 6, 4, 3},
      {"place at the right and top edges", 20, 20, 28, 27, 8, 6, 4, 5},
      {"place outside the atlas", 20, 20, 40, 40, 8, 6, 0, 0},
      {"place left of and below the atlas", 20, 20, -3, -2, 8, 6, 5, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<engine::Color32> atlas(32 * 32, engine::Color32{1, 1, 1, 1});
    const auto src = Picture(r.srcW, r.srcH, 7);
    const auto [w, h] = Loading::CopyBlockClipped(atlas, 32, 32, r.x, r.y, r.w, r.h, src, r.srcW, r.srcH);
    EXPECT_EQ(w, r.copiedW);
    EXPECT_EQ(h, r.copiedH);
    int32_t copied = 0;
    for (int32_t y = 0; y < 32; ++y) {
      for (int32_t x = 0; x < 32; ++x) {
        const engine::Color32 c = atlas[static_cast<size_t>(y * 32 + x)];
        if (c.b != 7) continue;
        ++copied;
        // The pixel at (x, y) is the source's pixel at its offset from the block's start.
        EXPECT_EQ(c.r, x - r.x);
        EXPECT_EQ(c.g, y - r.y);
      }
    }
    EXPECT_EQ(copied, r.copiedW * r.copiedH);
  }
}

}  // namespace
}  // namespace gn
