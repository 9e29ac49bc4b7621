// The engine's whole frame in the real play scene allocates nothing: the
// game started through the real start-up to the lobby, the dense sample
// chart (song 112 on HARD, the densest) chosen in the music selection and
// started, and played to its end by the developer auto play, headless and
// not captured. Every frame after the play's first second is counted.
#include <gtest/gtest.h>

#include "engine/core/allocation_counter_impl.h"

#include "app/shell/scene_control.h"
#include "content/tool/media_writer.h"
#include "features/select_music/scene/select_music_scene.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class PlayFrameRoad : public integration::LobbyRoad {
 protected:
  PlayFrameRoad() : LobbyRoad("gn_play_frame_road") {
    frameBudget_ = kFrameLimit * 4;
    devicePace_ = true;  // the song keeps the manual clock's pace
  }
};

TEST_F(PlayFrameRoad, TheDenseChartsPlayAllocatesNothingPerFrameAfterItsFirstSecond) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnReady\nwait SelectMusicScene/Start 2400\nframes 240")) << Where();
  auto* scene = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
  ASSERT_NE(scene, nullptr);
  scene->SetDifficult(Difficult::HARD);
  scene->SelectMusic(static_cast<int16_t>(content::kDenseSongCode), true, true, false);
  ASSERT_TRUE(Then("frames 60")) << Where();
  ASSERT_EQ(GameControl::SelectedMusicCode(), content::kDenseSongCode);
  scene->OnStart();
  ASSERT_TRUE(Then("wait BtnPause 3600\nframes 5")) << Where();
  ASSERT_NE(IngameView::Instance, nullptr);
  IngameView::Instance->SetAutoPlay(true);

  int64_t counted = 0, allocations = 0, firstAt = -1;
  for (int64_t frame = 0; frame < 200 * 60; ++frame) {
    IngameView* view = IngameView::Instance;
    ASSERT_NE(view, nullptr);
    if (static_cast<int32_t>(view->State) > static_cast<int32_t>(IngameView::STATE::Running)) break;
    const bool counts = view->State == IngameView::STATE::Running && view->Sequencer && view->Sequencer->Sec() >= 1.0f;
    if (!counts) {
      ASSERT_TRUE(engine::Host::Step());
      engine::NullAudioDevice().Pump();
      continue;
    }
    int64_t allocated = 0;
    {
      engine::test::AllocationCounter counter;
      ASSERT_TRUE(engine::Host::Step());
      allocated = counter.Count();
    }
    engine::NullAudioDevice().Pump();
    // The frame that ends the play (its closing wait and fade begin there)
    // is the way out of the play, not one of its frames.
    if (view->State != IngameView::STATE::Running) continue;
    ++counted;
    allocations += allocated;
    if (allocated > 0 && firstAt < 0) firstAt = frame;
  }
  IngameView* view = IngameView::Instance;
  ASSERT_NE(view, nullptr);
  EXPECT_GT(view->State, IngameView::STATE::Running) << "the play ran to its end";
  EXPECT_GT(counted, 150 * 60) << "the chart's frames were counted";
  EXPECT_EQ(allocations, 0) << "the first at frame " << firstAt << " of the play";
  EXPECT_GT(view->JudgementCount[static_cast<size_t>(Note::JUDGEMENT::SuperPerfect)], view->PlayNoteCount / 2);
}

}  // namespace
}  // namespace gn
