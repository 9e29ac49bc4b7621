// The music selection's marks and pictures on the player's road, headless on
// the manual clock against the stand-in server run as its own process: a
// returning player (with the sample challenge on HARD) puts a picture on from
// the top bar's edit popup, then opens the music selection: under the
// sample's unlock missions no song shows the challenge, at EASY or HARD, and
// CHALLENGE brings the challenge's song at HARD; once the locked songs are
// cleared at HARD, CHALLENGE brings it with the challenge highlight and only
// that song shows the challenge part; the own-record box shows the picture,
// and a heart is set and cleared. A second road opens the nova
// league's selection (its deck box shows today's song's deck) and then the
// standard one, which opens on its own song. In a third a favourite change
// left pending by an earlier run goes with the run's first lobby.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/ui/popup.h"
#include "engine/core/object.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/account/login/login_control.h"
#include "features/account/player/profile.h"
#include "features/account/player/user_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/lobby/lobby_scene.h"
#include "features/lobby/top_bar/top_view.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "features/select_music/scene/select_music_control.h"
#include "features/select_music/scene/select_music_nova_scene.h"
#include "features/select_music/scene/select_music_scene.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/select_music/views/select_music_slot_cell_view.h"
#include "features/select_music/views/select_music_slot_view.h"
#include "play/session/game_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

using SMC = SelectMusicControl;

class SelectionMarksRoad : public integration::LobbyRoad {
 protected:
  SelectionMarksRoad() : LobbyRoad("gn_selection_marks") {}

  static SelectMusicScene* Scene() { return dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance()); }
  static SelectMusicView* View() { return Scene() ? Scene()->View() : nullptr; }
  static TopView* Bar() { return engine::Object::FindObjectOfType<TopView>(); }
  // Whether a picture (not the empty face) shows in the view.
  static bool ShowsPicture(const Profile* face) {
    return face && face->face && face->face->texture() && face->face->texture() != face->faceTexture;
  }
  // The song items of the list's cells on screen, with their songs.
  static std::vector<std::pair<int16_t, SelectMusicItemView*>> ShownItems() {
    std::vector<std::pair<int16_t, SelectMusicItemView*>> items;
    if (!View() || !View()->SlotView()) return items;
    for (const auto& c : View()->SlotView()->Scroller()->activeCells()) {
      auto* item = c ? c->gameObject()->GetComponentInChildren<SelectMusicItemView>() : nullptr;
      if (!item) continue;
      const SMC::Rows* rows = SMC::DisplayList();
      const int32_t row = std::stoi(c->gameObject()->name());
      if (rows && row < rows->Count() && (*rows)[row]->Music()) items.emplace_back((*rows)[row]->Music()->Code(), item);
    }
    // In the list's order, left to right.
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return SMC::FindMusicIndex(a.first) < SMC::FindMusicIndex(b.first); });
    return items;
  }
  static bool Shown(const engine::Ref<engine::GameObject>& part) { return part && part->activeInHierarchy(); }
  // The selection settled: its wait done, no cover, no popup.
  bool Settled() {
    return Until([] {
      return Scene() && View() && Scene()->State() == static_cast<int32_t>(SelectMusicScene::STATE::WaitDone) &&
             !View()->IsTouchLockActive() && Popup::Focused() == nullptr;
    });
  }
  // The locked songs cleared at HARD, their records as the stage status
  // would hold them: no unlock mission is left at any difficulty.
  static void ClearTheLockedSongsAtHard() {
    for (const auto& song : MusicControl::List()) {
      if (!song.IsLocked()) continue;
      auto record = std::make_shared<Record>();
      record->musicID = song.Code();
      record->hardScoreGrade = static_cast<ScoreGrade>(4);
      GameControl::RecordTable::Add(record->musicID, record);
    }
  }
  std::string Cell(int32_t row) const {
    return "SelectMusicScene/SlotView/Scroller/Viewport/Content/" + std::to_string(row);
  }
};

