// Texture widgets: shared materials in batch rendering mode, own materials
// otherwise, and the quad they draw.

#include <gtest/gtest.h>

#include <memory>

#include "app/sprite_ui/core/kit_test_support.h"
#include "app/sprite_ui/core/ui_texture.h"

namespace gn {
namespace {

using kit_test::KitTest;
using Record = UITexture::TextureBatchData;

// On a screen of 160 × 120 the panel's origin lies at pixel (80, 60), which is where the pixel
// checks start from.
class UITextureTest : public KitTest {
 protected:
  UITextureTest() : KitTest(160, 120) {}
  void SetUp() override {
    KitTest::SetUp();
    MakeRoot();
    panel_ = MakePanel();
  }
  // Each call makes a new texture object, so two textures of equal colour still lead to two
  // records.
  static std::shared_ptr<engine::Texture> Solid(engine::Color32 c) {
    auto tex = std::make_shared<engine::Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, c);
    tex->Apply();
    return tex;
  }
  UITexture* Make(const std::shared_ptr<engine::Texture>& tex, bool batch, engine::Vector2 pos) {
    auto* go = engine::GameObject::Create("Texture", panel_->transform());
    go->transform()->SetLocalPosition({pos.x, pos.y, 0});
    go->transform()->SetLocalScale({20, 20, 1});
    auto* t = go->AddComponent<UITexture>();
    // The texture is set before batch mode is switched on, so the first record opened is already
    // the one for this texture.
    t->SetMainTexture(tex);
    if (batch) t->SetIsBatchRendering(true);
    return t;
  }
  UIPanel* panel_ = nullptr;
};

TEST_F(UITextureTest, BatchWidgetsOnOneTextureShareOneMaterialUntilTheLastGoes) {
  auto tex = Solid({200, 50, 50, 255});
  // The records are shared by the whole process, so the counts are compared with this starting
  // value and not with 0.
  const int32_t before = Record::LiveCount();
  UITexture* a = Make(tex, true, {-30, 0});
  UITexture* b = Make(tex, true, {30, 0});
  RunFrames(2);
  ASSERT_TRUE(a->batchData());
  EXPECT_EQ(a->batchData(), b->batchData());
  EXPECT_EQ(a->material(), b->material());
  EXPECT_EQ(a->batchData()->RefCount(), 2);
  EXPECT_EQ(panel_->drawCalls().size(), 1);
  auto frame = engine::RenderPipeline::device()->ReadPixels();
  // The widgets are 20 wide and centred at -30 and 30, so pixels 50 and 110 lie in their middles.
  EXPECT_EQ(frame->GetPixel(80 - 30, 60), engine::Color32(200, 50, 50, 255));
  EXPECT_EQ(frame->GetPixel(80 + 30, 60), engine::Color32(200, 50, 50, 255));

  // A weak pointer lets the test compare the material without keeping it alive.
  std::weak_ptr<engine::Material> shared = a->material();
  // This strong pointer keeps the record readable after it has left the map, but it is not a
  // counted user: RefCount changes only through Open and Close.
  Record::Ptr record = a->batchData();
  engine::Object::Destroy(a->gameObject());
  RunFrames(1);
  EXPECT_EQ(record->RefCount(), 1);
  EXPECT_EQ(Record::LiveCount(), before + 1);
  EXPECT_EQ(b->material(), shared.lock());
  engine::Object::Destroy(b->gameObject());
  RunFrames(1);
  EXPECT_EQ(Record::LiveCount(), before);
  // The record still exists through the test's pointer, yet its material was released with the
  // last user.
  EXPECT_EQ(record->SharedMaterial(), nullptr);
}

// The red record goes from 2 users to 1 when b changes its texture, then to 0 when a changes its
// shader, and only then loses its material.
TEST_F(UITextureTest, ANewTextureOrShaderMovesTheWidgetToAnotherRecord) {
  auto red = Solid({200, 50, 50, 255});
  auto blue = Solid({50, 50, 200, 255});
  UITexture* a = Make(red, true, {-30, 0});
  UITexture* b = Make(red, true, {30, 0});
  Record::Ptr redRecord = a->batchData();
  b->SetMainTexture(blue);
  EXPECT_NE(b->batchData(), redRecord);
  EXPECT_EQ(b->batchData()->Texture(), blue);
  EXPECT_EQ(redRecord->RefCount(), 1);
  // The same texture with another shader is another record, whatever the texture's address.
  a->SetShader("Unlit/Transparent Colored");
  EXPECT_EQ(a->batchData()->Shader(), "Unlit/Transparent Colored");
  EXPECT_EQ(redRecord->RefCount(), 0);
  EXPECT_EQ(redRecord->SharedMaterial(), nullptr);
  RunFrames(2);
  // Two records mean two materials, so the widgets can no longer share a draw call.
  EXPECT_EQ(panel_->drawCalls().size(), 2);
  auto frame = engine::RenderPipeline::device()->ReadPixels();
  EXPECT_EQ(frame->GetPixel(80 + 30, 60), engine::Color32(50, 50, 200, 255));
}

TEST_F(UITextureTest, WithoutBatchRenderingEachWidgetOwnsItsMaterial) {
  auto tex = Solid({50, 200, 50, 255});
  UITexture* a = Make(tex, false, {-30, 0});
  UITexture* b = Make(tex, false, {30, 0});
  RunFrames(1);
  EXPECT_TRUE(a->hasDynamicMaterial());
  // The same texture is not enough to share: outside batch mode each widget has a separate
  // material object.
  EXPECT_NE(a->material(), b->material());
  EXPECT_EQ(a->material()->shaderName(), "Unlit/Texture");
  EXPECT_EQ(a->mainTexture(), tex);
  // Switching batch mode on and off again trades the own material for a record and back.
  a->SetIsBatchRendering(true);
  // Opening a record drops the own material, and closing it creates a new one with the texture
  // kept in the widget.
  EXPECT_FALSE(a->hasDynamicMaterial());
  EXPECT_TRUE(a->batchData());
  a->SetIsBatchRendering(false);
  EXPECT_FALSE(a->batchData());
  EXPECT_TRUE(a->hasDynamicMaterial());
  EXPECT_EQ(a->mainTexture(), tex);
}

TEST_F(UITextureTest, TheQuadShowsTheTextureRectangle) {
  UITexture* t = Make(Solid({255, 255, 255, 255}), false, {0, 0});
  t->SetUvRect({0.25f, 0.5f, 0.5f, 0.25f});
  t->MakePixelPerfect();
  // The rectangle covers 0.5 × 0.25 of an 8 × 8 texture, which is 4 × 2 pixels.
  EXPECT_EQ(t->transform()->localScale(), engine::Vector3(4, 2, 1));
  RunFrames(1);
  const auto& uvs = t->geometry().uvs;
  ASSERT_EQ(uvs.size(), 4);
  // Corner 0 is the upper right, 0.25 + 0.5 and 0.5 + 0.25; corner 2 is the rectangle's origin.
  EXPECT_EQ(uvs[0], engine::Vector2(0.75f, 0.75f));
  EXPECT_EQ(uvs[2], engine::Vector2(0.25f, 0.5f));
}

}  // namespace
}  // namespace gn
