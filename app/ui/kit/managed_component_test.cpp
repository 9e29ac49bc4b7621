#include "app/ui/kit/managed_component.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/engine.h"

namespace gn::Ext::Quarn3D {
namespace {

// A copy made after the original cached its transform hides itself, not the original.
TEST(ManagedComponentTest, ACopyMovesItsOwnTransform) {
  engine::ManualEngine engine;
  engine::GameObject* go = engine::GameObject::Create("view");
  auto* original = go->AddComponent<ManagedComponent>();
  ASSERT_EQ(original->CachedTransform(), go->transform());
  ManagedComponent* copy = engine::Object::Instantiate(original);
  copy->Hide();
  EXPECT_FALSE(copy->IsShown());
  EXPECT_TRUE(original->IsShown());
  EXPECT_EQ(copy->CachedTransform(), copy->transform());
  copy->Show();
  EXPECT_TRUE(copy->IsShown());
  EXPECT_EQ(original->GetRectTransform(), nullptr);  // a plain transform
}

}  // namespace
}  // namespace gn::Ext::Quarn3D