TEST_F(SelectionMarksRoad, ChallengeMarksTheSwitchTheHeartAndThePictureOfTheRecordBox) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(InTheLobbysWait()) << Where();
  // A picture put on from the top bar's information popup and its edit popup.
  const int32_t before = UserControl::ProfileCode();
  ASSERT_TRUE(Then(R"(
tap TopView/Profile
wait Contents/Scroll 1200
frames 60
tap BtnEdit
wait Profile/BtnProfile 1200
frames 30
tap Profile/BtnProfile
frames 120
tap Contents/Items/0
wait Content/Items/0 1200
frames 60
shot 10_picture_list.png
tap Content/Items/1
frames 30
tap BtnOk
frames 120
shot 11_edit_popup_with_the_picture.png
)")) << Where();
  ASSERT_NE(UserControl::ProfileCode(), before);
  // Back to the lobby: the top bar shows the picture.
  while (Popup::Focused() != nullptr) {
    Popup::Focused()->OnX();
    ASSERT_TRUE(Then("frames 30")) << Where();
  }
  ASSERT_TRUE(Until([] { return Bar() && ShowsPicture(Bar()->profileFace.get()); })) << "the top bar's picture";
  ASSERT_TRUE(Then("frames 10\nshot 12_top_bar_picture.png")) << Where();

  // The music selection. The sample player has an unlock mission at every
  // difficulty, under which the challenge applies to no song: no song shows
  // the challenge part, at EASY or at HARD.
  ASSERT_TRUE(InTheLobbysWait()) << Where();
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnReady")) << Where();
  ASSERT_TRUE(Settled()) << Where();
  ASSERT_TRUE(GameControl::ChallengeMission::IsMision()) << "the sample challenge";
  const int16_t challengeSong = GameControl::ChallengeMission::MusicCode;
  const auto challengeDifficult = static_cast<Difficult>(GameControl::ChallengeMission::MusicDifficult);
  ASSERT_EQ(challengeDifficult, Difficult::HARD);
  auto noChallengeShown = [] {
    const auto items = ShownItems();
    EXPECT_GE(items.size(), 3u);
    for (const auto& [code, item] : items) EXPECT_FALSE(Shown(item->challengeBase)) << code;
  };
  ASSERT_TRUE(Then("tap SelectMusicScene/Levels/Easy\nframes 60")) << Where();
  ASSERT_TRUE(Settled()) << Where();
  ASSERT_TRUE(Then("shot 20_easy.png")) << Where();
  ASSERT_EQ(GameControl::SelectedDifficult(), Difficult::EASY);
  noChallengeShown();
  ASSERT_TRUE(Then("tap SelectMusicScene/Levels/Hard\nframes 60")) << Where();
  ASSERT_TRUE(Settled()) << Where();
  ASSERT_TRUE(Then("shot 21_hard_under_an_unlock_mission.png")) << Where();
  noChallengeShown();
  // CHALLENGE from another song at NORMAL: the challenge's song at HARD.
  ASSERT_TRUE(Then("tap SelectMusicScene/Levels/Normal\nframes 60")) << Where();
  ASSERT_TRUE(Settled()) << Where();
  ASSERT_TRUE(Then("tap SelectMusicScene/ChallengeToggle\nframes 60")) << Where();
  ASSERT_TRUE(Settled()) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 22_challenge_switch.png")) << Where();
  EXPECT_EQ(GameControl::SelectedMusicCode(), challengeSong);
  EXPECT_EQ(GameControl::SelectedDifficult(), challengeDifficult);
  EXPECT_GE(SMC::FindMusicIndex(challengeSong), 0);
  ASSERT_TRUE(Then("tap SelectMusicScene/Back")) << Where();

  // A player who has cleared the locked songs at HARD: no unlock mission, so
  // the challenge applies, to its song at HARD only.
  ClearTheLockedSongsAtHard();
  ASSERT_TRUE(InTheLobbysWait()) << Where();
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnReady")) << Where();
  ASSERT_TRUE(Settled()) << Where();
  ASSERT_EQ(GameControl::UnlockMission::GetMusicCode(static_cast<int32_t>(Difficult::HARD)), -1);
  ASSERT_TRUE(Then("tap SelectMusicScene/Levels/Easy\nframes 60")) << Where();
  ASSERT_TRUE(Settled()) << Where();
  ASSERT_TRUE(Then("shot 23_easy_without_an_unlock_mission.png")) << Where();
  noChallengeShown();
  // CHALLENGE: the song at HARD with the challenge highlight and part.
  ASSERT_TRUE(Then("tap SelectMusicScene/ChallengeToggle\nframes 60")) << Where();
  ASSERT_TRUE(Settled()) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 24_challenge_at_hard.png")) << Where();
  EXPECT_EQ(GameControl::SelectedMusicCode(), challengeSong);
  EXPECT_EQ(GameControl::SelectedDifficult(), challengeDifficult);
  EXPECT_TRUE(View()->IsChallenge());
  EXPECT_TRUE(View()->levelButtons[1].hardSelected->activeSelf());
  bool sawChallenge = false;
  for (const auto& [code, item] : ShownItems()) {
    EXPECT_EQ(Shown(item->challengeBase), code == challengeSong) << code;
    sawChallenge |= code == challengeSong;
  }
  EXPECT_TRUE(sawChallenge) << "the challenge's song is on screen";
  // The own-record box shows the picture put on.
  ASSERT_TRUE(Until([] { return ShowsPicture(View()->MyRecordView()->profile.get()); })) << "the own record's picture";
  ASSERT_TRUE(Then("frames 10\nshot 25_record_boxes.png")) << Where();

  // The selected song's heart set, then cleared.
  const int32_t row = SMC::FindMusicIndex(challengeSong);
  ASSERT_GE(row, 0);
  SelectMusicItemView* item = nullptr;
  for (const auto& [code, shown] : ShownItems())
    if (code == challengeSong) item = shown;
  ASSERT_NE(item, nullptr);
  const bool wasFavorite = MusicControl::GetData(challengeSong)->IsFavorite();
  EXPECT_EQ(Shown(item->favoriteObj), wasFavorite);
  const std::string heart = Cell(row) + "/SelectMusicItem/Contents/FavoriteButton";
  ASSERT_TRUE(Then("tap " + heart + "\nframes 4\nshot 26_heart_set.png\nframes 40\nshot 27_heart_shown.png")) << Where();
  EXPECT_TRUE(MusicControl::GetData(challengeSong)->IsFavorite() != wasFavorite);
  EXPECT_EQ(Shown(item->favoriteObj), !wasFavorite);
  ASSERT_TRUE(Then("tap " + heart + "\nframes 4\nshot 28_heart_clearing.png\nframes 40\nshot 29_heart_cleared.png"))
      << Where();
  EXPECT_EQ(MusicControl::GetData(challengeSong)->IsFavorite(), wasFavorite);
  EXPECT_EQ(Shown(item->favoriteObj), wasFavorite);
}

