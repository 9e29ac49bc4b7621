/*
 * Checks that a valid index changes the canvas scaler or transform, and that a bad one returns
 * false.
 */
#include "app/ui/kit/multi_applicable.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/engine.h"

namespace gn::Ext::Quarn3D::UI::Multiple {
namespace {

TEST(MultiApplicableTest, AppliesTheLayoutAtAnIndexOnly) {
  engine::ManualEngine engine;
  engine::GameObject* go = engine::GameObject::Create("layouts");
  auto* scaler = go->AddComponent<MultiResolutionCanvasScaler>();
  scaler->canvasScaler = go->AddComponent<engine::CanvasScaler>();
  scaler->resolutions = {{1136, 640}, {1136, 852}};
  const engine::Vector2 before = scaler->CanvasScaler()->referenceResolution();
  // With two entries, -1 and 2 lie just outside either end of the valid range 0 to 1.
  for (int32_t bad : {-1, 2}) EXPECT_FALSE(scaler->Apply(bad)) << bad;
  EXPECT_EQ(scaler->CanvasScaler()->referenceResolution(), before);
  EXPECT_TRUE(scaler->Apply(1));
  EXPECT_EQ(scaler->CanvasScaler()->referenceResolution(), engine::Vector2(1136, 852));

  auto* rect = go->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({30, 40});
  rect->SetLocalPosition({1, 2, 3});
  auto* multi = go->AddComponent<MultiTransform>();
  // Record 0 captures the rect as set above; record 1, made from null, is the identity.
  multi->transforms = {MultiTransform::MakeTransformData(rect), MultiTransform::MakeTransformData(nullptr)};
  // Applying the identity first wipes the size and position, so the later return of 30 by 40 must
  // come from record 0.
  EXPECT_TRUE(multi->Apply(1));
  EXPECT_EQ(rect->sizeDelta(), engine::Vector2(0, 0));
  EXPECT_EQ(rect->pivot(), engine::Vector2(0.5f, 0.5f));
  EXPECT_TRUE(multi->Apply(0));
  EXPECT_EQ(rect->sizeDelta(), engine::Vector2(30, 40));
  EXPECT_EQ(rect->localPosition(), engine::Vector3(1, 2, 3));
  EXPECT_FALSE(multi->Apply(5));
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI::Multiple
