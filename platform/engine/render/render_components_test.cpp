#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/sprite_mesh.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

class RenderComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderPipeline::Reset();
    Screen::Reset();
    Screen::SetSize(40, 20);
    RenderPipeline::SetDevice(RenderDevice::CreateHeadless(40, 20));
  }
  void TearDown() override {
    RenderPipeline::Reset();
    Screen::Reset();
  }

  // A camera showing 1 world unit per pixel around the origin.
  Camera* MakeCamera(const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Camera");
    go->SetTag(tag);
    go->transform()->SetPosition({0, 0, -10});
    Camera* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(10);
    cam->SetBackgroundColor(Color(0, 0, 0, 1));
    return cam;
  }

  MeshRenderer* MakeQuad(Color32 color, Vector3 position, int sortingOrder = 0) {
    GameObject* go = GameObject::Create("Quad");
    go->transform()->SetPosition(position);
    auto* filter = go->AddComponent<MeshFilter>();
    AppendQuad(filter->mesh(), Rect(-5, -5, 10, 10), Rect(0, 0, 1, 1), color);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Material>());
    renderer->SetSortingOrder(sortingOrder);
    return renderer;
  }

  Color32 PixelAt(int x, int y) { return RenderPipeline::device()->ReadPixels()->GetPixel(x, y); }

  ManualEngine engine_;
};

TEST_F(RenderComponentsTest, CamerasAndMeshRenderersOfTheTreeAreDrawnEachFrame) {
  Camera* cam = MakeCamera();
  MeshRenderer* red = MakeQuad(Color32(255, 0, 0), {-10, 0, 0});
  MakeQuad(Color32(0, 255, 0), {10, 0, 0});
  engine_.RunFrames(1);
  EXPECT_EQ(PixelAt(10, 10), Color32(255, 0, 0, 255));
  EXPECT_EQ(PixelAt(30, 10), Color32(0, 255, 0, 255));
  EXPECT_EQ(PixelAt(20, 2), Color32(0, 0, 0, 255));
  EXPECT_EQ(Camera::main(), cam);

  // Moving the camera moves the picture; a disabled renderer is not drawn.
  cam->transform()->SetPosition({10, 0, -10});
  red->SetEnabled(false);
  engine_.RunFrames(1);
  EXPECT_EQ(PixelAt(20, 10), Color32(0, 255, 0, 255));
  EXPECT_EQ(PixelAt(2, 10), Color32(0, 0, 0, 255));

  // A destroyed object's renderer leaves the list; an inactive one too.
  Object::Destroy(red->gameObject());
  engine_.RunFrames(1);
  EXPECT_EQ(MeshRenderer::all().size(), 1u);
  MeshRenderer::all().front()->gameObject()->SetActive(false);
  engine_.RunFrames(1);
  EXPECT_TRUE(MeshRenderer::all().empty());
  EXPECT_EQ(PixelAt(20, 10), Color32(0, 0, 0, 255));
}

TEST_F(RenderComponentsTest, SpriteRendererDrawsTheSpriteAtItsWorldSizeAroundItsPivot) {
  MakeCamera();
  // Left half red, right half blue; 4 x 2 pixels at 0.2 pixels per unit: 20 x 10 units.
  const Color32 red(255, 0, 0), blue(0, 0, 255), black(0, 0, 0, 255);
  auto texture = std::make_shared<Texture>(4, 2, std::vector<Color32>{red, red, blue, blue, red, red, blue, blue});
  texture->SetFilterMode(FilterMode::Point);
  auto* renderer = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
  engine_.RunFrames(1);
  EXPECT_EQ(PixelAt(20, 10), black);  // no sprite: nothing drawn

  renderer->SetSprite(Sprite::Create(texture, Rect(0, 0, 4, 2), {0.5f, 0.5f}, 0.2f));
  engine_.RunFrames(1);
  EXPECT_EQ(PixelAt(12, 10), red);
  EXPECT_EQ(PixelAt(27, 10), blue);
  EXPECT_EQ(PixelAt(7, 10), black);
  EXPECT_EQ(PixelAt(20, 3), black);

  // A pivot at the bottom-left corner puts the sprite right of and above the origin.
  renderer->SetSprite(Sprite::Create(texture, Rect(0, 0, 4, 2), {0, 0}, 0.2f));
  engine_.RunFrames(1);
  EXPECT_EQ(PixelAt(12, 12), black);
  EXPECT_EQ(PixelAt(22, 12), red);
  EXPECT_EQ(PixelAt(37, 12), blue);

  // A copy draws on its own: the original losing its sprite leaves it alone.
  SpriteRenderer* copy = Object::Instantiate(renderer);
  copy->transform()->SetPosition({-20, -10, 0});
  renderer->SetSprite(nullptr);
  engine_.RunFrames(1);
  EXPECT_EQ(PixelAt(2, 2), red);
  EXPECT_EQ(PixelAt(17, 2), blue);
  EXPECT_EQ(PixelAt(22, 12), black);
}

TEST_F(RenderComponentsTest, CullingMaskLayersSortingAndScreenPoints) {
  Camera* cam = MakeCamera();
  MakeQuad(Color32(255, 0, 0), {0, 0, 0}, 2);
  MeshRenderer* blue = MakeQuad(Color32(0, 0, 255), {0, 0, 0}, 1);
  MeshRenderer* hidden = MakeQuad(Color32(255, 255, 255), {0, 0, 0}, 9);
  hidden->gameObject()->SetLayer(7);
  cam->SetCullingMask(Layers::Everything & ~Layers::Mask(7));
  engine_.RunFrames(1);
  EXPECT_EQ(PixelAt(20, 10), Color32(255, 0, 0, 255));  // higher sorting order on top; layer 7 culled
  // A later sorting layer draws over a higher order in an earlier one.
  blue->SetSortingLayerName("Top");
  SortingLayers::Add("Top");
  engine_.RunFrames(1);
  EXPECT_EQ(PixelAt(20, 10), Color32(0, 0, 255, 255));
  SortingLayers::Reset();

  // Screen points follow the camera's transform and the screen's size.
  Vector3 s = cam->WorldToScreenPoint({5, 5, 0});
  EXPECT_NEAR(s.x, 25, 1e-3f);
  EXPECT_NEAR(s.y, 15, 1e-3f);
  EXPECT_NEAR(s.z, 10, 1e-3f);
  cam->transform()->SetPosition({-5, 0, -10});
  EXPECT_NEAR(cam->WorldToScreenPoint({5, 5, 0}).x, 30, 1e-3f);
  Vector3 w = cam->ScreenToWorldPoint({0, 0, 10});
  EXPECT_NEAR(w.x, -25, 1e-3f);
  EXPECT_NEAR(w.y, -10, 1e-3f);
}

TEST_F(RenderComponentsTest, InstantiatedCopiesShareMeshAndMaterials) {
  MakeCamera();
  MeshRenderer* original = MakeQuad(Color32(255, 0, 0), {-10, 0, 0});
  GameObject* copy = Object::Instantiate(original->gameObject());
  copy->transform()->SetPosition({10, 0, 0});
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), original->GetComponent<MeshFilter>()->sharedMesh());
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), original->sharedMaterial());
  engine_.RunFrames(1);
  EXPECT_EQ(PixelAt(30, 10), Color32(255, 0, 0, 255));
  EXPECT_EQ(MeshRenderer::all().size(), 2u);
}

}  // namespace
}  // namespace engine