TEST_F(SelectionMarksRoad, TheNovaLeaguesDeckBoxAndTheStandardSelectionsOwnSong) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  // Without an unlock mission the standard selection opens on its stored song.
  ClearTheLockedSongsAtHard();
  ASSERT_TRUE(InTheLobbysWait()) << Where();
  // A song chosen in the standard selection.
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnReady")) << Where();
  ASSERT_TRUE(Settled()) << Where();
  // A song in the middle of the list's view, not the selected one.
  const auto items = ShownItems();
  ASSERT_GE(items.size(), 3u);
  const int16_t chosen = items[1].first != GameControl::SelectedMusicCode() ? items[1].first : items[2].first;
  ASSERT_TRUE(Then("tap " + Cell(SMC::FindMusicIndex(chosen)) + "\nframes 30")) << Where();
  ASSERT_EQ(GameControl::SelectedMusicCode(), chosen);
  ASSERT_TRUE(Then("tap SelectMusicScene/Back")) << Where();

  // The nova league's selection: the deck box of today's song.
  ASSERT_TRUE(InTheLobbysWait()) << Where();
  ASSERT_TRUE(Then("tap League/Toggle\nframes 60\ntap LobbyScene/Canvas/BtnReady")) << Where();
  ASSERT_TRUE(Until([] { return dynamic_cast<SelectMusicNovaScene*>(SceneControl::SceneInstance()) != nullptr; }))
      << Where();
  ASSERT_TRUE(Settled()) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 30_nova_deck_box.png")) << Where();
  const MusicControl::Data* today = GlintnovaLeagueControl::Music()->TodayMusicData();
  ASSERT_NE(today, nullptr);
  ASSERT_TRUE(GameControl::SelectedMusic());
  EXPECT_EQ(GameControl::SelectedMusic()->Code(), today->Code());
  const GroupControl::Data* group = GroupControl::Find(today->GroupCode());
  ASSERT_NE(group, nullptr);
  int32_t slots = 0;
  for (const auto& slot : View()->InfoView()->cardBaseList) slots += slot->gameObject()->activeInHierarchy() ? 1 : 0;
  EXPECT_EQ(slots, group->MemberCount());

  // Back in the standard selection: its own song, not the league's.
  ASSERT_TRUE(Then("back")) << Where();
  ASSERT_TRUE(InTheLobbysWait()) << Where();
  ASSERT_TRUE(Then("tap League/Toggle\nframes 60")) << Where();
  ASSERT_FALSE(GameControl::IsGlintnovaLeague());
  EXPECT_EQ(GameControl::SelectedMusicCode(), chosen) << "the stored song";
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnReady")) << Where();
  ASSERT_TRUE(Until([] {
    return SceneControl::SceneId() == SCENE_TYPE::SelectMusic &&
           dynamic_cast<SelectMusicNovaScene*>(SceneControl::SceneInstance()) == nullptr && Scene();
  })) << Where();
  ASSERT_TRUE(Settled()) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 31_standard_after_the_league.png")) << Where();
  EXPECT_EQ(GameControl::SelectedMusicCode(), chosen);
}

TEST_F(SelectionMarksRoad, AFavouriteLeftPendingGoesAtTheRunsFirstLobby) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  // A favourite change an earlier run's failed send left pending, as the
  // music selection keeps it: the player's stored text "code,1".
  const int16_t song = 102;  // a song of the sample catalogue
  const std::optional<int64_t> me = ServerInt("SELECT object_id FROM player");
  ASSERT_TRUE(me);
  engine::Preferences::SetString(std::to_string(*me) + "_xgchlxwvndmathkb", std::to_string(song) + ",1");
  engine::Preferences::Save();
  // This run's first lobby sends it, without a visit to the music selection.
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_TRUE(Until([] { return LoginControl::MusicFavoriteList().empty(); })) << Where();
  ASSERT_TRUE(Then("frames 10\nshot 40_first_lobby_sent_it.png")) << Where();
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM favorite WHERE owner = ? AND kind = 'music' AND code = ?",
                      {UserControl::ObjectID(), song}),
            1);
  EXPECT_NE(SceneControl::SceneId(), SCENE_TYPE::SelectMusic);
}

}  // namespace
}  // namespace gn
