/*
 * Takes one singleton type through a lookup with no instance, two creations and a scene load,
 * checking which object Instance returns.
 */
#include "app/shell/singleton_tessaform.h"

#include <gtest/gtest.h>

#include "engine/core/test_support.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"

namespace gn {
namespace {

class Receiver : public engine::ComponentOf<Receiver, SingletonTessaform<Receiver>> {};

TEST(SingletonTessaformTest, TheFirstInstanceStaysAndLaterOnesDestroyThemselves) {
  engine::ManualEngine engine;
  engine::SceneManager::RegisterScene("Other", [](engine::Scene) {});
  {
    engine::test::LogCollector log;
    // No Receiver exists yet, so the search finds nothing and the error branch runs.
    EXPECT_EQ(Receiver::Instance(), nullptr);
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_NE(log.records[0].text.find("Receiver"), std::string::npos);
  }
  auto* first = engine::GameObject::Create("First")->AddComponent<Receiver>();
  auto* second = engine::GameObject::Create("Second");
  second->AddComponent<Receiver>();
  EXPECT_EQ(Receiver::Instance(), first);
  // Awake has already run inside AddComponent, so the object is gone without a frame having
  // passed.
  EXPECT_FALSE(second->IsAlive());

  engine::SceneManager::LoadScene("Other");
  EXPECT_TRUE(first->IsAlive());
  EXPECT_EQ(Receiver::Instance(), first);
}

}  // namespace
}  // namespace gn
