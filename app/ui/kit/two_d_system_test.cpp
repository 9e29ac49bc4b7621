/*
 * Draws a camera-space canvas through the 2D system's camera and projects its corners back to
 * pixels, first orthographic, then perspective, then orthographic again. Screen and render
 * pipeline are global state, so the test resets them before and after its run.
 */
#include "app/ui/kit/two_d_system.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/canvas.h"

namespace gn::Ext::Quarn3D {
namespace {

// The card-theme exchange turns the 2D camera to perspective for its effect
// and back: a canvas drawn through it must fill the screen either way.
TEST(TwoDSystemTest, CanvasesFillTheScreenInBothProjections) {
  engine::ManualEngine engine;
  engine::RenderPipeline::Reset();
  engine::Screen::Reset();
  engine::Screen::SetSize(200, 100);
  // The device has the same 200 x 100 pixels as the screen, the size the corners are checked
  // against.
  engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(200, 100));

  engine::GameObject* go = engine::GameObject::Create("2D");
  go->transform()->SetPosition({0, 0, -10});
  // Added before the system, whose Awake looks for a camera on its own object to make the first
  // fit.
  go->AddComponent<engine::Camera>();
  go->AddComponent<_2DSystem>();
  engine::GameObject* ui = engine::GameObject::Create("Canvas");
  auto* rect = ui->AddComponent<engine::RectTransform>();
  auto* canvas = ui->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(_2DSystem::Camera().get());

  auto expectFilled = [&](const char* what) {
    // A frame has to run after each projection change so the canvas is laid out again before its
    // corners are read.
    engine.RunFrames(1);
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, bottom left and top right, so together they prove both
    // position and size.
    const engine::Vector3 low = _2DSystem::Camera()->WorldToScreenPoint(corners[0]);
    const engine::Vector3 high = _2DSystem::Camera()->WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(low.x, 0, 0.01) << what;
    EXPECT_NEAR(low.y, 0, 0.01) << what;
    EXPECT_NEAR(high.x, 200, 0.01) << what;
    EXPECT_NEAR(high.y, 100, 0.01) << what;
  };
  expectFilled("orthographic");
  _2DSystem::Camera()->SetOrthographic(false);
  _2DSystem::Resize(0, 0);  // the layer's resize leaves the projection alone
  EXPECT_FALSE(_2DSystem::Camera()->orthographic());
  expectFilled("perspective");
  _2DSystem::Camera()->SetOrthographic(true);
  expectFilled("orthographic again");

  engine::RenderPipeline::Reset();
  engine::Screen::Reset();
}

}  // namespace
}  // namespace gn::Ext::Quarn3D
