// The music selection's sorting on the player's road, headless on the manual
// clock against the stand-in server run as its own process: a returning
// player opens the music selection from the lobby's ready button, marks a
// song favourite with its cell's heart, puts favourites first, chooses a
// filter in the sort popup, switches to the group listing and leaves with
// the back button; the favourite reaches the server when the scene closes.
// The whole road runs from the list and its preview through another song,
// the group listing, a folder, a filter, HARD and the rehearsal popups to
// the start of the play; a second run meets the start without
// play energy and leaves with the back key; a third has its last play
// spent elsewhere while the selection shows it, so that the play's loading
// meets the server's refusal.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/host/input_script.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/text.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/lobby/top_bar/top_view.h"
#include "features/select_music/catalogue/music_sort.h"
#include "features/select_music/catalogue/music_control.h"
#include "features/select_music/scene/favorite_music_popup.h"
#include "features/select_music/scene/music_preview_assist.h"
#include "features/select_music/scene/select_music_control.h"
#include "features/select_music/scene/select_music_scene.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/select_music/views/select_music_slot_view.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"
#include "native/audio/tune_weave_cs.h"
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
  static SelectMusicScene* Scene() { return dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance()); }
  static int32_t SceneState() { return Scene() ? Scene()->State() : -1; }
  // The play of the preview the scene holds, when it has one.
  static std::optional<int32_t> PreviewPlay() {
    const SelectMusicScene* scene = Scene();
    return scene && scene->Preview() ? scene->Preview()->PreviewHandle() : std::nullopt;
  }
  // Whether the audio engine's play is sounding (or waiting for its stream's data).
  static bool Sounding(int32_t play) {
    const int32_t state = TuneWeaveCS::GetState(play);
    return state == TuneWeaveCS::TNWV_STATE_PLAYING || state == TuneWeaveCS::TNWV_STATE_STREAMING_BUFFER_EMPTY;
  }
  static std::string Cell(int32_t index) {
    return "SelectMusicScene/SlotView/Scroller/Viewport/Content/" + std::to_string(index);
  }
  // The row of the kind whose cell lies wholly in the list's view nearest its
  // middle; -1 when none does.
  static int32_t RowInView(const std::function<bool(const SMC::Slot&)>& kind) {
    const SelectMusicScene* scene = Scene();
    const SelectMusicView* view = scene ? scene->View() : nullptr;
    engine::RecyclingScrollList* list = view && view->SlotView() ? view->SlotView()->Scroller() : nullptr;
    if (!list || Rows() < 2) return -1;
    const float from = list->ScrollPosition(), to = from + list->ScrollRectSize(), middle = (from + to) / 2;
    int32_t best = -1;
    float bestDistance = 0;
    for (int32_t i = 0; i < Rows(); ++i) {
      const float start = list->GetCellStart(i);
      const float end = i + 1 < Rows() ? list->GetCellStart(i + 1) : 2 * start - list->GetCellStart(i - 1);
      const float distance = std::abs((start + end) / 2 - middle);
      if (kind(*(*SMC::DisplayList())[i]) && start >= from && end <= to && (best < 0 || distance < bestDistance)) {
        best = i;
        bestDistance = distance;
      }
    }
    return best;
  }
  static int32_t SongRowInView() {
    return RowInView([](const SMC::Slot& slot) { return slot.Music() != nullptr; });
  }
  static TopView* Bar() { return engine::Object::FindObjectOfType<TopView>(); }
  static Popup* Front() {
    Popup* front = nullptr;
    for (Popup* p : Popup::Opened())
      if (p && p->IsOpened()) front = p;
    return front;
  }
  static StorePopup* Store() {
    StoreAssist* a = StoreAssist::Instance();
    return a ? a->storePopup() : nullptr;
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
frames 60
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

TEST_F(MusicSelectionRoad, FromTheListThroughAFolderAFilterHardAndRehearsalToThePlay) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/BtnReady
wait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400
)")) << Where();
  ASSERT_EQ(SceneState(), static_cast<int32_t>(SelectMusicScene::STATE::WaitDone));
  // The stored song is selected and its preview sounds through the audio engine.
  const int16_t first = GameControl::SelectedMusicCode();
  ASSERT_GE(SMC::FindMusicIndex(first), 0);
  ASSERT_TRUE(Until([] { return PreviewPlay() && Sounding(*PreviewPlay()); })) << Where();
  const int32_t firstPlay = *PreviewPlay();
  ASSERT_TRUE(Then("frames 30\nshot 50_list_preview.png\n")) << Where();

  // Another song tapped: its preview takes over, the first one stops.
  int32_t other = SongRowInView();
  if (other == SMC::FindMusicIndex(first)) other += other + 1 < Rows() ? 1 : -1;
  ASSERT_NE(SongAt(other), nullptr);
  const int16_t second = SongAt(other)->Code();
  ASSERT_TRUE(Then("tap " + Cell(other) + "\nframes 10\n")) << Where();
  EXPECT_EQ(GameControl::SelectedMusicCode(), second);
  ASSERT_TRUE(Until([&] { return PreviewPlay() && *PreviewPlay() != firstPlay && Sounding(*PreviewPlay()); }))
      << Where();
  EXPECT_FALSE(Sounding(firstPlay));
  ASSERT_TRUE(Then("frames 30\nshot 51_another_song.png\n")) << Where();

  // The group listing with its sort animation, then a closed folder opened:
  // its first song is selected.
  ASSERT_TRUE(Then("tap SelectMusicScene/Layout\nframes 20\nshot 52_groups_sorting.png\nframes 240\n")) << Where();
  ASSERT_EQ(LoginControl::SortType(), static_cast<int32_t>(SMC::OPTION::Group));
  const auto closedFolder = [](const SMC::Slot& slot) { return slot.Foldable() && !slot.Foldable()->IsOpened; };
  if (RowInView(closedFolder) < 0) {
    // The open folder of the selected song may fill the screen (a group
    // holds a dozen songs): the list is brought to the first closed folder.
    for (int32_t i = 0; i < Rows(); ++i)
      if (closedFolder(*(*SMC::DisplayList())[i])) {
        Scene()->View()->SlotView()->JumpToDataIndex(i, false);
        break;
      }
    ASSERT_TRUE(Then("frames 30\n")) << Where();
  }
  const int32_t folder = RowInView(closedFolder);
  ASSERT_GE(folder, 0) << "a closed folder on screen";
  const int32_t folderTag = (*SMC::DisplayList())[folder]->Foldable()->FolderTag;
  ASSERT_TRUE(Then("tap " + Cell(folder) + "\nframes 120\nshot 53_folder_open.png\n")) << Where();
  int32_t header = -1;
  for (int32_t i = 0; i < Rows(); ++i)
    if (const auto* f = (*SMC::DisplayList())[i]->Foldable(); f && f->FolderTag == folderTag) header = i;
  ASSERT_GE(header, 0);
  EXPECT_TRUE((*SMC::DisplayList())[header]->Foldable()->IsOpened);
  ASSERT_NE(SongAt(header + 1), nullptr);
  EXPECT_EQ(GameControl::SelectedMusicCode(), SongAt(header + 1)->Code());

  // Back to the song listing (favourites are marked on the road above).
  ASSERT_TRUE(Then("tap SelectMusicScene/Layout\nframes 240\n")) << Where();
  ASSERT_EQ(LoginControl::SortType(), static_cast<int32_t>(SMC::OPTION::Music));

  // The sort popup's filter tab: the songs of groups; the first song of
  // the filtered list chosen, then HARD.
  ASSERT_TRUE(Then(R"(
tap SelectMusicScene/Sort/SortChoice1
wait Contents/TabFilter 600
frames 30
tap Contents/Choices/1
frames 20
shot 55_sort_popup_filter.png
tap Contents/BtnOk
frames 240
)")) << Where();
  EXPECT_EQ(LoginControl::MusicSorting(), 101);
  ASSERT_GT(Rows(), 0);
  for (int32_t i = 0; i < Rows(); ++i) {
    ASSERT_NE(SongAt(i), nullptr);
    EXPECT_TRUE(MusicSort::Keeps(MusicSortType::FILTER_GROUP, *SongAt(i)));
  }
  const int32_t pick = SongRowInView();
  ASSERT_GE(pick, 0);
  const int16_t chosen = SongAt(pick)->Code();
  ASSERT_TRUE(Then("tap " + Cell(pick) + "\nframes 60\ntap SelectMusicScene/Levels/Hard\nframes 60\nshot 56_hard.png\n"))
      << Where();
  ASSERT_EQ(GameControl::SelectedMusicCode(), chosen);
  EXPECT_EQ(GameControl::SelectedDifficult(), Difficult::HARD);

  // The rehearsal: the day's caution, the config popup, cancelled; then
  // back to the standard start.
  ASSERT_TRUE(Then(R"(
tap SelectMusicScene/Rehearsal/Standard
wait Contents/DayCheck/Box 600
frames 30
shot 57_rehearsal_caution.png
tap Contents/DayCheck/Box
frames 5
tap Contents/BtnOk
frames 120
tap SelectMusicScene/RehearsalStart
wait ConditionView/HUD/1 600
frames 30
shot 58_rehearsal_config.png
tap Contents/BtnCancel
frames 30
tap SelectMusicScene/Rehearsal/Rehearsal
frames 150
)")) << Where();
  EXPECT_FALSE(GameControl::RehearsalModeState());
  ASSERT_EQ(SceneState(), static_cast<int32_t>(SelectMusicScene::STATE::WaitDone));
  EXPECT_EQ(GameControl::SelectedMusicCode(), chosen);
  ASSERT_TRUE(Until([] { return PreviewPlay() && Sounding(*PreviewPlay()); })) << Where();
  const int32_t lastPlay = *PreviewPlay();

  // The start: the song's files come down, the top bar spends one play with
  // its animation, the screen fades and the play's loading scene opens.
  const MusicControl::Data* song = MusicControl::GetData(chosen);
  ASSERT_NE(song, nullptr);
  const bool installedBefore = song->IsInstalled(static_cast<int32_t>(Difficult::HARD));
  ASSERT_NE(Bar(), nullptr);
  const std::string energy = Bar()->headphone->text();
  ASSERT_TRUE(Then("tap SelectMusicScene/Start\nframes 1\n")) << Where();
  ASSERT_TRUE(Until([] { return Bar() && Bar()->minusBase && Bar()->minusBase->activeInHierarchy(); })) << Where();
  ASSERT_TRUE(Then("shot 59_consume.png\n")) << Where();
  EXPECT_EQ(Bar()->minusText->text(), "-1");
  EXPECT_EQ(Bar()->headphone->text(), std::to_string(std::stoi(energy) - 1));
  ASSERT_TRUE(Until([] { return SceneState() == static_cast<int32_t>(SelectMusicScene::STATE::GoToIngame); }))
      << Where();
  ASSERT_TRUE(Then("frames 15\nshot 60_fade.png\n")) << Where();
  ASSERT_TRUE(Then(R"(
wait IngameLoadingScene/Canvas/NormalBase/MiddleBox/WorldRecord 2400
frames 20
shot 61_play_loading.png
)")) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::IngameLoading);
  std::printf("the song's files were %s before the start\n", installedBefore ? "installed" : "missing");
  EXPECT_TRUE(song->IsInstalled(static_cast<int32_t>(Difficult::HARD)));
  // The choice is stored and the preview has stopped.
  EXPECT_EQ(GameControl::SelectedMusicCode(), chosen);
  EXPECT_EQ(GameControl::SelectedDifficult(), Difficult::HARD);
  EXPECT_FALSE(Sounding(lastPlay));
}

TEST_F(MusicSelectionRoad, WithoutPlayEnergyTheStartShowsTheShortageAndTheStoreAndTheBackKeyLeaves) {
  // The player has spent every play on the server, and none comes back soon.
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  ServerExec("UPDATE player SET free_headphone = 0, last_charge = 9000000000000");
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  ASSERT_EQ(UserControl::Headphone(), 0);
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/BtnReady
wait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400
)")) << Where();
  // The list's opening animation covers the screen against touches: the
  // taps wait until the cover is gone, as a player's would have to.
  ASSERT_TRUE(Until([] { return Scene() && Scene()->View() && !Scene()->View()->IsTouchLockActive(); })) << Where();
  // A song the player may start, so that the start button takes the touch.
  std::vector<int32_t> tried;
  auto startable = [] { return Scene() && Scene()->View() && Scene()->View()->BtnStart()->IsInteractable(); };
  for (int i = 0; i < 8 && !startable(); ++i) {
    const int32_t row = RowInView([&tried](const SMC::Slot& slot) {
      for (int32_t t : tried)
        if (&slot == (*SMC::DisplayList())[t].get()) return false;
      return slot.Music() != nullptr;
    });
    ASSERT_GE(row, 0);
    tried.push_back(row);
    ASSERT_TRUE(Then("tap " + Cell(row) + "\nframes 30\n")) << Where();
  }
  ASSERT_TRUE(startable());
  ASSERT_TRUE(Until([] { return PreviewPlay() && Sounding(*PreviewPlay()); })) << Where();
  const int32_t play = *PreviewPlay();
  ASSERT_TRUE(Then("tap SelectMusicScene/Start\nframes 120\nshot 70_after_start.png\n")) << Where();
  ASSERT_TRUE(Until([] { return Front() != nullptr; }))
      << Where() << " state " << SceneState() << ", " << Popup::OpenCount() << " popups, "
      << UserControl::Headphone() << " plays";
  ASSERT_TRUE(Then("frames 30\nshot 70_shortage.png\n")) << Where();
  EXPECT_EQ(Front()->MessageString(), ViewControl::Text(60403003));
  EXPECT_FALSE(Front()->MessageString().empty()) << "the notice says what is short";
  ASSERT_TRUE(Then("tap Contents/BtnOk\nframes 1\n")) << Where();
  ASSERT_TRUE(Until([] { return Store() != nullptr && Store()->IsStoreShown(); })) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 71_store_headphones.png\n")) << Where();
  EXPECT_EQ(Store()->Type(), StorePopup::TYPE::Headphone);
  EXPECT_EQ(SceneState(), static_cast<int32_t>(SelectMusicScene::STATE::WaitDone));
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::SelectMusic);

  // The store closed, the music selection is back; the back key leaves it:
  // the lobby opens and the preview is silent.
  ASSERT_TRUE(Then("tap Header/BtnX\nframes 1\n")) << Where();
  ASSERT_TRUE(Until([] { return StoreAssist::Instance() == nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 72_store_closed.png\n")) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::SelectMusic);
  EXPECT_GE(GameControl::SelectedMusicCode(), 0);
  ASSERT_TRUE(Then(R"(
back
wait LobbyScene/Canvas/BtnReady 2400
frames 30
shot 73_back_in_the_lobby.png
)")) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_FALSE(Sounding(play));
}

// The player's last play is spent elsewhere while the selection still shows
// it: the start opens the play's loading, whose stage start the server
// refuses for want of headphones. The loading goes back to the music
// selection, which then shows the shortage notice and, after its OK, the
// store on its headphone tab; nothing was spent on either side.
TEST_F(MusicSelectionRoad, AStartTheServerRefusesForWantOfHeadphonesGoesBackThroughTheLoadingToTheStore) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/BtnReady
wait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400
)")) << Where();
  ASSERT_TRUE(Until([] { return Scene() && Scene()->View() && !Scene()->View()->IsTouchLockActive(); })) << Where();
  ASSERT_TRUE(Until([] { return Scene()->View()->BtnStart()->IsInteractable(); })) << Where();
  const int32_t held = UserControl::Headphone();
  ASSERT_GT(held, 0);
  ServerExec("UPDATE player SET free_headphone = 0, last_charge = 9000000000000");
  ServerExec("DELETE FROM wallet WHERE kind = 'headphone'");
  const auto sessions = ServerInt("SELECT COUNT(*) FROM play_session");

  bool loading = false;
  auto watching = [&](const std::function<bool()>& done) {
    return Until([&] {
      loading = loading || SceneControl::SceneId() == SCENE_TYPE::IngameLoading;
      return done();
    });
  };
  ASSERT_TRUE(Then("tap SelectMusicScene/Start\nframes 1\n")) << Where();
  ASSERT_TRUE(watching([] { return SceneControl::SceneId() == SCENE_TYPE::SelectMusic && Front() != nullptr; }))
      << Where() << " scene " << SceneControl::SceneName(SceneControl::SceneId());
  EXPECT_TRUE(loading) << "the refusal came to the play's loading";
  ASSERT_TRUE(Then("frames 30\nshot 80_refused_start_shortage.png\n")) << Where();
  EXPECT_EQ(Front()->MessageString(), ViewControl::Text(60403003));
  EXPECT_EQ(UserControl::Headphone(), held) << "nothing spent by the client";
  EXPECT_EQ(ServerInt("SELECT free_headphone FROM player WHERE object_id = ?", {UserControl::ObjectID()}), 0);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM play_session"), sessions) << "no session opened";
  ASSERT_TRUE(Then("tap Contents/BtnOk\nframes 1\n")) << Where();
  ASSERT_TRUE(Until([] { return Store() != nullptr && Store()->IsStoreShown(); })) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 81_refused_start_store.png\n")) << Where();
  EXPECT_EQ(Store()->Type(), StorePopup::TYPE::Headphone);
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::SelectMusic);
}

}  // namespace
}  // namespace gn
