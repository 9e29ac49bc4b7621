#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"

namespace engine {
namespace {

class SpriteRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderPipeline::Reset();
    Screen::Reset();
    Screen::SetSize(40, 20);
    RenderPipeline::SetDevice(RenderDevice::CreateHeadless(40, 20));
    // One world unit per pixel around the origin.
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({0, 0, -10});
    Camera* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(10);
    cam->SetBackgroundColor(Color(0, 0, 0, 1));
  }
  void TearDown() override {
    RenderPipeline::Reset();
    Screen::Reset();
  }
  Color32 PixelAt(int x, int y) { return RenderPipeline::device()->ReadPixels()->GetPixel(x, y); }

  ManualEngine engine_;
};

TEST_F(SpriteRendererTest, DrawsTheSpriteAtItsWorldSizeAroundItsPivot) {
  // Left half red, right half blue; 4 x 2 pixels at 0.2 pixels per unit: 20 x 10 units.
  const Color32 red(255, 0, 0), blue(0, 0, 255);
  auto texture = std::make_shared<Texture>(4, 2, std::vector<Color32>{red, red, blue, blue, red, red, blue, blue});
  texture->SetFilterMode(FilterMode::Point);
  auto* renderer = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
  engine_.RunFrames(1);
  EXPECT_EQ(PixelAt(20, 10), Color32(0, 0, 0, 255));  // no sprite: nothing drawn

  renderer->SetSprite(Sprite::Create(texture, Rect(0, 0, 4, 2), {0.5f, 0.5f}, 0.2f));
  engine_.RunFrames(1);
  EXPECT_EQ(PixelAt(12, 10), red);
  EXPECT_EQ(PixelAt(27, 10), blue);
  EXPECT_EQ(PixelAt(7, 10), Color32(0, 0, 0, 255));
  EXPECT_EQ(PixelAt(20, 3), Color32(0, 0, 0, 255));

  // A pivot at the bottom-left corner puts the sprite right of and above the origin.
  renderer->SetSprite(Sprite::Create(texture, Rect(0, 0, 4, 2), {0, 0}, 0.2f));
  engine_.RunFrames(1);
  EXPECT_EQ(PixelAt(12, 12), Color32(0, 0, 0, 255));
  EXPECT_EQ(PixelAt(22, 12), red);
  EXPECT_EQ(PixelAt(37, 12), blue);
}

}  // namespace
}  // namespace engine
