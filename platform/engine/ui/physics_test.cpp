/*
 * Casts rays at three boxes and checks the nearest hit, the layer mask, the distance limit,
 * transformed boxes and the skipping of disabled ones. Later checks build on earlier changes, so
 * their order matters.
 */
#include "engine/ui/physics.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/engine.h"

namespace engine {
namespace {

TEST(PhysicsTest, RaysHitTheNearestBoxOnTheMaskedLayers) {
  ManualEngine engine;
  auto box = [](const char* name, Vector3 at, int layer) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->SetLayer(layer);
    return go->AddComponent<BoxCollider>();
  };
  BoxCollider* near = box("Near", {0, 0, 5}, 0);
  BoxCollider* far = box("Far", {0, 0, 10}, 8);
  far->SetSize({4, 4, 4});
  BoxCollider* aside = box("Aside", {3, 0, 0}, 0);
  const Ray ray{{0, 0, -10}, {0, 0, 1}};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.collider, near);
  // The unit box at z = 5 has its front face at 4.5, which is 14.5 from the origin at -10.
  EXPECT_NEAR(hit.distance, 14.5f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
  ASSERT_TRUE(Physics::Raycast(ray, hit, 1e30f, Layers::Mask(8)));
  EXPECT_EQ(hit.collider, far);
  // 4 deep around z = 10, so its front face is at 8.
  EXPECT_NEAR(hit.distance, 18, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(ray, hit, 10));  // too short
  // A scaled, turned object's box follows its transform.
  aside->transform()->SetLocalScale({1, 10, 1});
  // Ten long and centred at x = 3, it now reaches from -2 to 8 and also crosses the first ray's
  // path at x = 0.
  aside->transform()->SetRotation(Quaternion::Euler(0, 0, 90));  // now long along x
  ASSERT_TRUE(Physics::Raycast({{-10, 0, 0}, {1, 0, 0}}, hit));
  EXPECT_EQ(hit.collider, aside);
  EXPECT_NEAR(hit.point.x, -2, 1e-3f);
  near->SetEnabled(false);
  far->gameObject()->SetActive(false);
  ASSERT_TRUE(Physics::Raycast(ray, hit));  // only the turned box is left on the way
  EXPECT_EQ(hit.collider, aside);
  aside->gameObject()->SetLayer(3);
  EXPECT_FALSE(Physics::Raycast(ray, hit, 1e30f, Layers::Mask(0)));
}

}  // namespace
}  // namespace engine
