/*
 * Builds a layout and a sprite object with known sizes, switches the sprite on and reads back the
 * scale and collider that OnEnable produced. The screen is fixed at 2:1 because the Expand type
 * depends on its aspect, and the old size is restored afterwards.
 */
#include "app/ui/kit/sprite_resizer.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "engine/engine.h"

namespace gn::Ext::Quarn3D {
namespace {

class SpriteResizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    width_ = engine::Screen::Width();
    height_ = engine::Screen::Height();
    engine::Screen::SetSize(200, 100);  // 2:1
  }
  void TearDown() override { engine::Screen::SetSize(width_, height_); }

  // A 30 x 15 pixel sprite at 50 pixels per unit on a layout of `size`; the
  // resizer starts switched off.
  SpriteResizer* Make(engine::Vector2 size, bool withCollider) {
    engine::GameObject* layout = engine::GameObject::Create("Layout");
    auto* rect = layout->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    engine::GameObject* go = engine::GameObject::Create("Sprite", rect);
    // Off while it is being built, so OnEnable runs only when a test switches the object on, after
    // the references are set and the test has made its own changes.
    go->SetActive(false);
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    auto texture = std::make_shared<engine::Texture>(30, 15);
    renderer->SetSprite(engine::Sprite::Create(texture, engine::Rect(0, 0, 30, 15), {0.5f, 0.5f}, 50));
    auto* resizer = go->AddComponent<SpriteResizer>();
    resizer->cachedTransform = go->transform();
    resizer->rectTransform = rect;
    resizer->spriteRenderer = renderer;
    if (withCollider) resizer->optionalCollider = go->AddComponent<engine::BoxCollider2D>();
    // The odd z value shows whether the resizer leaves depth alone; x and y of 1 show whether it
    // ran at all.
    go->transform()->SetLocalScale({1, 1, 7});
    return resizer;
  }

  int32_t width_ = 0, height_ = 0;
  engine::ManualEngine engine_;
};

TEST_F(SpriteResizerTest, FillsTheLayoutWhenSwitchedOn) {
  SpriteResizer* fixed = Make({300, 150}, true);
  fixed->gameObject()->SetActive(true);
  const engine::Vector3 scale = fixed->transform()->localScale();
  EXPECT_FLOAT_EQ(scale.x, 1000);  // 300 / 30 x 100
  // The height works out alike: 150 / 15 x 100.
  EXPECT_FLOAT_EQ(scale.y, 1000);
  EXPECT_FLOAT_EQ(scale.z, 7);
  EXPECT_FLOAT_EQ(fixed->optionalCollider->size().x, 0.6f);  // 30 pixels at 50 per unit
  EXPECT_FLOAT_EQ(fixed->optionalCollider->size().y, 0.3f);

  // A square layout on a 2:1 screen grows twice as wide.
  SpriteResizer* expand = Make({150, 150}, false);
  expand->SetType(SpriteResizer::TYPE::Expand);
  expand->gameObject()->SetActive(true);
  // The plain fit is 150 / 30 x 100 = 500, and the 2:1 screen doubles it.
  EXPECT_FLOAT_EQ(expand->transform()->localScale().x, 1000);
  // Already 150 / 15 x 100 = 1000, so the expansion factor for y must be 1.
  EXPECT_FLOAT_EQ(expand->transform()->localScale().y, 1000);
}

TEST_F(SpriteResizerTest, SkipsWithoutItsParts) {
  SpriteResizer* noSprite = Make({300, 150}, true);
  // The renderer stays but has no sprite, which must stop both the scaling and the collider fit.
  noSprite->spriteRenderer->SetSprite(nullptr);
  noSprite->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(noSprite->transform()->localScale().x, 1);
  EXPECT_FLOAT_EQ(noSprite->optionalCollider->size().x, 1);  // the collider's own default

  SpriteResizer* noRect = Make({300, 150}, false);
  // Without the rectangle there is no target size, so the scale must stay as it was built.
  noRect->rectTransform = nullptr;
  noRect->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(noRect->transform()->localScale().x, 1);
}

}  // namespace
}  // namespace gn::Ext::Quarn3D
