// The rehearsal on the player's road, headless on the manual clock against
// the stand-in server run as its own process: a returning player opens the
// music selection from the lobby, switches to rehearsal (the day's caution,
// its box ticked), opens the rehearsal start popup, turns the HUD off,
// cancels, opens it again and starts the rehearsal play, through touches at the on-screen centres of
// the named objects. Screenshots go to road_shots/<test name>/ in the build
// folder.
#include <gtest/gtest.h>

#include "app/shell/scene_control.h"
#include "features/select_music/scene/select_music_control.h"
#include "features/select_music/scene/select_music_scene.h"
#include "play/session/game_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class RehearsalRoad : public integration::LobbyRoad {
 protected:
  RehearsalRoad() : LobbyRoad("gn_rehearsal") {}
};

TEST_F(RehearsalRoad, TheCautionTheOptionsAndTheRehearsalStart) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/More/BtnMore
frames 10
tap LobbyScene/Canvas/BtnReady
wait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400
frames 60
tap SelectMusicScene/SlotView/Scroller/Viewport/Content/10
frames 60
tap SelectMusicScene/Rehearsal/Standard
frames 60
shot 40_rehearsal_caution.png
tap Contents/DayCheck/Box
frames 5
shot 41_rehearsal_caution_ticked.png
tap Contents/BtnOk
frames 90
shot 42_rehearsal_mode.png
)")) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::SelectMusic);
  EXPECT_TRUE(GameControl::RehearsalModeState());
  EXPECT_TRUE(SelectMusicControl::RehearsalCautionSameTodayCheck()) << "the ticked box holds for the day";
  EXPECT_EQ(GameControl::SelectedRehearsalHUD(), RehearsalHUD::HUD_ON);

  ASSERT_TRUE(Then(R"(
tap SelectMusicScene/RehearsalStart
wait ConditionView/HUD/1 600
frames 30
shot 43_rehearsal_config.png
tap ConditionView/HUD/1
frames 10
shot 44_rehearsal_config_hud_off.png
)")) << Where();
  EXPECT_EQ(GameControl::SelectedRehearsalHUD(), RehearsalHUD::HUD_OFF) << "stored at the touch";
  // Cancel starts nothing and keeps the choice; the popup opens on it again.
  ASSERT_TRUE(Then(R"(
tap Contents/BtnCancel
frames 30
)")) << Where();
  auto* scene = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->State(), static_cast<int32_t>(SelectMusicScene::STATE::WaitDone));
  EXPECT_EQ(GameControl::SelectedRehearsalHUD(), RehearsalHUD::HUD_OFF);
  const int16_t song = GameControl::SelectedMusicCode();

  ASSERT_TRUE(Then(R"(
tap SelectMusicScene/RehearsalStart
wait ConditionView/HUD/1 600
frames 30
tap Contents/BtnOk
wait IngameLoadingScene/Canvas/NormalBase/MiddleBox/WorldRecord 2400
frames 20
shot 45_rehearsal_loading.png
)")) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::IngameLoading);
  EXPECT_TRUE(GameControl::RehearsalModeState());
  EXPECT_EQ(GameControl::SelectedMusicCode(), song);
}

}  // namespace
}  // namespace gn
