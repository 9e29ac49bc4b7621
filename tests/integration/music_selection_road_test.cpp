// The music selection's sorting on the player's road, headless on the manual
// clock against the stand-in server run as its own process: a returning
// player opens the music selection from the lobby's ready button, marks a
// song favourite with its cell's heart, puts favourites first, chooses a
// filter in the sort popup, switches to the group listing and leaves with
// the back button; the favourite reaches the server when the scene closes.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <string>

#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/select_music/catalogue/music_sort.h"
#include "features/select_music/music_control.h"
#include "features/select_music/scene/favorite_music_popup.h"
#include "features/select_music/scene/select_music_control.h"
#include "play/session/game_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

using SMC = SelectMusicControl;

class MusicSelectionRoad : public integration::LobbyRoad {
 protected:
  MusicSelectionRoad() : LobbyRoad("gn_music_selection") {}

  static int32_t Rows() { return SMC::DisplayList() ? SMC::DisplayList()->Count() : 0; }
  static const MusicControl::Data* SongAt(int32_t index) {
    const SMC::Rows* rows = SMC::DisplayList();
    return rows && index < rows->Count() ? (*rows)[index]->Music() : nullptr;
  }
};

TEST_F(MusicSelectionRoad, AFavouriteFavouritesFirstAFilterAndTheGroupListing) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/BtnReady
wait SelectMusicScene/Start 2400
frames 240
shot 40_songs.png
)")) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::SelectMusic);
  ASSERT_EQ(LoginControl::SortType(), static_cast<int32_t>(SMC::OPTION::Music));
  const int32_t all = Rows();
  // The list opens on the stored song: its cell is on screen.
  const int32_t shown = SMC::FindMusicIndex(GameControl::SelectedMusicCode());
  ASSERT_GE(shown, 0);
  const MusicControl::Data* song = SongAt(shown);
  ASSERT_NE(song, nullptr);
  const int16_t code = song->Code();
  ASSERT_FALSE(song->IsFavorite());

  // The cell's heart marks the song; the switch then shows the favourites only.
  ASSERT_TRUE(Then("tap SelectMusicScene/SlotView/Scroller/Viewport/Content/" + std::to_string(shown) +
                   "/SelectMusicItem/Contents/FavoriteButton\n" + R"(frames 30
tap SelectMusicScene/Favorite
frames 240
shot 41_favourites_first.png
)")) << Where();
  EXPECT_TRUE(MusicControl::GetData(code)->IsFavorite());
  EXPECT_EQ(LoginControl::MusicFavoriteList().count(code), 1u);
  EXPECT_TRUE(LoginControl::IsFavoriteSort());
  EXPECT_EQ(Rows(), 1);
  ASSERT_NE(SongAt(0), nullptr);
  EXPECT_EQ(SongAt(0)->Code(), code);

  // The switch off again, then the filter button's popup: the group songs.
  ASSERT_TRUE(Then(R"(
tap SelectMusicScene/Favorite
frames 240
tap SelectMusicScene/Sort/SortChoice1
wait Contents/TabFilter 600
frames 30
tap Contents/Choices/1
frames 20
shot 42_sort_popup.png
tap Contents/BtnOk
frames 240
shot 43_filtered.png
)")) << Where();
  EXPECT_FALSE(LoginControl::IsFavoriteSort());
  EXPECT_EQ(LoginControl::MusicSorting(), 101);
  ASSERT_GT(Rows(), 0);
  for (int32_t i = 0; i < Rows(); ++i) {
    const MusicControl::Data* listed = SongAt(i);
    ASSERT_NE(listed, nullptr);
    EXPECT_TRUE(MusicSort::Keeps(MusicSortType::FILTER_GROUP, *listed));
  }
  EXPECT_LE(Rows(), all);

  // The group listing: folders, with the sort animation under way.
  ASSERT_TRUE(Then(R"(
tap SelectMusicScene/Layout
frames 20
shot 44_groups_sorting.png
frames 240
shot 45_groups.png
)")) << Where();
  EXPECT_EQ(LoginControl::SortType(), static_cast<int32_t>(SMC::OPTION::Group));
  EXPECT_EQ(LoginControl::MusicSorting(), 101);  // each listing keeps its own
  ASSERT_GT(Rows(), 0);
  EXPECT_NE((*SMC::DisplayList())[0]->Foldable(), nullptr);

  // Leaving sends the favourite: the server holds it, nothing stays pending.
  ASSERT_TRUE(Then(R"(
tap SelectMusicScene/Back
wait LobbyScene/Canvas/BtnReady 2400
)")) << Where();
  ASSERT_TRUE(Until([] { return LoginControl::MusicFavoriteList().empty(); })) << Where();
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM favorite WHERE owner = ? AND kind = 'music' AND code = ?",
                      {UserControl::ObjectID(), code}),
            1);
}

}  // namespace
}  // namespace gn
