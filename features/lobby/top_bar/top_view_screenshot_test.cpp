// The top bar and the server-notice ticker drawn headless at the reference
// size: nickname (its markup shown as written), league class, the four
// capped counters, the countdown, and a notice crossing the screen.

#include <gtest/gtest.h>

#include "engine/ui/text.h"

#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"
#include "engine/render/camera.h"
#include "features/lobby/notice/server_notice.h"
#include "features/lobby/top_bar/top_view_control.h"

namespace gn {
namespace {

// Screen and render pipeline are static, so both are reset before and after the test. The screen
// and the headless device get the same size, which the reference picture depends on.
class TopViewScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(1136, 640);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
    game_ = engine::GameObject::Create("Game");
    // A child of "Game", so destroying that object in TearDown takes the camera with it.
    engine::GameObject::Create("Camera", game_->transform())->AddComponent<engine::Camera>();
  }
  void TearDown() override {
    engine::Object::DestroyImmediate(game_);
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
  }
  engine::ManualEngine engine_;
  engine::GameObject* game_ = nullptr;
};

// Works on the view directly and takes only the caps from TopViewControl.
TEST_F(TopViewScreenshotTest, TheBarShowsItsCountersAndANoticeRunsAboveIt) {
  TopView* bar = TopView::Build(*game_);
  bar->Show();
  bar->RefreshNickname("Rin <b>bold</b>");
  bar->RefreshLeague(3, "Gold III");
  // One above the cap, so the picture must read 9,999,999.
  bar->RefreshDiamond(10'000'000, TopViewControl::kDiamondCap);
  bar->RefreshRhythmPoint(50'000, TopViewControl::kRhythmPointCap);
  bar->RefreshVintreCoin(500, TopViewControl::kVintreCoinCap);
  // The true opens the countdown group; without it the 04:05 set next would not be seen.
  bar->RefreshHeadphone(4, TopViewControl::kHeadphoneCap, true);
  bar->RefreshRemainingTime((4 * 60 + 5) * 1000);
  ServerNotice* ticker = ServerNotice::Build(*game_);
  ticker->ShowNotice("Maintenance tonight from 02:00 to 04:00");
  // The notice moves with the frames, so the number of frames fixes where it stands in the
  // picture.
  engine_.RunFrames(6 * 60);  // half-way across
  auto shot = engine::RenderPipeline::device()->ReadPixels();
  engine::render_test::ExpectMatchesReference(*shot, engine::render_test::ReferencePath(__FILE__, "top_bar.png"));
}

}  // namespace
}  // namespace gn
