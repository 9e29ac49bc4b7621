#include "play/render/theme_particle_velocity.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"

namespace gn {
namespace {

TEST(ThemeParticleVelocityTest, ASineAcrossTheLifeSidewaysAndARandomRise) {
  engine::GameObject* go = engine::GameObject::Create("ThemeParticles");
  auto* system = go->AddComponent<engine::ParticleSystem>();
  auto* v = go->AddComponent<ThemeParticleVelocity>();
  v->VelocitySetting();  // without a system: nothing, no failure
  EXPECT_FALSE(system->velocityOverLifetime.enabled);

  v->particleSystem = system;
  v->amplitude = 2;
  v->posY = 30;
  v->VelocitySetting();
  const auto& velocity = system->velocityOverLifetime;
  EXPECT_TRUE(velocity.enabled);
  EXPECT_EQ(velocity.space, engine::SimulationSpace::Local);
  const auto& keys = velocity.x.curve.keys;
  ASSERT_EQ(keys.size(), 20u);
  EXPECT_FLOAT_EQ(keys.front().time, 0);
  EXPECT_FLOAT_EQ(keys.back().time, 1);
  // Reversed: a quarter of the way (t = 5/19 is near it) the sideways speed is near -2.
  EXPECT_LT(keys[5].value, -1.9f);
  EXPECT_FLOAT_EQ(velocity.x.curveMultiplier, 10);
  EXPECT_EQ(velocity.y.mode, engine::CurveMode::TwoConstants);
  EXPECT_FLOAT_EQ(velocity.y.constantMin, 10);
  EXPECT_FLOAT_EQ(velocity.y.constantMax, 30);

  v->isReverse = false;
  v->frequency = 2;
  v->resolution = 5;
  v->VelocitySetting();
  ASSERT_EQ(velocity.x.curve.keys.size(), 5u);
  EXPECT_NEAR(velocity.x.curve.keys[1].value, 0, 1e-5f);  // t = 0.25 at twice the frequency: sin(pi)
  engine::Object::DestroyImmediate(go);
}

}  // namespace
}  // namespace gn
