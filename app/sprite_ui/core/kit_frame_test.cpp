// Whole frames of the kit: steady frames allocate nothing, and what the kit
// draws reaches the engine's draw pass.

#include <gtest/gtest.h>

#include "app/sprite_ui/core/kit_test_support.h"
#include "engine/core/test_support.h"
#include "engine/render/render_test_util.h"

namespace gn {
namespace {

using engine::Color32;
using engine::Rect;
using kit_test::KitTest;

class KitFrameTest : public KitTest {
 protected:
  // A 160 × 120 screen has its centre at (80, 60), the offset the pixel checks below add to kit
  // positions.
  KitFrameTest() : KitTest(160, 120) {}
};

TEST_F(KitFrameTest, SteadyFramesOfAPanelWith200WidgetsAllocateNothing) {
  MakeRoot();
  // Both rendering modes go through the same scene, each with a panel and atlas of its own.
  for (bool fixed : {false, true}) {
    UIPanel* panel = MakePanel(fixed ? "Fixed" : "Normal");
    panel->fixedRendering = fixed;
    panel->SetClipping(UIDrawCall::Clipping::HardClip);
    panel->SetClipRange({0, 0, 120, 100});
    UIAtlas* atlas = MakeAtlas(fixed ? "fixed" : "normal", 32, 32,
                               {{"a", Rect(0, 0, 16, 16), {255, 0, 0, 255}}, {"b", Rect(16, 0, 16, 16), {0, 255, 0, 255}}});
    std::vector<UISprite*> sprites;
    // A grid of 20 columns 8 apart and 10 rows 12 apart. Sprite 37 is in column 17 and row 1, so
    // it sits at x -80 + 136 = 56, y -60 + 12 = -48, and shows "a" because 37 is odd.
    for (int i = 0; i < 200; ++i)
      sprites.push_back(MakeSprite(panel->transform(), atlas, i % 2 ? "a" : "b",
                                   {-80.0f + static_cast<float>(i % 20) * 8, -60.0f + static_cast<float>(i / 20) * 12},
                                   {6, 6}));
    // Each frame some widgets move, change colour or leave and come back
    // (the mesh grows and shrinks) and the panel rebuilds some of them.
    auto step = [&](int frame) {
      // A different sprite moves each frame: frame 12 puts sprite 12 at x 12 - 25 = -13 on the
      // line y 0.
      sprites[static_cast<size_t>(frame % 200)]->transform()->SetLocalPosition(
          {static_cast<float>(frame % 50) - 25, 0, 0});
      sprites[7]->SetAlpha(frame % 2 ? 1.0f : 0.5f);
      // Hidden on each third frame (0, 3, 6) and shown on the two between.
      sprites[9]->gameObject()->SetActive(frame % 3 != 0);
      RunFrames(1);
    };
    // Warm-up before counting starts. The alpha repeats every 2 frames and the hiding every 3, so
    // 12 frames run their joint cycle of 6 twice, and buffers can grow to the sizes those changes
    // need.
    for (int frame = 0; frame < 12; ++frame) step(frame);
    engine::test::AllocationCounter counter;
    // The frame numbers carry on from the warm-up, so the 30 counted frames are five more of the
    // same cycles.
    for (int frame = 12; frame < 42; ++frame) step(frame);
    EXPECT_EQ(counter.Count(), 0) << (fixed ? "fixed" : "normal");
    // Also shows that the panel did draw, so that a count of 0 cannot come from a panel that had
    // nothing to do.
    ASSERT_EQ(panel->drawCalls().size(), 1) << (fixed ? "fixed" : "normal");
    engine::Object::Destroy(panel->gameObject());
    RunFrames(1);
  }
}

TEST_F(KitFrameTest, APanelOfSpritesFromAGeneratedAtlasIsDrawn) {
  MakeRoot();
  UIPanel* panel = MakePanel();
  UIAtlas* atlas = MakeAtlas("blocks", 32, 32,
                             {{"red", Rect(0, 0, 16, 16), {230, 40, 40, 255}},
                              {"green", Rect(16, 0, 16, 16), {40, 200, 60, 255}},
                              {"blue", Rect(0, 16, 16, 16), {50, 80, 230, 255}},
                              {"half", Rect(16, 16, 16, 16), {255, 255, 255, 128}}});
  // Centred on its position, this one covers x -60 to -20 and y 5 to 35; the check at (-55, 20)
  // lies inside it and clear of the other sprites.
  MakeSprite(panel->transform(), atlas, "red", {-40, 20}, {40, 30});
  MakeSprite(panel->transform(), atlas, "green", {20, 20}, {50, 30});
  UISprite* blue = MakeSprite(panel->transform(), atlas, "blue", {0, -25}, {100, 20});
  blue->SetPivot(UIWidget::Pivot::Top);
  // Covers x -20 to 10 and y -10 to 20, which overlaps the green sprite's lower left corner, so
  // depth and blending both show in the picture. The spot checks keep away from the overlap and
  // leave it to the reference image.
  UISprite* tinted = MakeSprite(panel->transform(), atlas, "half", {-5, 5}, {30, 30});
  tinted->SetColor(engine::Color(1, 1, 0, 1));
  tinted->SetDepth(5);
  RunFrames(2);

  auto frame = engine::RenderPipeline::device()->ReadPixels();
  ASSERT_TRUE(frame);
  // Spot checks (device pixel = kit position + screen centre (80, 60)):
  EXPECT_EQ(frame->GetPixel(80 - 55, 60 + 20), Color32(230, 40, 40, 255));  // red's left part
  EXPECT_EQ(frame->GetPixel(80 + 40, 60 + 20), Color32(40, 200, 60, 255));  // green's right part
  EXPECT_EQ(frame->GetPixel(80, 60 - 35), Color32(50, 80, 230, 255));       // blue hangs below its top pivot
  // Kit position (-78, -58), outside all four sprites, so the camera's background colour shows.
  EXPECT_EQ(frame->GetPixel(2, 2), Color32(0, 0, 0, 255));                  // background
  engine::render_test::ExpectMatchesReference(*frame, engine::render_test::ReferencePath(__FILE__, "kit_panel.png"));
}

TEST_F(KitFrameTest, AClippedPanelIsCutToItsClipArea) {
  MakeRoot();
  UIPanel* panel = MakePanel();
  panel->SetClipping(UIDrawCall::Clipping::HardClip);
  panel->SetClipRange({0, 0, 60, 40});  // kit x -30 .. 30, y -20 .. 20
  UIAtlas* atlas = MakeAtlas("blocks", 16, 16, {{"red", Rect(0, 0, 16, 16), {230, 40, 40, 255}}});
  // Reaches from x -50 to 50, so 20 units stick out of the clip area on either side.
  MakeSprite(panel->transform(), atlas, "red", {0, 0}, {100, 20});
  RunFrames(2);
  auto frame = engine::RenderPipeline::device()->ReadPixels();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->GetPixel(80 + 25, 60), Color32(230, 40, 40, 255));  // inside the clip area
  // 40 is past the clip edge at 30 but still within the sprite's half width of 50, so only
  // clipping can make this pixel black.
  EXPECT_EQ(frame->GetPixel(80 + 40, 60), Color32(0, 0, 0, 255));      // cut away
  EXPECT_EQ(frame->GetPixel(80 - 40, 60), Color32(0, 0, 0, 255));
  // Switching clipping off draws it whole again.
  panel->SetClipping(UIDrawCall::Clipping::None);
  RunFrames(2);
  frame = engine::RenderPipeline::device()->ReadPixels();
  EXPECT_EQ(frame->GetPixel(80 + 40, 60), Color32(230, 40, 40, 255));
}

}  // namespace
}  // namespace gn
