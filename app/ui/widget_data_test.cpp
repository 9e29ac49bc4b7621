/*
 * Checks what the two album tile builders of ViewControl write into a record owned by the caller,
 * with the game's lookups replaced by lambdas. Those lookups are static and shared by all tests,
 * so the fixture clears them after each one; a cleared lookup makes the builders fall back to 0 or
 * false. The second test also loads a small common table before opening CommonControl, and closes
 * both at its end.
 */
#include "app/ui/widget_data.h"

#include <gtest/gtest.h>

#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/common_control.h"
#include "data/storage/storage.h"

namespace gn {
namespace {

using G = ViewControl::Game;

class WidgetDataTest : public ::testing::Test {
 protected:
  void TearDown() override {
    G::SelectedDifficult = nullptr;
    G::GetMusicStarCount = nullptr;
    G::IsCleared = nullptr;
    G::ProfileImagePath = nullptr;
    G::EmblemImagePath = nullptr;
  }
};

TEST_F(WidgetDataTest, AlbumTileReadsTheSelectedDifficulty) {
  G::SelectedDifficult = [] { return 2; };
  // Gives 3 only for code 9 at difficulty 2, so the star count shows that the music's code and the
  // selected difficulty both arrive.
  G::GetMusicStarCount = [](int32_t code, int32_t d) { return code == 9 && d == 2 ? 3 : 0; };
  G::IsCleared = [](int32_t, int32_t d) { return d == 2; };
  AlbumMusicInfo m{9, "album.png", {255, 0, 51, 255}, {0, 0, 0, 255}, "Song", "Group"};
  AlbumItemViewParams shared;
  auto& out = ViewControl::GetAlbumItemViewData(m, shared);
  EXPECT_EQ(&out, &shared);
  EXPECT_EQ(out.starCount, 3);
  EXPECT_TRUE(out.isCleared);
  // The blue byte 51 becomes 51 / 255 = 0.2.
  EXPECT_FLOAT_EQ(out.bgColor.b, 0.2f);
  EXPECT_EQ(out.musicName, "Song");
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
  // The index is counted from 0 and added to the first day's code, 8, so index 2 reads code 10 and
  // its value 300.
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
  // Index 7 and score 0 remain from the call before: a null music returns before the 4 and the 9s
  // are written.
  EXPECT_EQ(tile.index, 7);
  EXPECT_EQ(tile.score, 0);
  EXPECT_EQ(tile.musicName, "Song");
  CommonControl::Close();
  Storage<int16_t, CommonData>::Close();
}

}  // namespace
}  // namespace gn
