/*
 * Draws small canvases through the real pipeline and compares pixels, rects, raycast hits and
 * rebuild counts with values worked out by hand. Tests on the UiTest fixture build a tree with
 * MakeCanvas and MakeRect, call Frame so that it is laid out and drawn, then read the result with
 * Pixel or aim at it with At. Their screen is 320 by 180 pixels and their canvas 640 by 360 units,
 * so canvas point (x, y) from the centre lands on pixel (160 + x / 2, 90 + y / 2). The scaler test
 * needs no screen and calls ComputeScaleFactor directly.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/render_test_util.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

using ui_test::UiTest;

Image* AddImage(GameObject* go, Color color) {
  auto* img = go->AddComponent<Image>();
  img->SetColor(color);
  return img;
}

std::shared_ptr<Sprite> FrameSprite() {
  // 12 × 12: a 4-pixel dark border around a light middle.
  std::vector<Color32> px(144, Color32(230, 230, 230));
  // A texel is border when either coordinate is below 4 or at least 8, which leaves the light
  // middle at 4..7 on both axes.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (x < 4 || y < 4 || x >= 8 || y >= 8) px[static_cast<size_t>(y * 12 + x)] = Color32(40, 60, 160);
  auto tex = std::make_shared<Texture>(12, 12, px);
  // Point sampling keeps the two colours from blending where the sprite is stretched, so the edges
  // stay hard.
  tex->SetFilterMode(FilterMode::Point);
  // The border vector repeats the 4-pixel frame of the texture. If one changes without the other,
  // the sliced image stretches part of the frame.
  return Sprite::Create(tex, Rect(0, 0, 12, 12), {0.5f, 0.5f}, 100, Vector4(4, 4, 4, 4));
}

// Each screen gives two ratios, width / 1136 and height / 640. Expand takes the smaller, Shrink
// the larger, and MatchWidthOrHeight blends them by the match value: 0 is width alone, 1 height
// alone.
TEST(CanvasScalerTest, ScaleFactorByMatchMode) {
  CanvasScaler s;
  s.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
  s.SetReferenceResolution({1136, 640});
  struct Case {
    ScreenMatchMode mode;
    float match;
    Vector2 screen;
    float expected;
  };
  // For 2340 × 1080 the ratios are about 2.06 and 1.69, so Expand gives 1.69 and Shrink 2.06. For
  // 2272 × 640 they are 2 and 1, and a match of 0.5 gives the geometric mean, the square root of
  // 2, not the average 1.5.
  const Case cases[] = {
      {ScreenMatchMode::Expand, 0, {2340, 1080}, 1080.0f / 640},  // wide screen: height decides
      {ScreenMatchMode::Expand, 0, {2048, 1536}, 2048.0f / 1136},  // 4:3: width decides
      {ScreenMatchMode::Shrink, 0, {2340, 1080}, 2340.0f / 1136},
      {ScreenMatchMode::MatchWidthOrHeight, 0, {2272, 640}, 2.0f},
      {ScreenMatchMode::MatchWidthOrHeight, 1, {2272, 640}, 1.0f},
      {ScreenMatchMode::MatchWidthOrHeight, 0.5f, {2272, 640}, 1.41421356f},
  };
  for (const Case& c : cases) {
    s.SetScreenMatchMode(c.mode);
    s.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.expected, 1e-4f) << static_cast<int>(c.mode) << " " << c.match;
  }
  // With a constant pixel size the factor is the one that was set, whatever the screen or the
  // reference resolution kept from the cases above.
  s.SetUiScaleMode(ScaleMode::ConstantPixelSize);
  s.SetScaleFactor(3);
  EXPECT_FLOAT_EQ(s.ComputeScaleFactor({100, 100}), 3);
}

TEST_F(UiTest, OverlayCanvasDrawsImagesAndTextsScaledToTheScreen) {
  GameObject* canvas = MakeCanvas();
  AddImage(MakeRect(canvas, "Back", {0, 0}, {600, 320}), Color(0.15f, 0.15f, 0.2f, 1));
  AddImage(MakeRect(canvas, "Red", {-220, 90}, {120, 100}), Color(1, 0, 0, 1));
  Image* sliced = AddImage(MakeRect(canvas, "Sliced", {-40, 90}, {200, 80}), Color::white());
  sliced->SetSprite(FrameSprite());
  sliced->SetType(ImageType::Sliced);
  Image* filled = AddImage(MakeRect(canvas, "Filled", {180, 90}, {100, 100}), Color(0.2f, 0.9f, 0.3f, 1));
  filled->SetType(ImageType::Filled);
  filled->SetSprite(FrameSprite());
  filled->SetFillMethod(FillMethod::Radial360);
  // Three quarters of the full turn are drawn, which leaves a quarter of the square open.
  filled->SetFillAmount(0.75f);
  Text* text = MakeRect(canvas, "Label", {0, -60}, {560, 140})->AddComponent<Text>();
  text->SetFontSize(36);
  text->SetAlignment(TextAnchor::MiddleCenter);
  // One label covers a colour tag, a line break and glyphs outside the Latin range.
  text->SetText("Score <color=#FFCC00>12345</color>\n점수 スコア");
  Frame();

  auto* rt = dynamic_cast<RectTransform*>(canvas->transform());
  // The 640 × 360 units checked next, times 0.5, are the 320 × 180 pixels of the screen; the pixel
  // positions below rest on this.
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 0.5f);
  EXPECT_EQ(rt->rect().size(), Vector2(640, 360));
  auto shot = RenderPipeline::device()->ReadPixels();
  render_test::ExpectMatchesReference(*shot, render_test::ReferencePath(__FILE__, "overlay_canvas.png"));
  // The red image: canvas (-280..-160, 40..140) is pixels (20..80, 110..160).
  EXPECT_EQ(shot->GetPixel(50, 135), Color32(255, 0, 0, 255));
  // Pixel (50, 100) is canvas (-220, 20), below the red image's lower edge at 40, so the backdrop
  // shows: 0.15 × 255 gives 38 and 0.2 × 255 gives 51.
  EXPECT_EQ(shot->GetPixel(50, 100), Color32(38, 38, 51, 255));
}

// A colour image without a sprite shows only the filled part of a straight fill.
TEST_F(UiTest, AStraightFillOfAPlainColourImageShowsOnlyItsFilledPart) {
  GameObject* canvas = MakeCanvas();
  // The blue backdrop covers the whole canvas, so an unfilled part reads as blue rather than as
  // the clear colour.
  AddImage(MakeRect(canvas, "Back", {0, 0}, {640, 360}), Color(0, 0, 1, 1));
  Image* bar = AddImage(MakeRect(canvas, "Bar", {0, 60}, {400, 80}), Color(1, 0, 0, 1));
  bar->SetType(ImageType::Filled);
  bar->SetFillMethod(FillMethod::Horizontal);
  bar->SetFillAmount(0.25f);  // canvas x -200..-100: pixels 60..110
  Image* column = AddImage(MakeRect(canvas, "Column", {0, -80}, {80, 160}), Color(0, 1, 0, 1));
  column->SetType(ImageType::Filled);
  column->SetFillMethod(FillMethod::Vertical);
  // Origin 1 of a vertical fill is the top edge, so the column keeps its upper half.
  column->SetFillOrigin(1);
  column->SetFillAmount(0.5f);  // from the top: canvas y -80..0, pixels 50..90
  Frame();
  EXPECT_EQ(Pixel(80, 120), Color32(255, 0, 0, 255));
  // Pixel 200 is canvas x 80: inside the bar's full rect of -200..200 but past its filled quarter.
  EXPECT_EQ(Pixel(200, 120), Color32(0, 0, 255, 255));
  EXPECT_EQ(Pixel(160, 80), Color32(0, 255, 0, 255));
  // Pixel y 30 is canvas y -120, in the lower half of the column that the fill leaves out.
  EXPECT_EQ(Pixel(160, 30), Color32(0, 0, 255, 255));
  // A fill of zero draws nothing at all, so blue appears even where the quarter was red before.
  bar->SetFillAmount(0);
  Frame();
  EXPECT_EQ(Pixel(80, 120), Color32(0, 0, 255, 255));
}

TEST_F(UiTest, CameraCanvasIsPlacedInFrontOfItsCameraAndFillsIt) {
  GameObject* camGo = GameObject::Create("Camera");
  // The camera stands away from the origin so that a canvas left at its own position would fail
  // the position checks.
  camGo->transform()->SetPosition({1000, 50, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->SetOrthographicSize(7);
  cam->SetBackgroundColor(Color(0, 0, 0, 1));
  GameObject* canvasGo = MakeCanvas();
  auto* canvas = canvasGo->GetComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  canvas->SetPlaneDistance(50);
  AddImage(MakeRect(canvasGo, "Corner", {-300, -160}, {40, 40}), Color(0, 1, 0, 1));
  AddImage(MakeRect(canvasGo, "Middle", {0, 0}, {40, 40}), Color(0, 0, 1, 1));
  Frame();
  // The camera's z of -10 plus the plane distance of 50 puts the canvas at z 40, while x follows
  // the camera.
  EXPECT_NEAR(canvasGo->transform()->position().z, 40, 1e-3f);
  EXPECT_NEAR(canvasGo->transform()->position().x, 1000, 1e-3f);
  // 14 world units over 180 pixels, at 0.5 pixels per canvas unit.
  EXPECT_NEAR(canvasGo->transform()->localScale().x, 14.0f / 180 * 0.5f, 1e-5f);
  EXPECT_EQ(Pixel(160, 90), Color32(0, 0, 255, 255));
  // The corner image spans canvas (-320..-280, -180..-140), which is pixels 0..20 on both axes. It
  // is seen there only if the canvas fills the camera's view exactly.
  EXPECT_EQ(Pixel(10, 10), Color32(0, 255, 0, 255));
  EXPECT_EQ(Pixel(40, 40), Color32(0, 0, 0, 255));

  // Without its camera the canvas draws as an overlay.
  cam->SetEnabled(false);
  Frame();
  EXPECT_EQ(Pixel(160, 90), Color32(0, 0, 255, 255));
}

TEST_F(UiTest, TreeOrderSortingOrderGroupsAndMasks) {
  GameObject* low = MakeCanvas(0, "Low");
  GameObject* high = MakeCanvas(5, "High");
  // High is enabled later but sorts above; in Low, a child draws over its parent.
  AddImage(MakeRect(high, "OnTop", {-200, 0}, {80, 80}), Color(0, 0, 1, 1));
  // The red parent covers pixels (10..110, 40..140). The blue box of the other canvas takes
  // (40..80, 70..110) of it and the green child (80..100, 80..100), so the probes at x 60, 90 and
  // 20 each meet a different colour.
  GameObject* parent = MakeRect(low, "Parent", {-200, 0}, {200, 200});
  AddImage(parent, Color(1, 0, 0, 1));
  AddImage(MakeRect(parent, "Child", {60, 0}, {40, 40}), Color(0, 1, 0, 1));
  // A half-transparent group over a black back.
  GameObject* back = MakeRect(low, "Back", {150, 0}, {200, 200});
  AddImage(back, Color(0, 0, 0, 1));
  GameObject* faded = MakeRect(back, "Faded", {0, 0}, {200, 200});
  AddImage(faded, Color(1, 1, 1, 1));
  faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  // A mask cuts its child to its own rect (the upper half of the child stays out).
  GameObject* masked = MakeRect(low, "Mask", {0, -60}, {40, 40});
  masked->AddComponent<RectMask2D>();
  AddImage(MakeRect(masked, "Big", {0, 0}, {40, 120}), Color(1, 1, 0, 1));
  Frame();
  EXPECT_EQ(Pixel(60, 90), Color32(0, 0, 255, 255));        // canvas order
  EXPECT_EQ(Pixel(90, 90), Color32(0, 255, 0, 255));        // child over parent
  EXPECT_EQ(Pixel(20, 50), Color32(255, 0, 0, 255));
  Color32 half = Pixel(235, 90);
  // White at half alpha over black gives 127.5; the tolerance of 2 leaves room for rounding in the
  // blend.
  EXPECT_NEAR(half.r, 128, 2);
  EXPECT_EQ(Pixel(160, 60), Color32(255, 255, 0, 255));     // inside the mask
  // The mask shows pixel rows 50..70, while the child reaches from 30 to 90. Row 75 is therefore
  // inside the child but cut away, and the black background shows.
  EXPECT_EQ(Pixel(160, 75), Color32(0, 0, 0, 255));         // the child beyond the mask

  // An inactive subtree is not drawn, nor one under a switched-off nested canvas.
  parent->SetActive(false);
  Frame();
  EXPECT_EQ(Pixel(20, 50), Color32(0, 0, 0, 255));
  // A nested canvas that is enabled must change nothing in the picture; switching it off then has
  // to hide the subtree and also take it out of raycasts.
  auto* nested = masked->AddComponent<Canvas>();
  Frame();
  EXPECT_EQ(Pixel(160, 60), Color32(255, 255, 0, 255));
  nested->SetEnabled(false);
  Frame();
  EXPECT_EQ(Pixel(160, 60), Color32(0, 0, 0, 255));
  EXPECT_EQ(GraphicRaycaster::RaycastTop(At({0, -60})), nullptr);
}

TEST_F(UiTest, UnchangedGraphicsAreNotRebuiltAndTextIsNotRasterisedAgain) {
  GameObject* canvas = MakeCanvas();
  Image* img = AddImage(MakeRect(canvas, "Img", {0, 0}, {100, 100}), Color::white());
  Text* text = MakeRect(canvas, "Txt", {0, 0}, {300, 60})->AddComponent<Text>();
  text->SetText("Unchanged 그대로 そのまま");
  Frame();
  // The counts are taken after the first frame, which has built both meshes and rasterised the
  // glyphs. Taken earlier, they would include that first build.
  const int imgBuilds = img->geometryBuilds(), textBuilds = text->geometryBuilds();
  const int64_t glyphs = FontLibrary::RasterizedGlyphCount();
  Frame(5);
  EXPECT_EQ(img->geometryBuilds(), imgBuilds);
  EXPECT_EQ(text->geometryBuilds(), textBuilds);
  EXPECT_EQ(FontLibrary::RasterizedGlyphCount(), glyphs);
  // Setting the same values again changes nothing; a new colour or size rebuilds once.
  img->SetColor(Color::white());
  text->SetText("Unchanged 그대로 そのまま");
  Frame();
  EXPECT_EQ(img->geometryBuilds(), imgBuilds);
  img->SetColor(Color(1, 0, 0, 1));
  img->rectTransform()->SetSizeDelta({50, 50});
  Frame(2);
  // Colour and size both changed before the frame, yet they cost one build between them, and the
  // second of the two frames adds none.
  EXPECT_EQ(img->geometryBuilds(), imgBuilds + 1);
}

TEST_F(UiTest, RaycastFindsTheTopmostGraphicThatTakesTouches) {
  GameObject* canvas = MakeCanvas();
  Image* under = AddImage(MakeRect(canvas, "Under", {0, 0}, {200, 200}), Color::white());
  Image* over = AddImage(MakeRect(canvas, "Over", {0, 0}, {100, 100}), Color::white());
  GameObject* masked = MakeRect(canvas, "Mask", {-200, 0}, {40, 40});
  masked->AddComponent<RectMask2D>();
  // The image reaches canvas y -100..100, but its mask leaves just -20..20 of it open to touches.
  Image* clipped = AddImage(MakeRect(masked, "Clipped", {0, 0}, {40, 200}), Color::white());
  Frame();
  EXPECT_EQ(GraphicRaycaster::RaycastTop(At({0, 0})), over);
  // Canvas x 80 is outside the upper image, which ends at 50, and inside the lower one, which ends
  // at 100.
  EXPECT_EQ(GraphicRaycaster::RaycastTop(At({80, 0})), under);
  EXPECT_EQ(GraphicRaycaster::RaycastTop(At({300, 0})), nullptr);
  EXPECT_EQ(GraphicRaycaster::RaycastTop(At({-200, 0})), clipped);
  EXPECT_EQ(GraphicRaycaster::RaycastTop(At({-200, 60})), nullptr);  // outside the mask
  std::vector<Graphic*> all;
  GraphicRaycaster::RaycastAll(At({0, 0}), all);
  // The list is ordered from the topmost graphic down, so its first entry agrees with RaycastTop.
  EXPECT_EQ(all, (std::vector<Graphic*>{over, under}));

  over->SetRaycastTarget(false);
  EXPECT_EQ(GraphicRaycaster::RaycastTop(At({0, 0})), under);
  over->SetRaycastTarget(true);
  // The image is made a raycast target again first, so the group alone is what now keeps touches
  // from it.
  over->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  Frame();
  EXPECT_EQ(GraphicRaycaster::RaycastTop(At({0, 0})), under);
  Object::Destroy(under->gameObject());
  Frame();
  // The upper image is still there, but its group lets touches through, and with the lower one
  // destroyed nothing is left to hit.
  EXPECT_EQ(GraphicRaycaster::RaycastTop(At({0, 0})), nullptr);
}

TEST_F(UiTest, PixelPerfectCanvasesSnapGraphicsToWholePixels) {
  GameObject* canvasGo = MakeCanvas();
  // Half a pixel a canvas unit: 101 × 51 units at (0.6, 0.6) from the centre
  // spans screen x 135.05..185.55 and y 77.55..103.05.
  Image* img = AddImage(MakeRect(canvasGo, "Img", {0.6f, 0.6f}, {101, 51}), Color(1, 1, 1, 1));
  // The drawn geometry's extent.
  auto drawn = [img] {
    // The rect's x and y hold the running minimum and start far above any vertex, as the maxima
    // start far below. A mesh without vertices would give a large negative size and fail the
    // comparisons.
    Rect r(1e9f, 1e9f, 0, 0);
    float xMax = -1e9f, yMax = -1e9f;
    for (const Vector3& v : img->mesh().vertices()) {
      r.x = std::min(r.x, v.x);
      r.y = std::min(r.y, v.y);
      xMax = std::max(xMax, v.x);
      yMax = std::max(yMax, v.y);
    }
    return Rect(r.x, r.y, xMax - r.x, yMax - r.y);
  };
  Frame();
  // Without pixel snapping the adjusted rect and the mesh both match the plain rect, fractions
  // included.
  EXPECT_EQ(img->GetPixelAdjustedRect(), img->rectTransform()->rect());
  EXPECT_EQ(drawn(), img->rectTransform()->rect());

  canvasGo->GetComponent<Canvas>()->SetPixelPerfect(true);
  Frame();
  // Snapped to x 135..186 and y 78..103: 51 × 25 pixels, in units of the rect.
  const Rect r = img->GetPixelAdjustedRect();
  // The rect is measured from its pivot at pixel (160.3, 90.3), two units a pixel, so the left
  // edge is (135 - 160.3) × 2 = -50.6 rather than the unsnapped -50.5.
  EXPECT_NEAR(r.xMin(), (135 - 160.3f) * 2, 1e-3f);
  EXPECT_NEAR(r.yMin(), (78 - 90.3f) * 2, 1e-3f);
  EXPECT_NEAR(r.width, 102, 1e-3f);
  EXPECT_NEAR(r.height, 50, 1e-3f);
  const Rect d = drawn();
  EXPECT_NEAR(d.xMin(), r.xMin(), 1e-3f);
  EXPECT_NEAR(d.yMax(), r.yMax(), 1e-3f);
}

TEST_F(UiTest, PreferredSizesOfImagesAndTexts) {
  GameObject* canvas = MakeCanvas();
  auto tex = std::make_shared<Texture>(64, 32);
  Image* img = AddImage(MakeRect(canvas, "Img", {0, 0}, {10, 10}), Color::white());
  img->SetSprite(Sprite::Create(tex, Rect(0, 0, 64, 32), {0.5f, 0.5f}, 50));  // 2 canvas units per pixel
  // The 64 × 32 texels at 2 units each give 128 × 64, independent of the 10 × 10 rect the image
  // was made with.
  EXPECT_FLOAT_EQ(img->preferredWidth(), 128);
  EXPECT_FLOAT_EQ(img->preferredHeight(), 64);
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->rect().size(), Vector2(128, 64));

  Text* text = MakeRect(canvas, "Txt", {0, 0}, {1000, 100})->AddComponent<Text>();
  text->SetFontSize(20);
  text->SetText("ab");
  Frame();
  TextSettings s;
  s.fontSize = 20;
  // The scale factor must equal the canvas's 0.5, since the text is measured at that scale;
  // another value could give slightly different widths.
  s.scaleFactor = 0.5f;
  TextGenerator g;
  EXPECT_NEAR(text->preferredWidth(), g.GetPreferredWidth("ab", s), 1e-3f);
  const float oneLine = text->preferredHeight();
  text->SetText("ab\ncd");
  // No frame runs after the text is changed, so the preferred height has to follow the new string
  // at once.
  EXPECT_NEAR(text->preferredHeight(), 2 * oneLine, 1e-3f);
}

}  // namespace
}  // namespace engine
